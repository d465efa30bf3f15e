/*
 * Carries a booster from the tap on its button to its effect on the board. SpendBoostGame charges
 * the stored count and records the type with the game manager; ProceedBoost then spawns the
 * hammer, torpedo or pot, or shuffles the colours, and ends by clearing the selection. Delayed
 * steps run as coroutines on the level manager through WaitFor, so what they captured is tested
 * again when they fire. The count is mirrored in the preference store, from which OnEnable reloads
 * it.
 */
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/SortingGroup.h"
#include "engine/tweening/Tweens.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Effects/RocketTrigger.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Sound/SoundBase.h"

#include <vector>

namespace Tessary::Scripts::Boosts {

namespace {
using Items::Item;

// Returns null, with an error logged, when no template is registered under the path, so callers
// must test the result before using it.
engine::GameObject* Spawn(const char* path, engine::Vector3 at) {
    if (!engine::Prefab::IsRegistered(path)) {
        engine::Console::LogError(std::string("BoostButton: the template ") + path + " is missing.");
        return nullptr;
    }
    auto* object = engine::Object::Instantiate(engine::Prefab(path));
    if (object) object->transform()->SetPosition(at);
    return object;
}

// Starts the booster's own rocket head (no effect object: it also hits items already hit this move).
void StartHead(engine::GameObject* object) {
    if (auto* head = object->GetComponentInChildren<Effects::RocketTrigger>()) {
        head->isBooster = true;
        head->StartTrigger(nullptr);
    }
}

// The callback keeps a Ref and tests it because the object may already be gone when the tween
// ends.
void RemoveWhenDone(engine::Tween& tween, engine::GameObject* object) {
    engine::Ref<engine::GameObject> held(object);
    tween.OnComplete([held] {
        if (held) engine::Object::Destroy(held.Get());
    });
}

// The items of the board the shuffle recolours: tagged "Item", with colour components.
std::vector<engine::Ref<Item>> ShuffledItems() {
    std::vector<engine::Ref<Item>> items;
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("Item"))
        if (auto* item = object->GetComponent<Item>(); item && !item->colorComponent.empty()) items.emplace_back(item);
    return items;
}

// Tests the item again because the shuffle calls this from a callback, after the list was built.
// Only the first colour component is randomized.
void Recolour(Item* item) {
    if (item && !item->colorComponent.empty()) item->colorComponent[0]->RandomizeColor({});
}
} // namespace

void BoostButton::SetCount(int value) {
    count = value;
    // The key is the enumerator's name, so renaming an enumerator would leave its stored count
    // behind.
    engine::PlayerPrefs::SetInt(rt::EnumToString(boostType), count);
    engine::PlayerPrefs::Save();
    UpdateText();
}

void BoostButton::UpdateText() {
    // Raised on every refresh, not just when the count crosses zero, so listeners must cope with
    // repeats.
    if (count <= 0) OnZeroCount.Raise();
    else OnMoreThanZeroCount.Raise();
    if (guiCounter) guiCounter->SetText(std::to_string(count));
}

void BoostButton::UpdateCount() {
    count = engine::PlayerPrefs::GetInt(rt::EnumToString(boostType), 0);
    UpdateText();
}

// Asks the game manager first, then the level manager. With neither it answers 1, which still
// opens a type whose openLevel is the default 1.
int BoostButton::CurrentLevel() {
    if (auto* gameManager = GameManager::Instance()) return gameManager->MapProgressManager().CurrentLevel();
    if (auto* levelManager = LevelManager::Instance()) return levelManager->levelNum;
    return 1;
}

// The opening level itself counts as reached: with openLevel 5, level 4 is locked and level 5 is
// open.
bool BoostButton::LevelReached() const { return CurrentLevel() >= parameters.openLevel; }

void BoostButton::Lock() {
    if (lockObject) lockObject->SetActive(true);
    if (icon) icon->gameObject()->SetActive(false);
}

void BoostButton::Unlock() {
    if (!LevelReached() || isBeingDestroyed) return;
    if (lockObject) lockObject->SetActive(false);
    if (icon) icon->gameObject()->SetActive(true);
}

