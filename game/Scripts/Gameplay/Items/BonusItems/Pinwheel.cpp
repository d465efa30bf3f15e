/*
 * Runs the firing of a bonus as coroutines on the board, sharing one Firing record that outlasts
 * any single step. Activation goes through Fire, which builds the record and starts FiringRoutine;
 * that plays the wind-up and then chooses between striking blocks of one colour one at a time and
 * the column sweep of PairSweep. Strikes and sweeps add to the record's score, and strikes with a
 * second bonus also collect the replacements they create. These go to the field in one call at the
 * end, together with the callback. Items can leave the board during any wait, so the steps keep
 * them as Refs and test them again before use.
 */
#include "game/Scripts/Gameplay/Items/BonusItems/Pinwheel.h"

#include "engine/Console.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/Effects/Lightning.h"
#include "game/Scripts/Effects/TrailEffect.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/Gameplay/Items/ItemTypeChanger.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Gameplay/Pool/ObjectPooler.h"
#include "game/Scripts/Sound/SoundBase.h"
#include "runtime/Enum.h"

#include <algorithm>
#include <memory>

namespace Tessary::Scripts::Items {

namespace {
using LevelHandle::Field;

// The animator triggers of the firing and of the pair look.
constexpr const char* kActivate = "activate";
constexpr const char* kPairTrigger = "double";

// False for null and for an item whose object, or a parent of it, is inactive. A non-null pointer
// alone does not mean the item is still in play, so this is asked again after waits.
bool Present(const Item* item) { return item && item->gameObject()->activeInHierarchy(); }

void SetBlocker(bool on) {
    if (auto* popups = GameGUI::PopupManager::Instance()) popups->SetActivityBlocker(on);
}

// Puts an item on the "Default" layer at the given order; an item without a sorting group is left
// as it is.
void SetDrawing(Item* item, int order) {
    if (item && item->sortingGroup) {
        item->sortingGroup->SetSortingLayerName("Default");
        item->sortingGroup->SetSortingOrder(order);
    }
}

// What one firing keeps between its steps.
struct Firing {
    // Can stop resolving while the firing runs, so steps fetch it again after a wait and have a
    // path for null.
    engine::Ref<Pinwheel> pinwheel;
    // Empty when the pinwheel fires alone. When set, its type decides between the sweep and
    // replacement by copies.
    engine::Ref<BonusItem> second;
    std::function<void()> callback;
    // The bonuses made from struck blocks, fired at the end.
    std::vector<Item*> made;
    // Sum of the scores of the blocks hit, handed to the field at the end and not shown while the
    // firing runs.
    int score = 0;
};

// Places a pooled burst at the pinwheel. With no pool or no such object it only logs, and the
// firing carries on.
void Firework(const Pinwheel* pinwheel) {
    auto* pool = Pool::ObjectPooler::Instance();
    engine::GameObject* burst = pool ? pool->GetPooledObject(Pinwheel::kFirework) : nullptr;
    if (!burst) {
        engine::Console::LogError(std::string("Pinwheel: no \"") + Pinwheel::kFirework + "\" object in the pool.");
        return;
    }
    burst->transform()->SetPosition(pinwheel->transform()->position());
}

// A bolt from the template, at the world origin without rotation: it draws in world coordinates.
void CreateLightning(const Pinwheel* pinwheel, engine::Vector3 from, engine::Vector3 to) {
    if (!pinwheel->LightningPrefab) return;
    engine::GameObject* object = engine::Object::Instantiate(pinwheel->LightningPrefab);
    if (!object) return;
    object->transform()->SetPosition({});
    object->transform()->SetRotation(engine::Quaternion::identity());
    // Both ends are fixed here, so the bolt does not follow a block that moves afterwards. A
    // template without the component still leaves its instance in the scene, with no bolt set.
    if (auto* bolt = object->GetComponent<Effects::Lightning>()) bolt->SetLight(from, to);
}

// One struck block: a bolt and 0.1 s, then its points and its destruction; with a second bonus a copy of
// it takes the cell and waits to fire.
engine::Routine Strike(std::shared_ptr<Firing> firing, engine::Ref<Item> target) {
    Pinwheel* pinwheel = firing->pinwheel.Get();
    // These refusals come before the first wait, so a block that cannot be struck costs the
    // sequence no strike time.
    if (!pinwheel || !Present(target.Get()) || !target->explodable || target->nonColoredObstacle) co_return;
    CreateLightning(pinwheel, pinwheel->transform()->position(), target->transform()->position());
    co_yield engine::WaitForSeconds(0.1f);
    // The block may have been destroyed by something else during the 0.1 s; it then brings no
    // points and no replacement.
    if (!Present(target.Get())) co_return;
    firing->score += target->score;
    // The overlay is marked before the destruction starts, so that it goes together with the block
    // under it. An item that is its own overlay is left out.
    if (OverlapItem* overlay = target->overlapItem(); overlay && overlay != target.Get()) overlay->destroyWithItem = true;
    // Index and cell are copied before the destruction, because the replacement has to land where
    // the block stood and the item's own fields need not survive the call.
    const int index = target->index;
    const engine::Vector2Int cell = target->pos;
    target->DestroyItemStart(false, 0, false, "", true);
    BonusItem* second = firing->second.Get();
    auto* field = Field::Instance();
    // A lone pinwheel stops here, so its strike takes about 0.1 s. With a second bonus the extra
    // 0.05 s below makes it 0.15 s: twenty blocks take about 2 s alone and 3 s in a pair.
    if (!second || !field || target.Get() == second || target.Get() == firing->pinwheel.Get()) co_return;
    if (Item* made = field->CreateItem(second->name(), index, cell)) {
        // The copy is listed in the record for the final report and its bonus is also registered
        // with the level manager. A failed creation adds to neither list.
        firing->made.push_back(made);
        if (auto* levelManager = LevelManager::Instance(); levelManager && made->bonus)
            levelManager->destroyingBonusesList.emplace_back(made->bonus);
    }
    co_yield engine::WaitForSeconds(0.05f);
}

// Bonuses are excluded whatever their colour, so the copies Strike leaves on the board are not
// picked as new targets by the later rounds.
bool OfColour(const Item* item, int color) {
    return Present(item) && !item->bonus && item->Color() == color;
}

// Two pinwheels: trails turn random blocks into bonuses, then every column is swept, left to right.
engine::Routine PairSweep(std::shared_ptr<Firing> firing) {
    // Shared with the trail callbacks, which run on arrival and may do so after this routine has
    // moved on. It starts at 10 and counts the spawns still owed.
    auto spawns = std::make_shared<int>(Pinwheel::kPairSpawns);
    // One pass launches trails, waits, sweeps the board and puts the pair away. If the board
    // offers only 6 blocks for 10 spawns, the 6 arrivals leave 4, and another pass asks for 4
    // more.
    while (true) {
        auto* field = Field::Instance();
        auto* levelManager = LevelManager::Instance();
        if (!field || !firing->pinwheel) co_return;
        const std::vector<Item*> chosen = field->GetRandomItems(*spawns, true, true);
        // A board without plain blocks takes no trail: no round would ever use the spawns up.
        if (chosen.empty()) break;
        std::vector<engine::Ref<Item>> targets(chosen.begin(), chosen.end());
        for (auto& target : targets) {
            Pinwheel* pinwheel = firing->pinwheel.Get();
            if (!pinwheel) co_return;
            engine::GameObject* object = levelManager && levelManager->winTrail
                                             ? engine::Object::Instantiate(levelManager->winTrail)
                                             : nullptr;
            // Without the template a bare object carries the trail, so the arrival callback that
            // lowers the count still has something to run it.
            if (!object) object = engine::GameObject::Create("Trail");
            auto* trail = object->GetComponent<Effects::TrailEffect>();
            if (!trail) trail = object->AddComponent<Effects::TrailEffect>();
            object->transform()->SetPosition(pinwheel->transform()->position());
            trail->target = target;
            trail->StartAnim([spawns](Item* arrived) {
                // Counted before the checks: a trail whose block has gone, or cannot change type,
                // still uses up its spawn. Otherwise such blocks could keep the loop going.
                --*spawns;
                if (!Present(arrived)) return;
                auto* changer = arrived->GetComponent<ItemTypeChanger>();
                if (!changer) return;
                switch (Pinwheel::PairSpawnBonusFor(engine::Random::Range(0, 5))) {
                case BonusItemTypes::Pinwheel: changer->SetPinwheel(false); break;
                case BonusItemTypes::Bomb: changer->SetBomb(false); break;
                default: changer->SetRocket(false); break;
                }
            });
            // Trails leave 0.3 s apart, so ten take about 3 s to launch; the further second below
            // gives the last ones time to land before the sweep.
            co_yield engine::WaitForSeconds(0.3f);
        }
        co_yield engine::WaitForSeconds(1);
        engine::Console::Log("Pinwheel: start lightning");
        for (int x = 0; field && x < field->size.x; ++x) {
            // The column is copied without repeats before anything is destroyed, so an item listed
            // in several of its cells is hit once and the destruction cannot disturb the walk.
            std::vector<engine::Ref<Item>> column;
            for (Item* item : field->GetColumn(x))
                if (item && std::find(column.begin(), column.end(), engine::Ref<Item>(item)) == column.end())
                    column.emplace_back(item);
            for (auto& item : column) {
                Pinwheel* pinwheel = firing->pinwheel.Get();
                // The two pinwheels are passed over because they are put away after the sweep.
                // Other bonuses are not, so those the trails have just made are hit as well.
                if (!Present(item.Get()) || !item->explodable || item.Get() == pinwheel ||
                    item.Get() == firing->second.Get())
                    continue;
                if (pinwheel) CreateLightning(pinwheel, pinwheel->transform()->position(), item->transform()->position());
                firing->score += item->score;
                // Unlike in Strike, a separate overlay is destroyed in place of the item beneath
                // it; the item's score is added in both cases.
                if (OverlapItem* overlay = item->overlapItem(); overlay && overlay != item.Get()) overlay->DestroyItemStart();
                else item->DestroyItemStart(false, 0, false, "", true);
            }
            co_yield engine::WaitForSeconds(0.3f);
            // Looked up again after each wait; if the field has gone, the loop condition ends the
            // sweep.
            field = Field::Instance();
        }
        for (BonusItem* done : {static_cast<BonusItem*>(firing->pinwheel.Get()), firing->second.Get()}) {
            if (!done) continue;
            // Only one still on the board is finished, but the look below is restored either way,
            // because the object can come back from the pool as an ordinary pinwheel.
            if (Present(done)) done->DestroyItemFinish();
            if (auto* look = dynamic_cast<Pinwheel*>(done)) {
                if (look->animator) look->animator->ResetTrigger(kPairTrigger);
                for (auto* part : {look->coinBurst.Get(), look->ring.Get(), look->implosion.Get()})
                    if (part) part->SetActive(false);
                if (look->sprite) look->sprite->SetActive(true);
            }
        }
        SetBlocker(false);
        if (auto* manager = LevelManager::Instance()) manager->FinishDestroy();
        if (*spawns <= 0) break;
    }
    co_yield engine::WaitForSeconds(1);
}

// The whole firing from meeting to report. A meetTime of 0 skips the meeting, which is how a lone
// pinwheel enters.
engine::Routine FiringRoutine(std::shared_ptr<Firing> firing, float meetTime) {
    if (meetTime > 0 && firing->pinwheel && firing->second) {
        Pinwheel* pinwheel = firing->pinwheel.Get();
        BonusItem* second = firing->second.Get();
        SetDrawing(second, 99);
        SetDrawing(pinwheel, 200);
        // Both travel to the midpoint: from x = 0 and x = 2 they meet at x = 1. Order 200 against
        // 99 keeps the pinwheel in front.
        const engine::Vector3 middle = (pinwheel->transform()->position() + second->transform()->position()) * 0.5f;
        engine::Tweens::Move(pinwheel->transform(), middle, meetTime);
        engine::Tweens::Move(second->transform(), middle, meetTime);
        co_yield engine::WaitForSeconds(meetTime);
    }
    Pinwheel* pinwheel = firing->pinwheel.Get();
    if (!pinwheel) {
        // The pinwheel was lost while meeting. This exit comes before the blocker is raised, so
        // there is none to lower, but the callback still has to run.
        if (firing->callback) firing->callback();
        co_return;
    }
    engine::Console::Log("Pinwheel: Pinwheel In progress = true");
    SetBlocker(true);
    BonusItem* second = firing->second.Get();
    const bool twoPinwheels = second && second->type == BonusItemTypes::Pinwheel;
    if (twoPinwheels) {
        if (pinwheel->animator) pinwheel->animator->SetTrigger(kPairTrigger);
        for (BonusItem* one : {static_cast<BonusItem*>(pinwheel), second})
            if (auto* look = dynamic_cast<Pinwheel*>(one); look && look->sprite) look->sprite->SetActive(false);
    }
    // The firing sound is the second entry, so the list must hold at least two.
    if (auto* sound = Sound::SoundBase::Instance(); sound && pinwheel->spawnSound && sound->pinWheelSound.size() > 1)
        pinwheel->spawnSound->PlayOneShot(sound->pinWheelSound[1].Get());
    firing->score = 0;
    if (pinwheel->sortingGroup) {
        pinwheel->sortingGroup->SetSortingOrder(1000);
        pinwheel->sortingGroup->SetSortingLayerName("UI");
    }
    if (pinwheel->atomBody) pinwheel->atomBody->SetTrigger(kActivate);
    if (pinwheel->atomShine) pinwheel->atomShine->SetTrigger(kActivate);
    pinwheel->falling = true;
    // The growth to 1.5 lasts as long as the wait that follows, so strikes begin at full size.
    if (pinwheel->childTransform) engine::Tweens::Scale(pinwheel->childTransform.Get(), 1.5f, 1);
    co_yield engine::WaitForSeconds(1);

    if (twoPinwheels) {
        if (firing->pinwheel) firing->pinwheel->activated = true;
        if (firing->second) firing->second->activated = true;
        engine::Routine sweep = PairSweep(firing);
        co_yield std::move(sweep);
    } else {
        const int color = pinwheel->Color();
        // A snapshot in board order without repeats. It is taken once, which is why blocks
        // arriving during the strikes need the rounds further down.
        std::vector<engine::Ref<Item>> matching;
        if (auto* field = Field::Instance())
            for (const auto& entry : field->items)
                if (Item* item = entry.Get();
                    OfColour(item, color) && std::find(matching.begin(), matching.end(), entry) == matching.end())
                    matching.push_back(entry);
        for (size_t i = 0; i < matching.size(); ++i) {
            engine::Routine strike = Strike(firing, matching[i]);
            co_yield std::move(strike);
            if (i % 3 == 0 && firing->pinwheel) Firework(firing->pinwheel.Get());
        }
        // Blocks of the colour that fell in meanwhile, one random strike a round.
        for (int round = 0; round < Pinwheel::kMopUpRounds; ++round) {
            // Rebuilt each round because the last strike and falling blocks change the board. The
            // filter is stricter than in the first pass, so a round is not spent on a block Strike
            // would refuse.
            std::vector<Item*> left;
            if (auto* field = Field::Instance())
                for (const auto& entry : field->items)
                    if (Item* item = entry.Get(); OfColour(item, color) && item->matchable && item->explodable &&
                                                  !item->nonColoredObstacle &&
                                                  std::find(left.begin(), left.end(), item) == left.end())
                        left.push_back(item);
            if (left.empty()) break;
            // The upper bound is exclusive: four candidates give indices 0 to 3. The empty case
            // has already left the loop.
            engine::Ref<Item> target(left[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(left.size())))]);
            engine::Routine strike = Strike(firing, target);
            co_yield std::move(strike);
            if (round % 3 == 0 && firing->pinwheel) Firework(firing->pinwheel.Get());
        }
    }

