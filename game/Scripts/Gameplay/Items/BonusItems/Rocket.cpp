/*
 * Clears a line or, with a second rocket, a cross, by handing the work to an effect object loaded
 * from resources. The direction is not stored: it is read back from the rotation whenever a line
 * is chosen. ActivateBonus starts the line sweep and then removes the rocket, while
 * DoubleBonusStartAnimation chooses between this class's own pair routine and the field's. If an
 * effect cannot be used, the blocks are cleared directly instead. The callback travels with
 * whichever path takes over, so it must be moved into just one of them.
 */
#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/SignalReceiver.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/Effects/BonusRocketEffectData.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <memory>
#include <utility>

namespace Tessary::Scripts::Items {

void Rocket::OnEnable() {
    SetHorizontal(engine::Random::Range(0, 2) != 1);
    BonusItem::OnEnable();
}

bool Rocket::IsHorrizontal() const {
    // At 0° the right vector is (1, 0, 0) and the product is 1; at −90° it is (0, −1, 0) and the
    // product is 0. There is no tolerance, so any other angle counts as vertical.
    return engine::Vector3::Dot(transform()->right(), engine::Vector3::right()) == 1.0f;
}

void Rocket::SetHorizontal(bool horizontal) {
    Rotate(engine::Quaternion::Euler(0, 0, horizontal ? 0.0f : -90.0f));
}

void Rocket::ActivateBonus(bool byTouch, std::function<void()> callback) {
    engine::Console::Log("Rocket: Rocket activate");
    if (FireCommon(byTouch, callback)) return;
    if (auto* levelManager = LevelManager::Instance()) ++levelManager->moveCounter;
    // The sweep starts first because it reads the rocket's position and rotation. The check after
    // it covers a rocket that the sweep has already taken off the board.
    AnimateBonus(pos, std::move(callback));
    if (gameObject()->activeInHierarchy()) DestroyItemFinish();
}

void Rocket::AnimateBonus(engine::Vector2Int vector2Int, std::function<void()> callback) {
    PlayActivationSound();
    auto* field = LevelHandle::Field::Instance();
    if (!field) {
        Report(callback);
        return;
    }
    const bool horizontal = IsHorrizontal();
    // Added up before the line is cleared, while its items can still be read. Empty cells are
    // skipped: scores 10, 10, none and 10 give 30.
    int sum = 0;
    for (Item* item : horizontal ? field->GetRow(vector2Int.y) : field->GetColumn(vector2Int.x))
        if (item) sum += item->score;
    const engine::Vector3 where = transform()->position();
    engine::Prefab effectTemplate = engine::Resources::LoadTemplate(kRocketEffect);
    engine::GameObject* object = effectTemplate ? engine::Object::Instantiate(effectTemplate) : nullptr;
    auto* effect = object ? object->GetComponent<Effects::BonusRocketEffectData>() : nullptr;
    // The callback is moved only inside this branch, so the fallback below still holds it and can
    // report.
    if (effect) {
        object->transform()->SetPosition(where);
        object->transform()->SetLocalRotation(transform()->localRotation());
        effect->SetUp(this, nullptr, std::move(callback), vector2Int);
        // The effect is horizontal unless told otherwise, and it has to be turned before its
        // rockets are triggered.
        if (!horizontal) effect->SetVertical();
        effect->StartTriggerAllRockets();
    } else {
        // Without its effect the line still clears, at once, so the move is not left waiting.
        engine::Console::LogError(std::string("Rocket: the effect ") + kRocketEffect + " does not exist; the line clears at once.");
        // An instance without the needed component is of no use and would otherwise stay in the
        // scene.
        if (object) engine::Object::Destroy(object);
        if (horizontal) field->DestroyRow(vector2Int.y, this);
        else field->DestroyColumn(vector2Int.x, this);
        Report(callback);
    }
    if (auto* levelManager = LevelManager::Instance()) levelManager->ShowScorePop(sum, where);
}

void Rocket::DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) {
    if (!secondBonus) {
        Report(callback);
        return;
    }
    if (secondBonus->type == BonusItemTypes::Rocket) {
        StartCoroutine(RocketRocketRoutine(engine::Ref<BonusItem>(secondBonus), std::move(callback), time));
        return;
    }
    // Any second bonus that is not a rocket takes this path, and the field then owns the callback.
    if (auto* field = LevelHandle::Field::Instance()) field->DestroyBombRocket(this, secondBonus, std::move(callback), time);
    else Report(callback);
}

// Brings the second rocket to this one, then hands both to the pair effect or clears the cross
// directly. Both branches put the rockets back into the pool and wait for nothing afterwards.
engine::Routine Rocket::RocketRocketRoutine(engine::Ref<BonusItem> second, std::function<void()> callback, float time) {
    const engine::Vector3 where = transform()->position();
    engine::Tweens::Move(second->transform(), where, time);
    co_yield engine::WaitForSeconds(time);
    const engine::Vector2Int cell = pos;
    engine::Prefab effectTemplate = engine::Resources::LoadTemplate(kRocketRocketEffect);
    engine::GameObject* object = effectTemplate ? engine::Object::Instantiate(effectTemplate) : nullptr;
    auto* effect = object ? object->GetComponent<Effects::BonusRocketEffectData>() : nullptr;
    auto* receiver = object ? object->GetComponent<engine::SignalReceiver>() : nullptr;
    // Both components are required: without the receiver, the signals that collect and show the
    // score would have no reactions.
    if (effect && receiver) {
        object->transform()->SetPosition(where);
        effect->SetUp(this, second.Get(), std::move(callback), cell);
        // The bands the heads take: 1 fills the columns' items, 2 the rows', 0 shows their score.
        auto bands = std::make_shared<std::pair<std::vector<Item*>, std::vector<Item*>>>();
        // The reactions run after this routine has ended, so they share the lists and carry their
        // own copies of position and cell. This one needs the other two to have run before it;
        // with both lists empty the sum is 0.
        receiver->SetReaction(0, [bands, where] {
            int sum = 0;
            for (const auto* list : {&bands->first, &bands->second})
                for (Item* item : *list)
                    if (item) sum += item->score;
            if (auto* levelManager = LevelManager::Instance()) levelManager->ShowScorePop(sum, where);
        });
        // The field is looked up when the signal comes, not when the reaction is set, and the list
        // stays empty if there is none.
        receiver->SetReaction(1, [bands, cell] {
            if (auto* field = LevelHandle::Field::Instance()) bands->first = field->GetDoubleRocketLaunchHorizontal(cell);
        });
        receiver->SetReaction(2, [bands, cell] {
            if (auto* field = LevelHandle::Field::Instance()) bands->second = field->GetDoubleRocketLaunchVertical(cell);
        });
        if (second) second->PutBackIntoPool();
        PutBackIntoPool();
        co_return;
    }
    engine::Console::LogError(std::string("Rocket: the effect ") + kRocketRocketEffect +
                              " does not exist; the cross clears at once.");
    if (object) engine::Object::Destroy(object);
    // Both leave the board first, as they do when the effect takes them over.
    if (second) second->PutBackIntoPool();
    PutBackIntoPool();
    // The callback is still held here because the effect branch was not taken.
    ActivateDoubleBonus(second.Get(), std::move(callback));
}

} // namespace Tessary::Scripts::Items