// The lock object's own active flag is the only record of the locked state; a button without a
// lock object never counts as locked.
bool BoostButton::IsLocked() const { return lockObject && lockObject->activeSelf(); }

void BoostButton::Start() {
    // Without the asset or a row for this type, the defaults in parameters stay, and their
    // openLevel of 1 leaves the button open.
    if (const auto* settings = BoostSettings::Load())
        if (const BoostParameters* row = settings->Find(boostType)) {
            parameters = *row;
            countItems = row->countItems;
        }
    if (!LevelReached()) Lock();
}

void BoostButton::OnEnable() { UpdateCount(); }

void BoostButton::OnDestroy() {
    // Set before Unselect, which raises OnUnSelected: a listener that calls Unlock then finds the
    // flag and leaves the button alone.
    isBeingDestroyed = true;
    Unselect();
}

void BoostButton::SpendBoost() {
    if (!selected && count > 0) {
        selected = true;
        OnSelected.Raise();
    } else if (selected) {
        selected = false;
        OnUnSelected.Raise();
    }
}

void BoostButton::SpendBoostGame() {
    engine::Console::Log("BoostButton: SpendBoostGame");
    if (IsLocked()) return;
    // With a count of 1, the first tap stores 0 and selects. The second tap fails this test
    // because selected is set, and the other branch restores 1, so a booster can be returned even
    // at a count of 0.
    if (!selected && count > 0) {
        engine::Console::Log("BoostButton: Selected boost");
        selected = true;
        SetCount(count - 1);
        if (auto* gameManager = GameManager::Instance()) gameManager->boostTypesGame.push_back(boostType);
        OnSelected.Raise();
        // The shuffle needs no target, so one tap arms and spends it. ProceedBoost clears the
        // selection without touching the count, so the charge stands.
        if (boostType == BoostType::Random) ProceedBoost(BoostType::Random, nullptr);
    } else if (selected) {
        engine::Console::Log(count > 0 ? "BoostButton: Returned boost" : "BoostButton: Returned boost at 0");
        SetCount(count + 1);
        Unselect();
    }
}

// Leaves the count alone because it serves both a spent booster and a returned one; SpendBoostGame
// gives the count back itself before calling it.
void BoostButton::Unselect() {
    selected = false;
    if (auto* gameManager = GameManager::Instance()) {
        gameManager->boostTypes.clear();
        gameManager->boostTypesGame.clear();
    }
    OnUnSelected.Raise();
}

std::vector<BoostButton*> BoostButton::OpenButtons() {
    std::vector<BoostButton*> open;
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("Booster")) {
        engine::Transform* lock = object->transform()->Find("lock");
        if (lock && lock->gameObject()->activeSelf()) continue;
        if (auto* button = object->GetComponent<BoostButton>()) open.push_back(button);
    }
    return open;
}

