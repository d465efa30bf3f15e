#pragma once
// The snail: takes hp hits, at most one in a move, before it goes. An overlay over it takes the hit
// instead and the snail keeps its hp.
#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class Snail : public Item {
public:
    engine::Ref<engine::Animator> eyeAnimator;
    // Hits left.
    int hp = 1;
    engine::Ref<engine::AudioSource> audioSource;

    // With hp left, one hit in a move (the move's number is recorded); without, destroyed like any item.
    // Each use from the pool starts with the hits it was made with.
    void Awake() override;
    void OnEnable() override;
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          std::string effectName = {}, bool destroyAround = false) override;
    // A pop beside it: the hit of its destruction's start, so two pops of one move hit once. Its own hit:
    // hp − 1; at 0 the item's hit rule; else an overlay over it takes the hit and hp comes back, or the
    // snail is provoked.
    void DestroyObstacle(Item* itemDestroyed) override;

private:
    int _madeHp = 1;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::Snail, "Tessary.Scripts.Items.Snail")
