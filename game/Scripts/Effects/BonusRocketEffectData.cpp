/*
 * Turns the timeline's signals into actions on the rocket heads: each signal goes through
 * EachRocket, which picks heads by direction and starts, finishes or adjusts them. The signals
 * that end the effect and the object's destruction meet in ReportCompletion, where one flag guards
 * the callback. BlockColumns and DoubleBomb work on the board's Field instead and do nothing
 * without one.
 */
#include "game/Scripts/Effects/BonusRocketEffectData.h"

#include "engine/Console.h"
#include "engine/Transform.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"

namespace Tessary::Scripts::Effects {

namespace {
template <class Pick, class Act>
void EachRocket(const std::vector<engine::Ref<RocketTrigger>>& rockets, Pick pick, Act act) {
    // A copy: a head's destruction may change the list.
    const auto heads = rockets;
    // Each reference is resolved on its own turn, so a head destroyed by an earlier act is
    // skipped.
    for (const auto& ref : heads)
        if (RocketTrigger* rocket = ref.Get(); rocket && pick(*rocket)) act(*rocket);
}
bool Column(const RocketTrigger& rocket) { return rocket.dir.y != 0; }
bool Row(const RocketTrigger& rocket) { return rocket.dir.x != 0; }
bool Any(const RocketTrigger&) { return true; }
} // namespace

void BonusRocketEffectData::SetPos(engine::Vector2Int value) {
    pos = value;
    EachRocket(rockets, Any, [value](RocketTrigger& rocket) { rocket.startPos = value; });
}

void BonusRocketEffectData::SetUp(Items::BonusItem* first, Items::BonusItem* second, std::function<void()> callback,
                                  engine::Vector2Int at) {
    // The callback is moved away here, so nothing below may use it.
    DoubleBonusEffect::SetUp(first, second, std::move(callback), at);
    bonusItems = {engine::Ref<Items::BonusItem>(first), engine::Ref<Items::BonusItem>(second)};
    // Goes through SetPos so that the heads' startPos follows the cell.
    SetPos(at);
}

void BonusRocketEffectData::ReportCompletion() {
    if (_calledBack) return;
    // Set before the call, so that a callback leading back here, for instance by destroying the
    // effect, returns at the check above. It is set even with no callback, so one assigned later
    // is not called.
    _calledBack = true;
    if (callBack) {
        auto callback = callBack; // the callback may replace it
        callback();
    }
}

void BonusRocketEffectData::OnStartColumn() {
    EachRocket(rockets, Column, [this](RocketTrigger& rocket) {
        rocket.StartTrigger(this);
        rocket.SetStartInCollider(true);
        engine::Console::Log("BonusRocketEFfectData: StartCol");
    });
}

void BonusRocketEffectData::OnStartRow() {
    EachRocket(rockets, Row, [this](RocketTrigger& rocket) {
        rocket.StartTrigger(this);
        rocket.SetStartInCollider(true);
        engine::Console::Log("BonusRocketEFfectData: Start Row");
    });
}

// Reports nothing: an effect that gets no other finishing signal reports when it is destroyed.
void BonusRocketEffectData::OnFinishedColumn() {
    EachRocket(rockets, Column, [](RocketTrigger& rocket) { rocket.Finish(); });
}

void BonusRocketEffectData::OnFinishedRow() {
    engine::Console::Log("BonusRocketEFfectData: Finish Row");
    EachRocket(rockets, Row, [](RocketTrigger& rocket) { rocket.Finish(); });
    ReportCompletion();
}

void BonusRocketEffectData::StartTriggerAllRockets() {
    EachRocket(rockets, Any, [this](RocketTrigger& rocket) { rocket.StartTrigger(this); });
}

void BonusRocketEffectData::FinishTriggerAllRockets() {
    EachRocket(rockets, Any, [](RocketTrigger& rocket) { rocket.Finish(); });
    ReportCompletion();
}

void BonusRocketEffectData::UpdateRocketLastPosition() {
    engine::Console::Log("RocketEffect: update positions");
    EachRocket(rockets, Any, [](RocketTrigger& rocket) {
        const engine::Vector3 here = rocket.transform()->position();
        rocket.lastPosition = {here.x, here.y};
    });
}

void BonusRocketEffectData::SetVertical() {
    EachRocket(rockets, Any, [](RocketTrigger& rocket) { rocket.isVertical = true; });
}

void BonusRocketEffectData::BlockColumns(int radius) {
    auto* field = LevelHandle::Field::Instance();
    if (!field) return;
    auto block = [&](int x) {
        // The test for a negative x must come before the cast, which would turn it into a huge
        // index.
        if (x >= 0 && x < field->size.x && static_cast<size_t>(x) < field->blockColumn.size())
            field->blockColumn[static_cast<size_t>(x)] = blockingObject;
    };
    block(pos.x);
    // With pos.x = 1 and radius 3 this blocks 0 and 2, then 3, while -1 is dropped. A radius of 0
    // or 1 skips the loop and leaves only the effect's own column.
    for (int k = 1; k <= radius - 1; ++k) {
        block(pos.x - k);
        block(pos.x + k);
    }
}

void BonusRocketEffectData::DoubleBomb() {
    if (auto* field = LevelHandle::Field::Instance()) {
        // An effect without a full pair passes null for the bonus it lacks.
        Items::Item* first = bonusItems.size() > 0 ? bonusItems[0].Get() : nullptr;
        Items::Item* second = bonusItems.size() > 1 ? bonusItems[1].Get() : nullptr;
        field->DestroyBombBomb(2, pos, first, second, nullptr);
    }
    // Radius 3 covers pos.x and two columns to each side, the same width as the box of radius 2
    // above.
    BlockColumns(3);
}

void BonusRocketEffectData::OnDestroy() { ReportCompletion(); }

} // namespace Tessary::Scripts::Effects
