/*
 * A bomb that ends up without a partner has the board clear around it and reports within the same
 * call. When the base class forms a pair, a bomb with another kind goes straight to the board,
 * while two bombs run a coroutine that slides the second over, returns both to the pool and leaves
 * the blast to the effect's signal. The blast carries its cell and use counts in its captures,
 * because both bombs may be in another use by the time it runs.
 */
#include "game/Scripts/Gameplay/Items/BonusItems/Bomb.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/SignalReceiver.h"
#include "engine/Transform.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

namespace Tessary::Scripts::Items {

void Bomb::ActivateBonus(bool byTouch, std::function<void()> callback) {
    // On true the pair has taken the callback and the move is already counted; going on would
    // count and report twice.
    if (FireCommon(byTouch, callback)) return;
    if (auto* levelManager = LevelManager::Instance()) ++levelManager->moveCounter;
    if (auto* field = LevelHandle::Field::Instance()) field->DestroyAround(this);
    Report(callback);
}

void Bomb::DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) {
    if (!secondBonus) {
        Report(callback);
        return;
    }
    if (secondBonus->type == BonusItemTypes::Bomb) {
        StartCoroutine(BombBombRoutine(engine::Ref<BonusItem>(secondBonus), std::move(callback), time));
        return;
    }
    if (auto* field = LevelHandle::Field::Instance()) field->DestroyBombRocket(this, secondBonus, std::move(callback), time);
    else Report(callback);
}

engine::Routine Bomb::BombBombRoutine(engine::Ref<BonusItem> second, std::function<void()> callback, float time) {
    // Cell and world position are taken before the wait, so the blast stays centred on the tapped
    // bomb whatever happens to pos meanwhile.
    initialCombinedPos = pos;
    const engine::Vector3 where = transform()->position();
    engine::Tweens::Move(second->transform(), where, time);
    co_yield engine::WaitForSeconds(time);

    // The blast may come after both bombs went back to the pool: one taken out again meanwhile belongs
    // to another use and is left out of the pair.
    engine::Ref<BonusItem> first(this);
    const unsigned firstUse = enableCount();
    const unsigned secondUse = second ? second->enableCount() : 0;
    // A copy, since the blast outlives this use and a later pair may overwrite initialCombinedPos.
    const engine::Vector2Int cell = initialCombinedPos;
    std::function<void()> blast = [first, firstUse, second, secondUse, cell, callback] {
        auto* field = LevelHandle::Field::Instance();
        if (!field) {
            Report(callback);
            return;
        }
        // A bomb captured at count 2 and taken out again counts 3, so null is passed in its place.
        BonusItem* a = first && first->enableCount() == firstUse ? first.Get() : nullptr;
        BonusItem* b = second && second->enableCount() == secondUse ? second.Get() : nullptr;
        field->DestroyBombBomb(3, cell, a, b, callback);
    };
    engine::Prefab effectTemplate = engine::Resources::LoadTemplate(kBombBombEffect);
    engine::GameObject* object = effectTemplate ? engine::Object::Instantiate(effectTemplate) : nullptr;
    auto* receiver = object ? object->GetComponent<engine::SignalReceiver>() : nullptr;
    if (receiver) {
        object->transform()->SetPosition(where);
        receiver->SetReaction(kBlastReaction, std::move(blast));
        if (second) second->PutBackIntoPool();
        PutBackIntoPool();
        co_return;
    }
    // Without its effect the pair still blasts, at once, so the move is not left waiting.
    engine::Console::LogError(std::string("Bomb: the effect ") + kBombBombEffect + " does not exist; the pair blasts at once.");
    // Reached with an object when the effect exists but has no SignalReceiver: nothing could then
    // start the blast.
    if (object) engine::Object::Destroy(object);
    if (second) second->PutBackIntoPool();
    PutBackIntoPool();
    // The counts rise in OnEnable, not on the return to the pool, so both bombs still match here.
    blast();
}

} // namespace Tessary::Scripts::Items
