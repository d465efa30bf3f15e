#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

namespace Tessary::Scripts::Items {

void Rocket::OnEnable() {
    SetHorizontal(engine::Random::Range(0, 2) != 1);
    BonusItem::OnEnable();
}

bool Rocket::IsHorrizontal() const {
    return engine::Vector3::Dot(transform()->right(), engine::Vector3::right()) == 1.0f;
}

void Rocket::SetHorizontal(bool horizontal) {
    Rotate(engine::Quaternion::Euler(0, 0, horizontal ? 0.0f : -90.0f));
}

void Rocket::ActivateBonus(bool byTouch, std::function<void()> callback) {
    engine::Console::Log("Rocket: Rocket activate");
    if (FireCommon(byTouch, callback)) return;
    if (auto* levelManager = LevelManager::Instance()) ++levelManager->moveCounter;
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
    int sum = 0;
    for (Item* item : horizontal ? field->GetRow(vector2Int.y) : field->GetColumn(vector2Int.x))
        if (item) sum += item->score;
    if (horizontal) field->DestroyRow(vector2Int.y, this);
    else field->DestroyColumn(vector2Int.x, this);
    Report(callback);
    if (auto* levelManager = LevelManager::Instance()) levelManager->ShowScorePop(sum, transform()->position());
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
    if (auto* field = LevelHandle::Field::Instance()) field->DestroyBombRocket(this, secondBonus, std::move(callback), time);
    else Report(callback);
}

engine::Routine Rocket::RocketRocketRoutine(engine::Ref<BonusItem> second, std::function<void()> callback, float time) {
    engine::Tweens::Move(second->transform(), transform()->position(), time);
    co_yield engine::WaitForSeconds(time);
    // Both leave the board first, as they do when the effect takes them over.
    if (second) second->PutBackIntoPool();
    PutBackIntoPool();
    ActivateDoubleBonus(second.Get(), std::move(callback));
}

} // namespace Tessary::Scripts::Items
