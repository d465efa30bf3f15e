#pragma once
// The rocket effect object: carries rocket heads across the board; its template's timeline calls the
// operations below by its signals. A combined pair hands it both bonuses, the callback and its cell
// (SetUp, as every pair effect takes them).
//
// Completion is reported once: the first signal that reports it calls callBack; a signal after that,
// or the effect object's removal, does not call it again, and the removal calls it only when no signal
// has (so a second report never clears cells another item has taken since).
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/Scripts/Effects/RocketTrigger.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/BonusItems/DoubleBonusEffect.h"
#include "runtime/TypeName.h"

#include <functional>
#include <vector>

namespace Tessary::Scripts::Effects {

class BonusRocketEffectData : public Items::DoubleBonusEffect {
public:
    // The cell the effect belongs to; SetPos also sets every head's startPos.
    engine::Vector2Int pos;
    // Placed into the board's column blockers by BlockColumns.
    engine::Ref<engine::GameObject> blockingObject;
    std::vector<engine::Ref<RocketTrigger>> rockets;
    // The bonuses that formed the effect (two for a pair).
    std::vector<engine::Ref<Items::BonusItem>> bonusItems;
    // (callBack is the pair effect's.) The delay handed to every item a head destroys, in seconds.
    float delayToDestroy = 0;
    bool doubleBonus = false;

    engine::Vector2Int Pos() const { return pos; }
    void SetPos(engine::Vector2Int value);
    // Also fills bonusItems with the pair and sets Pos.
    void SetUp(Items::BonusItem* first, Items::BonusItem* second, std::function<void()> callback,
               engine::Vector2Int at) override;

    // --- the timeline's signals ---------------------------------------------------------------------
    // The column heads (dir.y ≠ 0) / row heads (dir.x ≠ 0) start, with queries starting in colliders.
    void OnStartColumn();
    void OnStartRow();
    // The column heads finish / the row heads finish, then completion is reported.
    void OnFinishedColumn();
    void OnFinishedRow();
    void StartTriggerAllRockets();
    // Every head finishes, then completion is reported.
    void FinishTriggerAllRockets();
    // Every head's tested segment starts anew where it stands.
    void UpdateRocketLastPosition();
    // blockingObject into the blocker slots of column pos.x and of pos.x ± k for k = 1 … radius − 1,
    // each only where the column lies on the board.
    void BlockColumns(int radius);
    // The two bombs' box of radius 2 around pos, then BlockColumns(3).
    void DoubleBomb();
    // Every head counts as vertical.
    void SetVertical();

    // Whether completion has been reported.
    bool calledBack() const { return _calledBack; }

    void OnDestroy() override;

private:
    void ReportCompletion();
    bool _calledBack = false;
};

} // namespace Tessary::Scripts::Effects

RT_TYPE_NAME(Tessary::Scripts::Effects::BonusRocketEffectData, "Tessary.Scripts.Effects.BonusRocketEffectData")