    if (Pinwheel* self = firing->pinwheel.Get()) {
        if (self->atomBody) self->atomBody->ResetTrigger(kActivate);
        if (self->atomShine) self->atomShine->ResetTrigger(kActivate);
    }
    engine::Console::Log("Pinwheel: Triggers reset ");
    co_yield engine::WaitForSeconds(0.2f);
    // The one report of the firing: the board's sequence fires the made bonuses and then calls back.
    if (auto* field = Field::Instance())
        field->PinwheelEffectFinish(firing->callback, firing->made, firing->score, firing->pinwheel.Get(),
                                    firing->second.Get());
    else if (firing->callback)
        firing->callback();
    engine::Console::Log("Pinwheel: Pinwheel effect Finish ");
    auto* popups = GameGUI::PopupManager::Instance();
    auto* levelManager = LevelManager::Instance();
    // The blocker stays up while the pre-win animation is playing. After a completed pair sweep it
    // has already been lowered once.
    if (popups && popups->activityBlocker && levelManager &&
        levelManager->GameState() != Scripts::GameState::PreWinAnimation) {
        engine::Console::Log("Pinwheel: Gamestate = " + rt::EnumToString(levelManager->GameState()));
        popups->SetActivityBlocker(false);
    }
}
} // namespace

BonusItemTypes Pinwheel::PairSpawnBonusFor(int roll) {
    // Over rolls 0 to 4 this gives one chance in five for a pinwheel and two in five each for a
    // bomb and a rocket. Values outside the range fall to the nearest end.
    if (roll <= 0) return BonusItemTypes::Pinwheel;
    if (roll <= 2) return BonusItemTypes::Bomb;
    return BonusItemTypes::Rocket;
}

