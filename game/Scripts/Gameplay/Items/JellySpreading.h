#pragma once
// Jelly: an obstacle that grows. After a move in which no jelly was destroyed, one jelly spreads to a cross
// cell (turning a plain block into jelly, or filling an empty playable cell without an overlay); at most one
// new jelly a move.
#include "engine/RunStatic.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class JellySpreading : public Item {
public:
    // The pool's template name of a jelly.
    static constexpr const char* kTemplateName = "JellySpreading";
    // A new jelly grows from nothing to its size in this time.
    static constexpr float kGrowSeconds = 0.5f;

    // Shared by every jelly, cleared when a move starts with no other in flight: a jelly was destroyed in
    // this move; the move's jelly has spread.
    static inline engine::RunStatic<bool> jellyDestroyed;
    static inline engine::RunStatic<bool> jellySpreaded;

    void OnEnable() override;
    void OnDisable() override;
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          std::string effectName = {}, bool destroyAround = false) override;
    // The item's hit rule, then its destruction.
    void DestroyObstacle(Item* itemDestroyed) override;

    void OnStartMove();
    // The first jelly called after a move spreads (see above), then the level's targets recount.
    void OnAfterMove();
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::JellySpreading, "Tessary.Scripts.Items.JellySpreading")
