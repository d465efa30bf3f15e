#pragma once
// The board: the grid on which a level is played, reached through Instance (a second board destroys its
// own scene object). Cell (x, y) has x from the left and y = 0 the top row; items fall toward larger y;
// the flat index of a cell is x + X·y. The board builds its squares and items from the level record,
// centres itself on fieldPivot, recomputes the same-colour groups every frame, lets items fall and
// refills empty cells from the top, and watches for a board on which no move is left.
#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/LevelHandle/GameState.h"
#include "game/Scripts/Gameplay/LevelHandle/Level.h"
#include "game/Scripts/Gameplay/LevelHandle/Square.h"
#include "game/Scripts/Gameplay/LevelHandle/TargetSprite.h"
#include "runtime/TypeName.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tessary::Scripts {
class LevelManager;
}

namespace Tessary::Scripts::LevelHandle {

class Field : public engine::Component {
public:
    using Item = Items::Item;
    using OverlapItem = Items::OverlapItem;

    // The template name of a plain block in the pool.
    static constexpr const char* kItemName = "Item";
    // The marker GetCrossVectors puts in place of a cell outside the board.
    static constexpr engine::Vector2Int kOutside{-1000, 0};
    // Neighbour offsets in this fixed order: left, right, up, down.
    static constexpr std::array<engine::Vector2Int, 4> around{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    // Passes of the start-up break-up of oversized groups, one fixed step apart.
    static constexpr int kMaxBreakUpPasses = 100;

    static Field* Instance();
    // Scratch reused by GetCrossVectors.
    static inline std::array<engine::Vector2Int, 4> crossVectors{};

    engine::Vector2Int size;
    std::vector<engine::Ref<Square>> squares;
    std::vector<engine::Ref<Item>> items;
    std::vector<engine::Ref<OverlapItem>> overlapItems;
    // The point the board is centred on.
    engine::Ref<engine::Transform> fieldPivot;
    // The template squares are made from.
    engine::Prefab squarePrefab;
    engine::Rect worldRect;
    engine::Vector2 sqSize;
    engine::Ref<Level> level;
    std::vector<TargetSprite> targets;
    bool ai = false;
    // A column blocker per column: while it exists and is active the column neither falls nor refills.
    std::vector<engine::Ref<engine::GameObject>> blockColumn;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Once the level is loaded: the groups of this frame.
    void Update() override;
    // Lets the level manager check moves and targets: at once while moves remain, else once nothing falls.
    void LateUpdate() override;

    // --- queries ---------------------------------------------------------------------------------------
    // Null outside the board.
    Item* GetItem(int x, int y) const;
    Item* GetItem(engine::Vector2Int p) const { return GetItem(p.x, p.y); }
    // With notNull the coordinates are clamped into the board first; without it, null outside.
    Square* GetSquare(int x, int y, bool notNull = false) const;
    Square* GetSquare(engine::Vector2Int p) const { return GetSquare(p.x, p.y, false); }
    OverlapItem* GetOverlapItem(int x, int y) const;
    int GetIndex(const Item* item) const { return item->pos.x + size.x * item->pos.y; }
    engine::Vector2Int GetPosition(const Item* item, int index) const;
    bool IsInsideField(engine::Vector2Int p) const { return p.x >= 0 && p.x < size.x && p.y >= 0 && p.y < size.y; }
    // The items in the box of side 2·radius + 1 around pos: columns outer, rows inner, centre included.
    std::vector<Item*> GetItemsAround(engine::Vector2Int pos, int radius) const;
    // Four entries, left, right, up, down: the neighbour item, or the active overlay of an empty
    // neighbour cell, or null. The list is cleared and reused.
    std::vector<Item*>& GetItemsCross(const Item* item, std::vector<Item*>& list) const;
    std::vector<Item*> GetItemsCross(const Item* item) const;
    // Entry `direction` (0 to 3, in around order) of GetItemsCross.
    Item* CrossNeighbour(const Item* item, int direction) const {
        const engine::Vector2Int d = around[static_cast<size_t>(direction)];
        const int x = item->pos.x + d.x, y = item->pos.y + d.y;
        if (!IsInsideField({x, y})) return nullptr;
        const size_t i = static_cast<size_t>(Index(x, y));
        return i < items.size() ? CellOccupant(i) : nullptr;
    }
    // What stands in cell i (a flat index on the board): its item, or an empty cell's active overlay.
    Item* CellOccupant(size_t i) const {
        if (Item* item = items[i].Get()) return item;
        OverlapItem* overlay = overlapItems[i].Get();
        return overlay && overlay->gameObject()->activeInHierarchy() ? overlay : nullptr;
    }
    // The four neighbour cells of pos; one outside the board is kOutside.
    const std::array<engine::Vector2Int, 4>& GetCrossVectors(engine::Vector2Int pos) const;
    // (x − 1, y), (x, y + 1), (x + 1, y), (x, y − 1); null outside or empty.
    std::array<Item*, 4> GetAdjItems(const Item* item) const;
    std::vector<Item*> GetRow(int row) const;
    std::vector<Item*> GetColumn(int col) const;
    engine::Vector3 GetWorldPosition(engine::Vector2Int pos) const;
    // Where an item stands: its cell's square, or for a larger item the average of its cells' squares.
    engine::Vector3 GetItemWorldPosition(const Item* item) const;
    // From the smallest to the largest square position, widened by half a square on every side.
    engine::Rect GetWorldRect() const;
    // Recomputes worldRect; its centre.
    engine::Vector2 GetCenter();
    bool ItemsDoneFalling() const;
    // The lowest row the refill of column x starts from: above the first item from the top that cannot
    // be fallen through, or at the first overlay that cannot; Y − 1 with neither; negative: none.
    int GetBottomEmptySquare(int x) const;
    std::vector<Item*> GetNearItems(const engine::Bounds& bounds) const;
    // Up to count distinct items chosen at random: with simpleItem only plain blocks (tagged "Item"),
    // otherwise any item (never an empty cell); with notNear, during the first 100 draws, none sharing
    // a row or column with one already chosen. At most 1000 draws.
    std::vector<Item*> GetRandomItems(int count, bool simpleItem = false, bool notNear = false) const;
    engine::Vector3 SetSquarePosition(int x, int y, engine::Vector2 squareSize) const;
    // Whether the column's blocker stands.
    bool IsColumnBlocked(int x) const;

    // --- building and changing the board ---------------------------------------------------------------
    void LoadLevel(Level* level);
    // Empties the board for the next level in the same scene: stops its loops, returns its items and
    // overlays to the pool, removes its squares, clears the tables, and switches the pool off and on.
    void ResetField();
    // The frame's group pass: in scan order, every matchable, settled block gets its group's size and
    // bonus number and raises OnMatch; groups of at least matchAmount are recorded with the level
    // manager. A block found by an earlier search of the pass shares that search's result.
    void CheckMatches(int matchAmount);
    // One group search from item (Item::CheckMatches); the group size.
    int SearchFrom(Item* item);
    // Null when the cell's square is not playable or the pool has no such object.
    Item* CreateItem(const std::string& name, int index, engine::Vector2Int pos, bool fall, int verticalIndex);
    Item* CreateItem(const std::string& name, int index, engine::Vector2Int pos) {
        return CreateItem(name, index, pos, false, 0);
    }
    OverlapItem* CreateOverlapItem(Item* item, const std::string& templateName);
    void FillItemsArray(Item* item, int x, int y, engine::Vector2Int itemSize, bool destroyItems);
    void DeleteItem(Item* item);
    void PrepareFallItems();
    std::vector<Item*> GenItems(bool fall);
    void FallAndGenerateItems() {
        PrepareFallItems();
        GenItems(true);
    }
    // Re-aims every falling item at its current target cell.
    void FallItems();
    void PrepareTargets(Level* level);
    // A switched-on pool object of that name; null (with the error line "<name> not found in pool")
    // without one.
    engine::GameObject* GetPooledObject(const std::string& name);
    // The colours not to give a new block next to the item (see the "randomizeBlockSpawn" setting).
    std::vector<int> GetExceptColors(const Item* item) const;

    // --- area operations --------------------------------------------------------------------------------
    // Each destroys the explodable items it takes through DestroyItemStart (so the once-per-move guard
    // holds and an unfired bonus fires instead of vanishing) and shows the taken items' summed score once
    // with the level manager's score pop, unless said otherwise. Cells outside the board are ignored.
    //
    // The camera handler's shake the operations start: duration 0.2 s, strength (1, 1, 1), randomness
    // 180, vibrato the given count. shakes counts the shakes started; lastShakeVibrato is the last count.
    static constexpr float kShakeDuration = 0.2f;
    static constexpr float kShakeRandomness = 180;
    int shakes = 0;
    int lastShakeVibrato = 0;
    void Shake(int vibrato);

    // The row / column, except itemExcept; no score pop.
    void DestroyRow(int row, Item* itemExcept);
    void DestroyColumn(int col, Item* itemExcept);
    // The bomb: the 3 × 3 square around it, the bomb excluded (during the end-of-level cascade bonus items
    // there are left to fire on their own); an overlay on a cell the bomb cannot take is finished off
    // (not on a "Toy"); then the bomb itself is finished off. Shake 10, pop at the bomb.
    void DestroyAround(Item* item);
    // Every matchable item of the item's colour, then the item itself; pop at the item.
    void DestroyColor(Item* item);
    // Columns item1.x − 1 and item1.x and rows item1.y − 1 and item1.y, whole length. Shake 25, pop at
    // item1, then callback.
    void DestroyBombRocket(Item* item1, Item* item2, std::function<void()> callback);
    // The animated form: item2 moves onto item1 in `time`, both go back to the pool, and a copy of the
    // "DoubleBonusPrefabs/RocketBomb" effect at item1's cell takes over the pair and the callback.
    void DestroyBombRocket(Item* item1, Item* item2, std::function<void()> callback, float time);
    // Column item1.x and its neighbour toward item2 (right when item2 lies at or below and at or right
    // of item1, else left), rows item1.y and item1.y + 1; the pair excluded. Pop at item1, then callback.
    void DestroyRocketRocket(Item* item1, Item* item2, std::function<void()> callback);
    // The box of side 2·radius + 1 around pos, the pair excluded (other bonuses there fire). Marks both
    // bonuses fired first; shake 25, pop at the cell, then callback.
    void DestroyBombBomb(int radius, engine::Vector2Int pos, Item* item1, Item* item2, std::function<void()> callback);
    // The items of columns pos.x − 1, pos.x, pos.x + 1 (rows pos.y + 1, pos.y, pos.y − 1 for the
    // vertical one); an outside column (row) folds onto pos's own; no item twice.
    std::vector<Item*> GetDoubleRocketLaunchHorizontal(engine::Vector2Int pos) const;
    std::vector<Item*> GetDoubleRocketLaunchVertical(engine::Vector2Int pos) const;
    // A routine: every matchable block without a bonus of the pinwheel's colour becomes a copy of the
    // second bonus (queued to fire in this move) and is destroyed; 0.2 s later the copies are destroyed
    // (so they fire), their score shown at the pinwheel, the second bonus destroyed, callback.
    void DestroyPinWheel(Item* pinWheelBonus, Item* secondBonus, std::function<void()> callback);
    // A routine: finishes off the second bonus and the pinwheel, fires the listed bonuses 0.5 s apart,
    // waits for every fired one to report, shows sc at the board, callback.
    void PinwheelEffectFinish(std::function<void()> callback, std::vector<Item*> list2, int sc, Item* item,
                              Item* secondBonus);

    // Developer autoplay: a move every 0.5 s while on. The level's settings switch it on only outside
    // production builds.
    bool AI() const { return ai; }
    void SetAI(bool on);

    // The no-move condition: Playing, no group, and no bonus item without an overlay on it.
    bool NoMatchCondition() const;
    // No plain block has a plain block beside it.
    bool IsUnplayable() const;

private:
    engine::Routine RefillLoop();
    engine::Routine CheckNoMatch();
    engine::Routine BreakUpGroups(int maxMatches);
    engine::Routine AIPlay();
    engine::Routine BombRocketRoutine(engine::Ref<Item> item1, engine::Ref<Item> item2, std::function<void()> callback,
                                      float time);
    engine::Routine PinWheelRoutine(engine::Ref<Item> pinWheel, engine::Ref<Item> second, std::function<void()> callback);
    engine::Routine PinwheelFinishRoutine(std::function<void()> callback, std::vector<engine::Ref<Item>> list, int sc,
                                          engine::Ref<Item> pinWheel, engine::Ref<Item> second);
    // Destroys the explodable items among taken (skipping any gone meanwhile); their summed score.
    int DestroyTaken(const std::vector<Item*>& taken);
    // The distinct items of the cells, in order; cells outside the board are skipped.
    std::vector<Item*> ItemsOfCells(const std::vector<engine::Vector2Int>& cells) const;
    void ShowScore(int score, engine::Vector3 position) const;
    void PlaceEditorBlocks();
    void MarkBottomSquares();
    void StopLoops();
    void OnGamestateChanged(Scripts::GameState state);
    int Index(int x, int y) const { return x + size.x * y; }

    engine::Coroutine _refill, _watcher, _breakUp, _aiLoop;
    // The group searches read the board from a table made when they start (nothing they do changes
    // what they read), so a look at a neighbour cell reads no item. The table has a ring of empty cells
    // around the board, so a neighbour is one step in it without a bounds check, and one spare entry
    // after them for an item off the board.
    struct SearchCell {
        // What stands in the cell (an empty cell's active overlay stands in), whether that is the cell's
        // own item, its colour (kNoGroup when it cannot join a group), the entry that stands for it (the
        // first cell it was met at) and the last search that looked at the cell.
        std::int64_t key = kNoGroup;
        Item* item = nullptr;
        int id = -1;
        unsigned looked = 0;
        bool isItem = false;
        // On the entry of an occupant: the cell of its position (-1: off the board), the last search
        // that took it, whether a search of the pass reached it, whether it is a wildcard, and the
        // entry whose search found its group (-1: none yet) with that group's size and bonus number.
        bool visited = false, any = false;
        int home = -1;
        unsigned taken = 0;
        int first = -1;
        int size = 0, bonus = 0;
    };
    static constexpr std::int64_t kNoGroup = INT64_MIN;
    void PrepareSearch();
    int SearchCellOf(engine::Vector2Int p) const { return IsInsideField(p) ? p.x + 1 + _searchWidth * (p.y + 1) : -1; }
    // The search from entry id in colour; in a pass, occupants another search reached are passed (but
    // for wildcards) and those of this colour marked as sharing the result.
    template <bool Pass>
    int SearchGroup(int id, int color, LevelManager* levelManager);
    std::vector<SearchCell> _searchCells;
    // The depth-first search's path: each cell whose neighbours are being looked at, and its next direction.
    std::vector<std::pair<int, int>> _searchStack;
    std::vector<Item*> _searchScratch, _searchShared;
    int _searchWidth = 0;
    unsigned _searchTable = 0, _searchStamp = 0;
    // The level reached Playing since it was loaded.
    bool _reachedPlaying = false;
};

} // namespace Tessary::Scripts::LevelHandle

RT_TYPE_NAME(Tessary::Scripts::LevelHandle::Field, "Tessary.Scripts.LevelHandle.Field")
