#pragma once
// The pinwheel: strikes every block of its colour; with a rocket or a bomb it turns them into that bonus
// and fires them; two pinwheels send trails that turn random blocks into bonuses and then sweep the
// whole board column by column. Its "Sprites" child turns every frame. The firing runs on the board, so
// it goes on after the pinwheel itself has left it, and reports completion once, at its end.
#include "engine/Animator.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::Items {

class Pinwheel : public BonusItem {
public:
    // The pooled burst shown at the 1st, 4th, 7th … struck block.
    static constexpr const char* kFirework = "firework";
    // Random strikes after the board-order pass, at most.
    static constexpr int kMopUpRounds = 10;
    // Blocks two pinwheels turn into bonuses.
    static constexpr int kPairSpawns = 10;

    // Degrees per frame; restored from saveRotateSpeed each time it is taken from the pool.
    float rotateSpeed = 0;
    float saveRotateSpeed = 0;
    // The child named "Sprites", found when created.
    engine::Ref<engine::Transform> childTransform;
    // The template of the lightning bolt.
    engine::Prefab LightningPrefab;
    std::vector<ColorComponent*> colorComponents;
    engine::Ref<engine::AudioSource> spawnSound;
    engine::Ref<engine::Animator> atomShine, atomBody;
    // The pair look.
    engine::Ref<engine::GameObject> coinBurst, ring, implosion, sprite;

    Pinwheel() { type = BonusItemTypes::Pinwheel; }

    // What a trail of two pinwheels turns its block into, for a roll in [0, 5): 0 a pinwheel, 1 and 2 a
    // bomb, 3 and 4 a rocket.
    static BonusItemTypes PairSpawnBonusFor(int roll);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Unless handed to a pair, and only while it is on the board: one more move window and the firing.
    void ActivateBonus(bool byTouch, std::function<void()> callback) override;
    void ActivatePinwheelAsSecondBonus(BonusItem* secondBonus, bool byTouch, std::function<void()> callback) override;
    // Both meet halfway in time (the pinwheel drawn above), then the firing with that second bonus.
    void DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) override;

private:
    void Fire(BonusItem* secondBonus, std::function<void()> callback, float meetTime);
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::Pinwheel, "Tessary.Scripts.Items.Pinwheel")
