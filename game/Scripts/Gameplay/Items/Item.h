#pragma once
// The base of everything that stands in a board cell: plain blocks, bonus items and obstacles. It
// carries the item's flags and colour, draws on the board's row order, falls into place on the engine
// clock, is destroyed (score, effect, target report, overlays and layers) and goes back to the pool.
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/MouseEvents.h"
#include "engine/rendering/SortingGroup.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/SpriteRenderer.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace Tessary::Scripts {
class LevelManager;
}
namespace Tessary::Scripts::Settings {
class BonusMatchesSettings;
}
namespace Tessary::Scripts::LevelHandle {
class Field;
}

namespace Tessary::Scripts::Items {

class BonusItem;
class Icon;
class LayeredBlock;
class OverlapItem;

class Item : public engine::Component, public engine::MouseEventHandler {
public:
    // The wildcard colour: joins any group.
    static constexpr int kAnyColor = 999;
    // The colour of an item without colour components.
    static constexpr int kNoColor = -1000;
    // The colour that destruction effects show as jelly.
    static constexpr int kJellyColor = -1001;

    // What the per-frame group search reads and writes of every item shares one cache line, up to
    // OnMatch's handler list.
private:
    // colorComponent[0], found when created.
    alignas(64) ColorComponent* _searchColor = nullptr;
    // The bonus hint on the item's visual, told every search's bonus number before OnMatch is raised,
    // except the number it already shows (it would do nothing with it); -1: none such.
    Icon* _hint = nullptr;
    int _hintShows = -1;
    // The board's search table that last listed it, and its number there.
    unsigned _searchTable = 0;
    int _searchId = 0;
    // Recorded in the level manager's groups of this pass.
    unsigned _recordedStamp = 0;
    friend class Icon;

public:
    bool matchable = false;
    bool anyColor = false;
    // Moving toward a cell.
    bool falling = false;
    // Group size and bonus number from the last group search, and the finished-move count then.
    int localMatches = 0;
    int bonusNum = 0;
    int latestMoveCounterMatch = 0;
    // Its top-left cell.
    engine::Vector2Int pos;
    // The bonus number after every group search.
    rt::Event<int> OnMatch;
    // The flat index of its top-left cell.
    int index = 0;

    // Found when created: every sprite renderer below the item ([0] is the main sprite) and every
    // colour component ([0] carries the item's colour).
    std::vector<engine::SpriteRenderer*> sr;
    std::vector<ColorComponent*> colorComponent;

    bool canBePooled = false;
    bool explodable = true;
    bool fixedPosition = false;
    bool destroyOnBottomRow = false;
    bool coloredObstacle = false;
    bool nonColoredObstacle = false;
    bool destroyObstaclesAround = false;
    // Items above may fall past it (where the refill starts).
    bool canFallThrough = false;
    bool fallAfter = false;
    bool fallAnimated = false;
    bool touchable = true;
    // Cells covered (columns, rows).
    engine::Vector2Int size{1, 1};
    engine::Ref<engine::AudioClip> appearSound, activateSound, explosionSound;
    bool premadeFromEditor = false;
    // The bonus component of the same block (itself for a bonus item); null for a plain block.
    BonusItem* bonus = nullptr;
    // The move in which it was last hit.
    int latestMoveCounter = 0;
    bool simpleItem = false;
    engine::Animator* animator = nullptr;
    int score = 100;
    int layerMultiplicator = 0;
    engine::SortingGroup* sortingGroup = nullptr;
    // The destruction effect.
    engine::Prefab itemsParticles;
    rt::Event<> OnPress;
    rt::Event<> OnDestroyEvent;
    std::string sortingLayerName;
    LayeredBlock* layeredBlock = nullptr;
    engine::Vector3 saveScale;
    engine::Vector2 targetPosition{-100, -100};
    engine::Coroutine moveToCor;
    float startTimeGlobal = 0;
    // Raised at destruction with the main sprite.
    rt::Event<engine::Sprite*> OnItemDestroy;
    // Layer + 1 at every layer change.
    rt::Event<int> OnSetLayer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override {}

    // A press on the item's collider: logs "Item: OnMouseDown" and taps it.
    void OnMouseDown() override;
    // The tap. Refused while the item falls, when it is not touchable and no booster is armed, outside
    // the Playing and Tutorial states, and while the pointer is over the interface; else OnPress is
    // raised and the level manager makes the move.
    virtual void ActivateItem();
    virtual void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                                  std::string effectName = {}, bool destroyAround = false);
    // Hit because itemDestroyed was destroyed next to it.
    virtual void DestroyObstacle(Item* itemDestroyed);
    virtual void Rotate(engine::Quaternion rotation);

    // 999 when anyColor; else colour component [0]'s colour; -1000 without one.
    int Color() const { return *ColorSource(); }
    // Where Color() reads from (constants for the wildcard and an item without colour components).
    const int* ColorSource() const {
        static constexpr int any = kAnyColor, none = kNoColor;
        if (anyColor) return &any;
        return _searchColor ? &_searchColor->color : colorComponent.empty() ? &none : &colorComponent.front()->color;
    }
    // Every colour component of the item.
    void SetColor(int color);

    // The same-colour group search from this item: the 4-connected matchable, settled items of this
    // item's colour or the wildcard, depth first in the order left, right, up, down (an active overlay
    // stands in for an empty neighbour cell). Leaves the group in the level manager's matchedSquares,
    // sets localMatches, bonusNum and latestMoveCounterMatch, raises OnMatch; the group size.
    int CheckMatches();
    // The bonus number of localMatches: the first bonus table row covering it; 0 with an error line
    // when no row does (or there is no table).
    int GetBonusNum() const;

    // Looks below for the lowest free cells it can fall to; moves it there in the board table and
    // starts the fall. Whether it found a place.
    bool CheckBelow(int itemX, int itemY);
    // Starts (or re-aims) the fall toward its cell's square.
    void MoveTo();
    void StopFall();

    void DestroyItemFinish(float delay = 0, bool noEffect = false, std::string effectName = {}, bool noScore = false);
    void DestroyObstaclesAround();
    void DestroyObstacles(bool destroyAround);
    // The cross neighbours that are obstacles are hit on behalf of item.
    void DestroyObstacles(Item* item);
    // Back to the pool without score, effect or events.
    void PutBackIntoPool(float delay = 0);

    void SetLayer(int layer, const std::string& layerName);
    void BackupLayer();
    void RestoreLayer();
    std::string CurrentSortingLayerName() const;

    void SqueezeAnimation(std::function<void()> squeeze, std::function<void()> unsqueeze, float duration);
    void UnSqueezeAnimation(std::function<void()> callback, float duration);

    // Held in place by an active fixed overlay on its cell.
    bool IsOverlapFixed() const;
    // The board's overlay at the item's index.
    OverlapItem* overlapItem() const;

private:
    friend class LevelHandle::Field;
    friend class Scripts::LevelManager;
    static int BonusFor(const Settings::BonusMatchesSettings* table, int matches);
    // Hands a search's bonus number to the hint, then raises OnMatch.
    void RaiseMatch(int bonus) {
        if (_hint && bonus != _hintShows) HintMatch(bonus);
        OnMatch.Raise(bonus);
    }
    void HintMatch(int bonus);
    engine::Routine FallRoutine(engine::Vector3 target);
    engine::Routine ReturnAfter(float delay);
    void RemoveFromBoard();

    // The fall routine is running one of its steps (a re-aim then changes its target in place).
    bool _inFallStep = false;
    bool _retarget = false;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::Item, "Tessary.Scripts.Items.Item")