void Pinwheel::Awake() {
    BonusItem::Awake();
    // Only direct children are searched and the first match wins. Without one childTransform stays
    // unset, and the spin and the growth are skipped.
    for (int i = 0; i < transform()->childCount(); ++i)
        if (engine::Transform* child = transform()->GetChild(i); child->gameObject()->name() == "Sprites") {
            childTransform = child;
            break;
        }
    colorComponents = GetComponentsInChildren<ColorComponent>(true);
    // Records the configured speed once, so that OnEnable can undo later changes to rotateSpeed on
    // a reused object.
    saveRotateSpeed = rotateSpeed;
}

void Pinwheel::OnEnable() {
    rotateSpeed = saveRotateSpeed;
    BonusItem::OnEnable();
}

void Pinwheel::Update() {
    if (childTransform && rotateSpeed != 0) {
        engine::Vector3 angles = childTransform->localEulerAngles();
        // Added per frame without regard to elapsed time: a speed of 3 makes a full turn in 120
        // frames.
        angles.z += rotateSpeed;
        childTransform->SetLocalEulerAngles(angles);
    }
}

void Pinwheel::ActivateBonus(bool byTouch, std::function<void()> callback) {
    // True means the activation has been taken over, so nothing may fire here. The callback is
    // moved only after that answer, since it is still needed if the answer is false.
    if (FireCommon(byTouch, callback)) return;
    Fire(nullptr, std::move(callback), 0);
}