void BoostButton::ProceedBoost(BoostType boostType, Item* item) {
    // The hammer's blow lands later, so its callback holds this Ref instead of the raw pointer.
    engine::Ref<Item> target(item);
    switch (boostType) {
    case BoostType::Hammer: {
        if (!item) break;
        const engine::Vector3 at = item->transform()->position();
        engine::Ref<engine::GameObject> effect(Spawn(kHammerEffect, at + engine::Vector3{kHammerOffsetX, kHammerOffsetY, 0}));
        // The blow lands at 0.8 s and the effect goes 0.6 s later, 1.4 s after the start. The blow
        // does not depend on the effect having spawned.
        WaitFor(kHammerSeconds, [target, effect] {
            BoostAnimationFinished(BoostType::Hammer, target.Get());
            WaitFor(kHammerRemoveAfter, [effect] {
                if (effect) engine::Object::Destroy(effect.Get());
            });
        });
        break;
    }
    case BoostType::Torpedo: {
        if (!item) break;
        const float y = item->transform()->position().y;
        auto* torpedo = Spawn(kTorpedo, {kTorpedoFromX, y, 0});
        if (!torpedo) break;
        StartHead(torpedo);
        // The run covers 18 units, from x = -10 to 8, in 1.2 s, an average of 15 units per second.
        RemoveWhenDone(engine::Tweens::Move(torpedo->transform(), {kTorpedoToX, y, 0}, kTorpedoSeconds), torpedo);
        break;
    }
    case BoostType::Pot: {
        if (!item) break;
        const float x = item->transform()->position().x;
        auto* pot = Spawn(kPot, {x, kPotFromY, 0});
        if (!pot) break;
        auto* levelManager = LevelManager::Instance();
        if (levelManager && levelManager->GameState() == GameState::Tutorial) {
            // Drawn above the tutorial's popup.
            for (auto* group : pot->GetComponentsInChildren<engine::SortingGroup>(true)) group->SetSortingLayerName("Popups");
            for (auto* renderer : pot->GetComponentsInChildren<engine::Renderer>(true)) renderer->SetSortingLayerName("Popups");
        }
        StartHead(pot);
        // Duration is distance over speed: (8 - -10) / 15.5, about 1.16 s. The linear ease below
        // keeps that speed constant along the fall.
        auto& fall = engine::Tweens::Move(pot->transform(), {x, kPotToY, 0}, (kPotFromY - kPotToY) / kPotSpeed);
        fall.SetEase(engine::Ease::Linear);
        RemoveWhenDone(fall, pot);
        break;
    }
    case BoostType::Random: {
        if (auto* sound = Sound::SoundBase::Instance()) sound->PlayOneShot(sound->noMatch.Get());
        engine::Ref<engine::Button> button;
        if (auto* object = engine::GameObject::Find(kShuffleButton)) button = engine::Ref<engine::Button>(object->GetComponent<engine::Button>());
        // Kept off for 0.8 s, longer than the 0.3 s passed to the squeeze.
        if (button) button->SetInteractable(false);
        for (auto& shuffled : ShuffledItems())
            shuffled->SqueezeAnimation([shuffled] { Recolour(shuffled.Get()); },
                                       [] {
                                           if (auto* levelManager = LevelManager::Instance()) levelManager->FinishDestroy();
                                       },
                                       kShuffleSqueeze);
        WaitFor(kShuffleButtonOff, [button] {
            if (button) button->SetInteractable(true);
        });
        break;
    }
    default: break;
    }
    // This function is static, so it has to search for the armed button. It stops at the first
    // selected one, and does so at once, without waiting for the animation.
    for (auto* button : engine::Object::FindObjectsOfType<BoostButton>())
        if (button->selected) {
            button->Unselect();
            break;
        }
}

void BoostButton::BoostAnimationFinished(BoostType boostType, Item* item) {
    if (boostType == BoostType::Random) {
        for (auto& shuffled : ShuffledItems()) Recolour(shuffled.Get());
        return;
    }
    if (boostType != BoostType::Hammer) return;
    // Raised before the item is tested, so it goes up even when the target vanished during the
    // swing.
    if (auto* levelManager = LevelManager::Instance()) ++levelManager->moveCounter;
    if (!item || !item->gameObject()->activeInHierarchy()) return;
    Item* target = item;
    // An active overlay takes the blow in place of the item beneath it.
    if (Items::OverlapItem* overlay = item->overlapItem(); overlay && overlay->gameObject()->activeInHierarchy())
        target = overlay;
    // Items that cannot explode react only if they are obstacles. Among the rest, a bonus is
    // activated instead of being destroyed directly.
    if (!target->explodable) {
        if (target->coloredObstacle || target->nonColoredObstacle) target->DestroyObstacle(target);
    } else if (target->bonus) {
        target->bonus->ActivateBonus(false, [] {});
    } else {
        target->DestroyItemStart();
    }
}

// Without a level manager there is nothing to run the coroutine on, and the action is dropped.
void BoostButton::WaitFor(float sec, std::function<void()> action) {
    if (auto* levelManager = LevelManager::Instance()) levelManager->StartCoroutine(WaitRoutine(sec, std::move(action)));
}

// Parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once WaitFor returns.
engine::Routine BoostButton::WaitRoutine(float sec, std::function<void()> action) {
    co_yield engine::WaitForSeconds(sec);
    if (action) action();
}

} // namespace Tessary::Scripts::Boosts