void Pinwheel::ActivatePinwheelAsSecondBonus(BonusItem* secondBonus, bool byTouch, std::function<void()> callback) {
    if (FireCommon(byTouch, callback, secondBonus)) return;
    // The second bonus matters only to FireCommon; once that declines, the pinwheel fires alone.
    Fire(nullptr, std::move(callback), 0);
}

void Pinwheel::DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) {
    Fire(secondBonus, std::move(callback), time);
}

void Pinwheel::Fire(BonusItem* secondBonus, std::function<void()> callback, float meetTime) {
    auto* field = LevelHandle::Field::Instance();
    // Off the board there is nothing to strike: the firing is over at once.
    if (!field || !gameObject()->activeInHierarchy()) {
        Report(callback);
        return;
    }
    // Only a lone firing raises the move counter here; a pair passes its second bonus and leaves
    // the counter alone.
    if (!secondBonus)
        if (auto* levelManager = LevelManager::Instance()) ++levelManager->moveCounter;
    // Shared ownership keeps the record alive for as long as the main routine or a nested strike
    // or sweep still uses it.
    auto firing = std::make_shared<Firing>();
    firing->pinwheel = engine::Ref<Pinwheel>(this);
    firing->second = engine::Ref<BonusItem>(secondBonus);
    firing->callback = std::move(callback);
    field->StartCoroutine(FiringRoutine(firing, meetTime));
}

} // namespace Tessary::Scripts::Items
