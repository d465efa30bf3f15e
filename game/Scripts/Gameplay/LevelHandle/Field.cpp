/*
 * Keeps the level's grid as flat arrays of squares, items and overlays under one index, row 0 at
 * the top, and runs the play on it. LoadLevel builds the squares, fills them and starts the
 * coroutines that drop and refill blocks, break up starting groups, watch for a board without
 * moves and can play by themselves. While a level is loaded, each frame CheckMatches rebuilds the
 * level manager's groups from a table that PrepareSearch refreshes first. A larger item is entered
 * in every cell it covers, so loops over the arrays can meet it more than once.
 */
#include "game/Scripts/Gameplay/LevelHandle/Field.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/RunStatic.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "game/Scripts/Gameplay/Items/LayeredBlock.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Gameplay/Pool/ObjectPooler.h"
#include "game/Scripts/Utils/LinqUtils.h"

#include <algorithm>
#include <limits>

namespace Tessary::Scripts::LevelHandle {

namespace {
using Pool::ObjectPooler;

// The run's board.
engine::RunStatic<engine::Ref<Field>> current;
engine::Ref<Field>& Current() { return *current; }

constexpr const char* kRandomizeBlockSpawn = "randomizeBlockSpawn";
} // namespace

// Null until a board's Awake has claimed the place, and again once that board is destroyed, so
// callers have to test it.
Field* Field::Instance() { return Current().Get(); }

void Field::Awake() {
    // A second board removes its own object and leaves the first in charge. A reference to a
    // destroyed board reads as empty, so the next board can take the place.
    if (Current() && Current().Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Current() = this;
}

void Field::OnEnable() {
    LevelManager::OnGamestateChanged += rt::Delegate<Scripts::GameState>::Member<&Field::OnGamestateChanged>(this);
}

void Field::OnDisable() {
    LevelManager::OnGamestateChanged -= rt::Delegate<Scripts::GameState>::Member<&Field::OnGamestateChanged>(this);
}

void Field::OnGamestateChanged(Scripts::GameState state) {
    // Stays set when the state later leaves Playing; only LoadLevel clears it. BreakUpGroups stops
    // on it, so blocks are not recoloured once play has begun.
    if (state == Scripts::GameState::Playing) _reachedPlaying = true;
}

void Field::Update() {
    auto* levelManager = LevelManager::Instance();
    // The groups are rebuilt from scratch every frame, so a block that was recoloured, landed or
    // removed counts from the next update on. A group needs at least 2 items to be recorded.
    if (levelManager && levelManager->levelLoaded) CheckMatches(2);
}

void Field::LateUpdate() {
    auto* levelManager = LevelManager::Instance();
    if (!levelManager || !levelManager->levelLoaded) return;
    // Out of moves, the level ends only once everything has landed.
    if (levelManager->MovesLeft() > 0 || ItemsDoneFalling()) levelManager->CheckMovesAndTargets();
}

// --- queries ---------------------------------------------------------------------------------------------

Field::Item* Field::GetItem(int x, int y) const {
    if (!IsInsideField({x, y})) return nullptr;
    size_t i = static_cast<size_t>(Index(x, y));
    // The index is also tested against the array, because ResetField empties the arrays while size
    // keeps its old value.
    return i < items.size() ? items[i].Get() : nullptr;
}

Square* Field::GetSquare(int x, int y, bool notNull) const {
    if (notNull) {
        // Moves an outside cell to the nearest one on the board: at width 9, x -1 becomes 0 and x
        // 9 becomes 8. The inner max keeps the upper bound from dropping below 0 on an empty
        // board, which std::clamp does not allow.
        x = std::clamp(x, 0, std::max(size.x - 1, 0));
        y = std::clamp(y, 0, std::max(size.y - 1, 0));
    }
    if (!IsInsideField({x, y})) return nullptr;
    size_t i = static_cast<size_t>(Index(x, y));
    return i < squares.size() ? squares[i].Get() : nullptr;
}

Field::OverlapItem* Field::GetOverlapItem(int x, int y) const {
    if (!IsInsideField({x, y})) return nullptr;
    size_t i = static_cast<size_t>(Index(x, y));
    return i < overlapItems.size() ? overlapItems[i].Get() : nullptr;
}

engine::Vector2Int Field::GetPosition(const Item*, int index) const {
    if (size.x <= 0) return {};
    // The flat index runs along the rows: at width 9, index 20 is column 2 of row 2.
    return {index % size.x, index / size.x};
}

// Looks at a square of 2 * radius + 1 cells a side with the centre included, so radius 2 covers up
// to 25 cells. Empty and outside cells are left out, and a larger item is listed once for each of
// its cells in the area.
std::vector<Field::Item*> Field::GetItemsAround(engine::Vector2Int center, int radius) const {
    std::vector<Item*> result;
    for (int x = center.x - radius; x <= center.x + radius; ++x)
        for (int y = center.y - radius; y <= center.y + radius; ++y)
            if (Item* item = GetItem(x, y)) result.push_back(item);
    return result;
}

std::vector<Field::Item*>& Field::GetItemsCross(const Item* item, std::vector<Item*>& list) const {
    list.clear();
    // One entry is kept for each direction without filtering, so the place in the list tells the
    // direction.
    for (int d = 0; d < 4; ++d) list.push_back(CrossNeighbour(item, d));
    return list;
}

std::vector<Field::Item*> Field::GetItemsCross(const Item* item) const {
    std::vector<Item*> list;
    GetItemsCross(item, list);
    return list;
}

// The result is a buffer shared by all calls: the next call overwrites it, so a caller that needs
// it longer must copy it. Directions that leave the board hold kOutside and keep their place.
const std::array<engine::Vector2Int, 4>& Field::GetCrossVectors(engine::Vector2Int pos) const {
    for (size_t d = 0; d < around.size(); ++d) {
        engine::Vector2Int cell = pos + around[d];
        crossVectors[d] = IsInsideField(cell) ? cell : kOutside;
    }
    return crossVectors;
}

std::array<Field::Item*, 4> Field::GetAdjItems(const Item* item) const {
    const engine::Vector2Int p = item->pos;
    // In the order left, below, right, above, as rows count downwards. Entries can be null, and
    // only the cell at the item's pos is looked around, not the whole area of a larger item.
    return {GetItem(p.x - 1, p.y), GetItem(p.x, p.y + 1), GetItem(p.x + 1, p.y), GetItem(p.x, p.y - 1)};
}

// Goes by the item's own pos, not by the cell it was found in. A larger item therefore belongs
// only to the row of its pos, and is listed once for each cell that holds it.
std::vector<Field::Item*> Field::GetRow(int row) const {
    std::vector<Item*> result;
    for (const auto& entry : items)
        if (Item* item = entry.Get(); item && item->pos.y == row) result.push_back(item);
    return result;
}

std::vector<Field::Item*> Field::GetColumn(int col) const {
    std::vector<Item*> result;
    for (const auto& entry : items)
        if (Item* item = entry.Get(); item && item->pos.x == col) result.push_back(item);
    return result;
}

engine::Vector3 Field::GetWorldPosition(engine::Vector2Int pos) const {
    Square* square = GetSquare(pos);
    return square ? square->transform()->position() : engine::Vector3::zero();
}

// Places a larger item at the mean of the squares it covers, so one two columns wide sits halfway
// between them. Cells without a square are left out of the mean; if none has one, the position of
// pos is used.
engine::Vector3 Field::GetItemWorldPosition(const Item* item) const {
    if (item->size.x == 1 && item->size.y == 1) return GetWorldPosition(item->pos);
    engine::Vector3 sum;
    int count = 0;
    for (int dx = 0; dx < item->size.x; ++dx)
        for (int dy = 0; dy < item->size.y; ++dy)
            if (Square* square = GetSquare(item->pos.x + dx, item->pos.y + dy, false)) {
                sum += square->transform()->position();
                ++count;
            }
    return count ? sum / static_cast<float>(count) : GetWorldPosition(item->pos);
}

engine::Rect Field::GetWorldRect() const {
    float xMin = std::numeric_limits<float>::max(), yMin = xMin;
    float xMax = std::numeric_limits<float>::lowest(), yMax = xMax;
    bool any = false;
    for (const auto& entry : squares) {
        Square* square = entry.Get();
        if (!square) continue;
        engine::Vector3 p = square->transform()->position();
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
        any = true;
    }
    if (!any) return {};
    // Square positions are centres, so half a square is added on each side: centres from 0 to 8
    // with size 1 give -0.5 to 8.5. Without squares the empty rectangle is returned above, so the
    // extreme starting values never get out.
    return engine::Rect::MinMaxRect(xMin - sqSize.x / 2, yMin - sqSize.y / 2, xMax + sqSize.x / 2, yMax + sqSize.y / 2);
}

// Not a plain query: it also replaces the stored worldRect, from which CreateItem takes the height
// where new blocks start.
engine::Vector2 Field::GetCenter() {
    worldRect = GetWorldRect();
    return worldRect.center();
}

bool Field::ItemsDoneFalling() const {
    for (const auto& entry : items)
        if (Item* item = entry.Get(); item && item->falling) return false;
    return true;
}

// Finds the lowest row that blocks coming from the top can reach in a column. A blocking item at
// row 3 gives 2, the row above it; a blocking overlay at row 3 gives 3, as its own cell can still
// be filled. A blocking item at row 0 gives -1, and GenItems then skips the column.
int Field::GetBottomEmptySquare(int x) const {
    for (int row = 0; row < size.y; ++row) {
        if (Item* item = GetItem(x, row); item && !item->canFallThrough) return row - 1;
        if (OverlapItem* overlay = GetOverlapItem(x, row); overlay && !overlay->canFallThrough) return row;
    }
    return size.y - 1;
}

std::vector<Field::Item*> Field::GetNearItems(const engine::Bounds& bounds) const {
    std::vector<Item*> result;
    for (const auto& entry : items) {
        Item* item = entry.Get();
        if (!item || std::find(result.begin(), result.end(), item) != result.end()) continue;
        if (bounds.Contains(item->transform()->position())) result.push_back(item);
    }
    return result;
}

std::vector<Field::Item*> Field::GetRandomItems(int count, bool simpleItem, bool notNear) const {
    std::vector<Item*> candidates;
    for (const auto& entry : items) {
        Item* item = entry.Get();
        if (!item) continue; // an empty cell is never chosen
        if (simpleItem && !item->CompareTag("Item")) continue;
        candidates.push_back(item);
    }
    std::vector<Item*> result;
    if (candidates.empty()) return result;
    const size_t wanted = static_cast<size_t>(std::min(std::max(count, 0), size.x * size.y));
    const int n = static_cast<int>(candidates.size());
    // Draws can repeat, and there may be fewer different items than wanted, so the tries are
    // capped at 1000. The result can be shorter than count. A larger item has several entries
    // among the candidates and is drawn more often.
    for (int draw = 0; result.size() < wanted && draw < 1000; ++draw) {
        Item* candidate = candidates[static_cast<size_t>(engine::Random::Range(0, n))];
        if (std::find(result.begin(), result.end(), candidate) != result.end()) continue;
        // Sharing a row or column with a chosen item is refused only in the first 100 draws. After
        // that it is accepted, so that a small board can still supply the number asked for.
        if (notNear && draw < 100) {
            bool near = std::any_of(result.begin(), result.end(), [&](const Item* chosen) {
                return chosen->pos.x == candidate->pos.x || chosen->pos.y == candidate->pos.y;
            });
            if (near) continue;
        }
        result.push_back(candidate);
    }
    return result;
}

// Row 0 gets the largest height. On a 4 by 4 board with squares of size 1, x runs from -2 to 1 and
// y from 2 down to -1; this is half a square off centre, which LoadLevel evens out when it moves
// the board.
engine::Vector3 Field::SetSquarePosition(int x, int y, engine::Vector2 squareSize) const {
    return {squareSize.x * (static_cast<float>(x) - static_cast<float>(size.x) / 2),
            squareSize.y * (static_cast<float>(size.y) / 2 - static_cast<float>(y)), 0};
}

bool Field::IsColumnBlocked(int x) const {
    if (x < 0 || x >= static_cast<int>(blockColumn.size())) return false;
    engine::GameObject* blocker = blockColumn[static_cast<size_t>(x)].Get();
    return blocker && blocker->activeInHierarchy();
}

// Logs and returns null both when there is no pool and when the pool gives nothing for the name,
// so each caller has to test the result.
engine::GameObject* Field::GetPooledObject(const std::string& name) {
    auto* pool = ObjectPooler::Instance();
    engine::GameObject* object = pool ? pool->GetPooledObject(name, this, true, false) : nullptr;
    if (!object) engine::Console::LogError(name + " not found in pool");
    return object;
}

std::vector<int> Field::GetExceptColors(const Item* item) const {
    // With no value stored the default of 1 applies, so no colours are excluded until the setting
    // has been saved as 0.
    if (engine::PlayerPrefs::GetInt(kRandomizeBlockSpawn, 1) != 0) {
        engine::PlayerPrefs::SetInt(kRandomizeBlockSpawn, 1);
        return {};
    }
    engine::PlayerPrefs::SetInt(kRandomizeBlockSpawn, 0);
    auto* levelManager = LevelManager::Instance();
    if (!levelManager || !item) return {};
    // Colours by how often they occur near the item, first seen first among equals.
    std::vector<std::pair<int, int>> counts;
    // The area includes the item itself, so its present colour is counted as well.
    for (Item* near : GetItemsAround(item->pos, 2)) {
        int color = near->Color();
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == color; });
        if (it == counts.end()) counts.emplace_back(color, 1);
        else ++it->second;
    }
    std::erase_if(counts, [](const auto& entry) { return entry.second <= 1; });
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // The number of colours to exclude: a maximum of 6 and a minimum of 3 give 1, while a
    // difference of 2 or less gives none. Colours seen only once were dropped above, so fewer may
    // be returned.
    const int take = std::max(0, levelManager->maxColors - levelManager->minColors - 2);
    std::vector<int> result;
    for (const auto& [color, n] : counts) {
        if (static_cast<int>(result.size()) >= take) break;
        result.push_back(color);
    }
    return result;
}

// Tells whether the player has nothing to use: the state is Playing, no group is recorded and
// every bonus item lies under an overlay. It relies on the groups of the last CheckMatches, and
// CheckNoMatch asks it repeatedly before acting on it.
bool Field::NoMatchCondition() const {
    auto* levelManager = LevelManager::Instance();
    if (!levelManager || levelManager->GameState() != Scripts::GameState::Playing) return false;
    if (!levelManager->matches.empty()) return false;
    for (const auto& entry : items)
        if (Item* item = entry.Get(); item && item->bonus && !item->overlapItem()) return false;
    return true;
}

// Colours are not compared: a simple item next to another one is enough to answer false.
// CheckNoMatch then chooses Regen; only a board without such a pair leads to GameOver.
bool Field::IsUnplayable() const {
    for (const auto& entry : items) {
        Item* item = entry.Get();
        if (!item || !item->simpleItem) continue;
        for (Item* neighbour : GetAdjItems(item))
            if (neighbour && neighbour->simpleItem) return false;
    }
    return true;
}

// --- building the board ----------------------------------------------------------------------------------

void Field::PrepareTargets(Level* source) {
    targets.clear();
    if (!source) return;
    for (const Target& goal : source->targets) {
        TargetScriptable* kind = goal.target.Get();
        if (!kind) continue;
        TargetSprite current;
        for (size_t i = 0; i < kind->targetSprites.size(); ++i) {
            const SpriteObject& sprite = kind->targetSprites[i];
            const int value = goal.count.At(i);
            // A count of 0 drops the sprite unless the kind is counted from the field, where 0 is
            // still a valid entry.
            if (value == 0 && !kind->countFromField) {
                engine::Console::Log("Target: " + std::to_string(value));
                continue;
            }
            current.sprites.push_back(sprite.icon);
            // A sprite not meant for the UI only adds its icon to the target being gathered. One
            // that is closes the target, so a kind with two UI sprites gives two targets, each
            // with its own count.
            if (!sprite.uiSprite) continue;
            current.count = value;
            current.countFromField = kind->countFromField;
            for (const SpriteObject& other : kind->targetSprites)
                if (!other.uiSprite) current.sprites.push_back(other.icon);
            current.prefab = kind->prefab;
            targets.push_back(std::move(current));
            // The pushed value was moved from, so the next target starts from a fresh one.
            current = TargetSprite{};
        }
    }
}

void Field::StopLoops() {
    // The handles are emptied as well as stopped. The loops read the board arrays and must not run
    // on while LoadLevel or ResetField replaces them.
    for (engine::Coroutine* loop : {&_refill, &_watcher, &_breakUp, &_aiLoop}) {
        if (*loop && loop->IsRunning()) StopCoroutine(*loop);
        *loop = {};
    }
}

void Field::LoadLevel(Level* source) {
    auto* levelManager = LevelManager::Instance();
    // This check and the one for the square template come before anything is changed, so a refused
    // load leaves the present board and its loops as they were.
    if (!source || !levelManager) {
        engine::Console::LogError(source ? "Field: there is no level manager to load the level for."
                                         : "Field: there is no level to load.");
        return;
    }
    if (!squarePrefab) {
        engine::Console::LogError("Field: the square template is not set; the level cannot be built.");
        return;
    }
    StopLoops();
    _reachedPlaying = false;

    PrepareTargets(source);
    level = source;
    size = source->size;
    blockColumn.assign(static_cast<size_t>(size.x), {});
    const size_t cells = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
    // Assigning only drops the old references. Switching off the old items and destroying the old
    // squares is the work of ResetField, which has to come before a new level is loaded over an
    // old one.
    squares.assign(cells, {});
    items.assign(cells, {});
    overlapItems.assign(cells, {});

    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            engine::GameObject* object = engine::Object::Instantiate(squarePrefab, transform());
            Square* square = object ? object->GetComponent<Square>() : nullptr;
            if (!square) {
                engine::Console::LogError("Field: the square template " + squarePrefab.name() + " makes no square.");
                if (object) engine::Object::Destroy(object);
                // The cell keeps an empty square, and CreateItem later refuses to put an item
                // there.
                continue;
            }
            object->SetName("Square_" + std::to_string(x) + "_" + std::to_string(y));
            object->transform()->SetLocalPosition(SetSquarePosition(x, y, square->size));
            square->pos = {x, y};
            squares[static_cast<size_t>(Index(x, y))] = square;
            square->type = source->GetBlock(x, y).type;
            square->pivotY = object->transform()->position().y + square->offsetBase * static_cast<float>(y);
            sqSize = square->size;
        }
    }

    // Centre the board on the pivot; the stored rectangle stays the one measured before the move.
    worldRect = GetWorldRect();
    engine::Vector2 center = worldRect.center();
    engine::Vector3 pivot = fieldPivot ? fieldPivot->position() : engine::Vector3::zero();
    engine::Vector3 at = transform()->position();
    // Moves the board by pivot minus measured centre: a centre at (-0.5, 0.5) and a pivot at zero
    // shift it by (0.5, -0.5). The pivot's z is added as it is.
    transform()->SetPosition({at.x + pivot.x - center.x, at.y + pivot.y - center.y, at.z + pivot.z});

    // Plain blocks go in first, in place and without falling. PlaceEditorBlocks needs them there,
    // since a cell of type Overlap puts its overlay on the block already present.
    GenItems(false);
    PlaceEditorBlocks();

    // The table's row for no bonus gives the largest group size that is allowed to stand at the
    // start. BreakUpGroups waits before its first look, so the CheckMatches below has already
    // recorded the groups it reads.
    const Settings::BonusMatch* noBonus = levelManager->bonusMatch ? levelManager->bonusMatch->NoBonusRow() : nullptr;
    if (noBonus)
        _breakUp = StartCoroutine(BreakUpGroups(noBonus->maxMatches));
    else
        engine::Console::LogError("Field: without a bonus table the starting groups are not broken up.");

    MarkBottomSquares();

    levelManager->SetGameState(Scripts::GameState::Prepare);
    CheckMatches(2);
    _refill = StartCoroutine(RefillLoop());
    SetAI(LevelManager::DeveloperToolsAllowed() && levelManager->DebugSettings && levelManager->DebugSettings->AI);
    _watcher = StartCoroutine(CheckNoMatch());
}

void Field::PlaceEditorBlocks() {
    for (int x = 0; x < size.x; ++x) {
        for (int y = size.y - 1; y >= 0; --y) {
            const LevelBlock& block = level->GetBlock(x, y);
            const int i = Index(x, y);
            if (block.type == BlocksTypes::Overlap) {
                Item* under = items[static_cast<size_t>(i)].Get();
                if (under && block.block) CreateOverlapItem(under, ObjectPooler::TemplateName(block.block));
            } else if (block.type == BlocksTypes::Item && block.block) {
                // CreateItem switches off the plain block that GenItems put in this cell and
                // enters the editor's block instead.
                Item* item = CreateItem(ObjectPooler::TemplateName(block.block), i, {x, y}, false, 0);
                if (!item) continue;
                item->SetColor(block.color);
                item->Rotate(block.rotate ? engine::Quaternion::Euler(0, 0, -90) : engine::Quaternion::identity());
                item->premadeFromEditor = true;
                if (item->layeredBlock) {
                    // Takes the colour the item ended up with, so this has to follow SetColor on
                    // the item.
                    item->layeredBlock->SetColor(item->Color());
                    // ChangeLayer takes a difference: layer 3 wanted with 1 present passes 2.
                    item->layeredBlock->ChangeLayer(block.layer - item->layeredBlock->currentLayer);
                }
                if (block.overlapBlockObject)
                    CreateOverlapItem(item, ObjectPooler::TemplateName(block.overlapBlockObject));
            }
        }
    }
    if (!level->fillBoard) {
        // Cells below a fixed item stay empty at the start.
        for (int x = 0; x < size.x; ++x) {
            bool fixedAbove = false;
            for (int y = 0; y < size.y; ++y) {
                Item* item = GetItem(x, y);
                if (!item) continue;
                // Blocks placed by the editor stay even below a fixed item; only the plain filling
                // goes back to the pool.
                if (fixedAbove && !item->premadeFromEditor) {
                    item->PutBackIntoPool();
                    continue;
                }
                if (item->fixedPosition || item->IsOverlapFixed()) fixedAbove = true;
            }
        }
    }
    // The refill takes any entry as a filled cell, so entries whose object has been switched off
    // must be cleared or their cells would never be filled.
    for (auto& entry : items)
        if (entry && !entry->gameObject()->activeInHierarchy()) entry.Reset();
}

void Field::MarkBottomSquares() {
    bool leavesAtBottom = false;
    for (const auto& entry : items)
        if (entry && entry->destroyOnBottomRow) leavesAtBottom = true;
    if (!leavesAtBottom) return;
    // Marks one square in each column, the lowest that can be entered. If rows 7 and 8 of a column
    // are closed, row 6 is marked, so an uneven lower edge works too.
    for (int x = 0; x < size.x; ++x)
        for (int y = size.y - 1; y >= 0; --y)
            if (Square* square = GetSquare(x, y, false); square && square->CanMoveIn()) {
                square->bottom = true;
                break;
            }
}

void Field::ResetField() {
    StopLoops();
    // The loop itself has just been stopped; this also clears the ai flag.
    SetAI(false);
    // Items and overlays belong to the pool and are only switched off, while the squares were made
    // for this level and are destroyed. The arrays are cleared last, because an overlay being
    // switched off looks itself up in overlapItems; it resets its entry but does not change the
    // array's length, so the loop can go on.
    for (auto& entry : items)
        if (Item* item = entry.Get()) item->gameObject()->SetActive(false);
    for (auto& entry : overlapItems)
        if (OverlapItem* overlay = entry.Get()) overlay->gameObject()->SetActive(false);
    for (auto& entry : squares)
        if (Square* square = entry.Get()) engine::Object::Destroy(square->gameObject());
    squares.clear();
    items.clear();
    overlapItems.clear();
    targets.clear();
    if (auto* pool = ObjectPooler::Instance()) {
        engine::GameObject* object = pool->gameObject();
        object->SetActive(false);
        object->SetActive(true);
    }
}

// --- groups ----------------------------------------------------------------------------------------------

void Field::PrepareSearch() {
    // Refreshes the search table with the current board. The table has a border one cell wide and
    // a spare entry at the end: a 9 by 10 board takes 11 * 12 + 1 = 133 entries, and cell (0, 0)
    // is entry 12. Thanks to the border, a search can look one step past the edge without a range
    // test. The number raised here marks the items met in this refresh and skips 0 when it wraps.
    if (++_searchTable == 0) ++_searchTable;
    const int width = size.x + 2, rows = size.y + 2;
    const size_t entries = static_cast<size_t>(width) * static_cast<size_t>(rows) + 1;
    if (_searchWidth != width || _searchCells.size() != entries) {
        _searchWidth = width;
        // Rebuilt only when the board's measures change; otherwise the entries and their search
        // marks are kept and reused.
        _searchCells.assign(entries, SearchCell{});
    }
    const size_t cells = std::min(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), items.size());
    const unsigned table = _searchTable;
    size_t i = 0;
    for (int y = 0; y < size.y; ++y) {
        const int rowStart = 1 + width * (y + 1);
        SearchCell* row = &_searchCells[static_cast<size_t>(rowStart)];
        for (int x = 0; x < size.x; ++x, ++i) {
            SearchCell& cell = row[x];
            Item* item = i < cells ? items[i].Get() : nullptr;
            // Set before the fallback below, so an occupant found through CellOccupant can be
            // reached by a search while CheckMatches starts none from its cell.
            cell.isItem = item != nullptr;
            if (!item && i < cells) item = CellOccupant(i);
            cell.item = item;
            if (!item) {
                cell.key = kNoGroup;
                cell.id = -1;
                continue;
            }
            // A falling or unmatchable item gets the key that stands for no group, so CheckMatches
            // does not start from it.
            cell.key = item->matchable && !item->falling ? *item->ColorSource() : kNoGroup;
            // Met before in this refresh, so this is a further cell of a larger item. It points to
            // the entry of the first cell, which holds the marks for the whole item; that is how
            // the item is taken only once in a search.
            if (item->_searchTable == table) {
                cell.id = item->_searchId;
                continue;
            }
            // The occupant's entry.
            const int here = rowStart + x;
            item->_searchTable = table;
            item->_searchId = here;
            cell.id = here;
            // Home is the entry of the item's pos, from which its neighbours are looked at. For a
            // larger item it can differ from the cell met first.
            cell.home = item->pos.x == x && item->pos.y == y ? here : SearchCellOf(item->pos);
            cell.visited = false;
            cell.any = item->anyColor;
            cell.first = -1;
        }
    }
}

// Collects the start item and every item of its colour, or wildcard, connected to it, and returns
// their number. With Pass set, the searches of one CheckMatches share what they found; without it,
// the search stands alone and ignores earlier finds. The group is left in the level manager's
// matchedSquares, or in a scratch list when there is no manager, and the next search overwrites
// it.
template <bool Pass>
int Field::SearchGroup(int id, int color, LevelManager* levelManager) {
    std::vector<Item*>& group = levelManager ? levelManager->matchedSquares : _searchScratch;
    SearchCell* table = _searchCells.data();
    SearchCell& start = table[id];
    group.assign(1, start.item);
    // The group's wildcards: in a pass only they can be in a group found earlier.
    _searchShared.clear();
    if (Pass && start.any) _searchShared.push_back(start.item);
    // Search numbers only grow, so marks of earlier searches never read as this one's; when the count
    // wraps around, every mark is cleared.
    if (++_searchStamp == 0) {
        for (SearchCell& cell : _searchCells) cell.looked = cell.taken = 0;
        _searchStamp = 1;
    }
    const unsigned stamp = _searchStamp;
    start.taken = stamp;
    start.visited = true;
    if (start.home >= 0) {
        // Its own cell is passed without a look, as every cell whose occupant was taken.
        if (table[start.home].id == id) table[start.home].looked = stamp;
        // Depth first, as a recursion over the four neighbours in order would go: each entry is the cell
        // whose neighbours it looks at and the next direction it has to look in. Every look at a cell after
        // the first one in a search turns away (its occupant was taken then, or refused for a reason that
        // holds for the whole search).
        const int width = _searchWidth;
        // The entry that the neighbour cell's occupant is, when it joins the group; -1 when it does not.
        auto look = [&](SearchCell& cell) -> int {
            if (cell.key != color && cell.key != Item::kAnyColor) return -1;
            if (cell.looked == stamp) return -1;
            cell.looked = stamp;
            const SearchCell& other = table[cell.id];
            if (other.taken == stamp) return -1;
            // A block another search of this pass reached belongs to a group of its own colour: had that
            // been this colour, that search would have reached this one too. (A wildcard may join groups
            // of every colour.)
            if (Pass && other.visited && !other.any) return -1;
            return cell.id;
        };
        // The cells the search came down through, each with its next direction: no search takes more
        // entries than the table has.
        if (_searchStack.size() < _searchCells.size()) _searchStack.resize(_searchCells.size());
        std::pair<int, int>* path = _searchStack.data();
        size_t depth = 0;
        int at = start.home, direction = 0;
        for (;;) {
            SearchCell* home = table + at;
            // The four looks in order, from the one the cell stopped at.
            int next = -1;
            // The direction is the next look to make: 0 left, 1 right, 2 above, 3 below, 4 none
            // left. A look that fails falls through to the next one. A look that succeeds stores
            // the direction after it, so the search resumes there on its return instead of
            // repeating the look.
            switch (direction) {
            case 0:
                if ((next = look(home[-1])) >= 0) {
                    direction = 1;
                    break;
                }
                [[fallthrough]];
            case 1:
                if ((next = look(home[1])) >= 0) {
                    direction = 2;
                    break;
                }
                [[fallthrough]];
            case 2:
                if ((next = look(home[-width])) >= 0) {
                    direction = 3;
                    break;
                }
                [[fallthrough]];
            case 3:
                next = look(home[width]);
                direction = 4;
                break;
            default: break;
            }
            if (next < 0) {
                // Nothing more to reach from this cell: go back to the one it was reached from, or
                // end when that was the start.
                if (depth == 0) break;
                --depth;
                at = path[depth].first;
                direction = path[depth].second;
                continue;
            }
            SearchCell& reached = table[next];
            reached.taken = stamp;
            reached.visited = true;
            // Points members of this colour to the start's entry, so CheckMatches need not search
            // from them again. A wildcard reached from a coloured start keeps -1 and still gets a
            // search of its own.
            if (Pass && reached.key == color) reached.first = id;
            if (Pass && reached.any) _searchShared.push_back(reached.item);
            group.push_back(reached.item);
            // A taken item off the board has no neighbours to look at.
            if (reached.home >= 0) {
                path[depth++] = {at, direction};
                at = reached.home;
                direction = 0;
            }
        }
    }
    // Only the start item gets its count here. In a pass, members of its colour are given theirs
    // by CheckMatches; after a single search they keep the values they had.
    Item* item = start.item;
    item->localMatches = static_cast<int>(group.size());
    item->bonusNum = Item::BonusFor(levelManager ? levelManager->bonusMatch.Get() : nullptr, item->localMatches);
    if (Pass) {
        // The others of this colour found the same group; the scan hands them the result in their turn
        // (and this item too, when the scan meets another cell of a larger item).
        start.first = id;
        start.size = item->localMatches;
        start.bonus = item->bonusNum;
    }
    item->latestMoveCounterMatch = levelManager ? levelManager->moveAfterCounter : 0;
    item->RaiseMatch(item->bonusNum);
    return item->localMatches;
}

int Field::SearchFrom(Item* item) {
    PrepareSearch();
    // An item's entry number counts only if it was written in the refresh just done; an older mark
    // may point to a cell it has since left.
    int id = item->_searchTable == _searchTable ? item->_searchId : -1;
    // (Another board's table may carry the same number.)
    if (id >= 0 && (static_cast<size_t>(id) >= _searchCells.size() || _searchCells[static_cast<size_t>(id)].item != item)) id = -1;
    if (id < 0) {
        // Not on the board: the spare entry stands for it.
        id = static_cast<int>(_searchCells.size()) - 1;
        // Built anew on each use. It lets an item that is in no cell start a search from its pos,
        // though no neighbour's look can lead back to this entry.
        SearchCell& spare = _searchCells.back();
        spare = SearchCell{};
        spare.item = item;
        spare.id = id;
        spare.home = SearchCellOf(item->pos);
        spare.any = item->anyColor;
    }
    return SearchGroup<false>(id, item->Color(), LevelManager::Instance());
}

// Scans the board once and searches only from items whose group is not known yet. With three red
// blocks side by side, the first one searches and finds 3, and the other two copy that size and
// bonus through its entry. Groups below matchAmount are not recorded, but their items still get
// their counts and the match event.
void Field::CheckMatches(int matchAmount) {
    auto* levelManager = LevelManager::Instance();
    if (!levelManager) return;
    // The old groups go before the scan, so pointers to them must not be kept across this call.
    levelManager->ClearMatches();
    PrepareSearch();
    // Rows from the top, columns from the left: the flat index order.
    const size_t cells = std::min(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), items.size());
    size_t i = 0;
    for (int y = 0; y < size.y && i < cells; ++y) {
        const size_t row = static_cast<size_t>(1 + _searchWidth * (y + 1));
        for (int x = 0; x < size.x && i < cells; ++x, ++i) {
            const SearchCell& cell = _searchCells[row + static_cast<size_t>(x)];
            if (!cell.isItem || cell.key == kNoGroup) continue;
            if (const int first = _searchCells[static_cast<size_t>(cell.id)].first; first >= 0) {
                // Found from an earlier item of its colour in this pass: the same group, already recorded
                // or refused.
                const SearchCell& found = _searchCells[static_cast<size_t>(first)];
                Item* item = cell.item;
                item->localMatches = found.size;
                item->bonusNum = found.bonus;
                item->latestMoveCounterMatch = levelManager->moveAfterCounter;
                item->RaiseMatch(item->bonusNum);
                continue;
            }
            if (SearchGroup<true>(cell.id, static_cast<int>(cell.key), levelManager) >= matchAmount)
                levelManager->AddMatches(_searchShared);
        }
    }
}

// --- creating items --------------------------------------------------------------------------------------

void Field::FillItemsArray(Item* item, int x, int y, engine::Vector2Int itemSize, bool destroyItems) {
    for (int dx = 0; dx < itemSize.x; ++dx) {
        for (int dy = 0; dy < itemSize.y; ++dy) {
            const int cx = x + dx, cy = y + dy;
            if (!IsInsideField({cx, cy})) continue;
            auto& entry = items[static_cast<size_t>(Index(cx, cy))];
            // Whatever else held the cell is switched off, not destroyed, so it can be used again
            // from the pool.
            if (destroyItems)
                if (Item* old = entry.Get(); old && old != item) old->gameObject()->SetActive(false);
            entry = item;
        }
    }
}

void Field::DeleteItem(Item* item) {
    if (!item || !IsInsideField(item->pos)) return;
    items[static_cast<size_t>(Index(item->pos.x, item->pos.y))].Reset();
}

Field::Item* Field::CreateItem(const std::string& name, int index, engine::Vector2Int pos, bool fall, int verticalIndex) {
    if (index < 0 || static_cast<size_t>(index) >= squares.size()) return nullptr;
    Square* square = squares[static_cast<size_t>(index)].Get();
    // Tested before the pool is asked, so no object is drawn for a cell that cannot take one.
    if (!square || !square->CanMoveIn()) return nullptr;
    engine::GameObject* object = GetPooledObject(name);
    if (!object) return nullptr;
    Item* item = object->GetComponent<Item>();
    if (!item) {
        engine::Console::LogError("Field: the pool object " + name + " is not an item.");
        // Already taken from the pool, so it is switched off again before giving up.
        object->SetActive(false);
        return nullptr;
    }
    // Index and pos have to be set before the steps below: the world position is worked out from
    // the item's pos and size.
    item->index = index;
    item->pos = pos;
    FillItemsArray(item, pos.x, pos.y, item->size, true);
    engine::Vector3 at = GetItemWorldPosition(item);
    object->transform()->SetPosition(at);
    item->SetLayer(20 - pos.y, item->CurrentSortingLayerName());
    if (fall) {
        // New blocks start above the board, one square apart, and fall into place.
        float y = (worldRect.y + worldRect.height) * 1.08f + sqSize.y * static_cast<float>(verticalIndex);
        // Only the object is moved up; the item already holds its target cell in items, so the
        // next refill does not fill it again. With squares of height 1, vertical indexes 0, 1 and
        // 2 start at 0, 1 and 2 above the same line and do not overlap.
        object->transform()->SetPosition({at.x, y, at.z});
        item->MoveTo();
    }
    return item;
}

Field::OverlapItem* Field::CreateOverlapItem(Item* item, const std::string& templateName) {
    if (!item) return nullptr;
    engine::GameObject* object = GetPooledObject(templateName);
    if (!object) return nullptr;
    auto* overlay = object->GetComponent<OverlapItem>();
    if (!overlay) {
        engine::Console::LogError("Field: the pool object " + templateName + " is not an overlay.");
        object->SetActive(false);
        return nullptr;
    }
    const size_t i = static_cast<size_t>(item->index);
    // Entered both in the table and on the square, and FreeCell clears both. A negative index
    // becomes a huge number in the cast above, so this one test refuses it too.
    if (i < overlapItems.size()) overlapItems[i] = overlay;
    if (Square* square = GetSquare(item->pos)) square->overlapItem = overlay;
    // The overlay decides on taps while it lies here; its DestroyObstacle makes the item touchable
    // again.
    item->touchable = overlay->canBeTouch;
    overlay->index = item->index;
    overlay->pos = item->pos;
    object->transform()->SetPosition(item->transform()->position());
    // The added 100 lifts an overlay over the plain items: in row 5 the item has layer 15 and its
    // overlay 115.
    overlay->SetLayer(20 - item->pos.y + 100, overlay->CurrentSortingLayerName());
    return overlay;
}

std::vector<Field::Item*> Field::GenItems(bool fall) {
    std::vector<Item*> created;
    auto* levelManager = LevelManager::Instance();
    for (int x = 0; x < size.x; ++x) {
        if (IsColumnBlocked(x)) continue;
        const int bottom = GetBottomEmptySquare(x);
        if (bottom < 0) continue;
        int verticalIndex = 0;
        // Goes from the bottom up, so the block for the lowest empty cell starts lowest. With rows
        // 0 to 2 empty, row 2 gets vertical index 0 and row 0 gets 2. Cells that could not be
        // filled do not use up an index, so no gap is left in the falling column.
        for (int row = bottom; row >= 0; --row) {
            if (GetItem(x, row)) continue;
            Item* item = CreateItem(kItemName, Index(x, row), {x, row}, fall, verticalIndex);
            if (!item) continue;
            ++verticalIndex;
            // In play a new block avoids the colours crowding the block below it.
            if (levelManager && levelManager->GameState() == Scripts::GameState::Playing && GetItem(x, row + 1) &&
                !item->colorComponent.empty())
                item->colorComponent[0]->RandomizeColor(GetExceptColors(item));
            created.push_back(item);
        }
    }
    return created;
}

void Field::PrepareFallItems() {
    for (int x = 0; x < size.x; ++x) {
        if (IsColumnBlocked(x)) continue;
        // From the bottom up, so a lower block is asked before the one resting on it.
        for (int row = size.y - 1; row >= 0; --row) {
            Item* item = GetItem(x, row);
            // A larger item is handled only at the cell of its pos, not once for every cell it
            // covers.
            if (!item || item->pos.x != x || item->pos.y != row) continue;
            if (item->fixedPosition || item->IsOverlapFixed()) continue;
            // Something is still falling in this column, so the blocks above it wait for a later
            // round.
            if (item->falling) break;
            item->CheckBelow(x, row);
        }
    }
}

void Field::FallItems() {
    // Remembers the items already sent, so that a larger one found in several cells is moved once.
    std::vector<Item*> seen;
    for (const auto& entry : items) {
        Item* item = entry.Get();
        if (!item || !item->falling || std::find(seen.begin(), seen.end(), item) != seen.end()) continue;
        seen.push_back(item);
        item->MoveTo();
    }
}

// --- loops -----------------------------------------------------------------------------------------------

engine::Routine Field::RefillLoop() {
    while (true) {
        co_yield engine::WaitForSeconds(0.1f);
        while (LevelManager::Instance() && LevelManager::Instance()->bonusAppearAnimate) co_yield nullptr;
        // Falling comes before filling: cells that blocks leave in this step can then be refilled
        // in the same round.
        PrepareFallItems();
        GenItems(true);
    }
}

engine::Routine Field::BreakUpGroups(int maxMatches) {
    // The number of passes is limited because the new colours are random and can form new groups
    // that are again too large.
    for (int pass = 0; pass < kMaxBreakUpPasses; ++pass) {
        co_yield engine::WaitForFixedUpdate();
        auto* levelManager = LevelManager::Instance();
        // Also checked after each wait, since the state may have changed meanwhile.
        if (_reachedPlaying || !levelManager || levelManager->GameState() == Scripts::GameState::CameraAnimation)
            co_return;
        bool recoloured = false;
        for (Matches* group : levelManager->matches) {
            int live = 0;
            for (const auto& entry : group->items)
                if (entry && entry->gameObject()->activeInHierarchy()) ++live;
            // With a limit of 4, a group of 5 active items is recoloured and one of 4 is left
            // alone. Items switched off since the group was recorded are not counted.
            if (live <= maxMatches) continue;
            for (const auto& entry : group->items) {
                Item* item = entry.Get();
                if (!item || item->premadeFromEditor || item->colorComponent.empty()) continue;
                item->colorComponent[0]->RandomizeColor(GetExceptColors(item));
                recoloured = true;
            }
        }
        if (!recoloured) co_return; // nothing left to break (or only editor blocks)
        // Rebuilds the list for the next pass. It must stay outside the loop over the groups,
        // because it clears the list being walked.
        CheckMatches(2);
    }
}

engine::Routine Field::CheckNoMatch() {
    while (true) {
        if (!NoMatchCondition()) {
            co_yield engine::WaitForSeconds(0.5f);
            continue;
        }
        // Counts the checks that found no move: the fifth in a row, with 0.1 seconds after each of
        // the first four, settles it. This keeps a short moment between two states of the board
        // from ending the play.
        int counter = 0;
        co_yield engine::WaitForSeconds(0.1f);
        bool held = false;
        while (true) {
            engine::WaitWhile itemsFalling([this] { return !ItemsDoneFalling(); });
            co_yield itemsFalling;
            engine::WaitWhile targetsFlying([] { return engine::GameObject::FindWithTag("AnimatedTarget") != nullptr; });
            co_yield targetsFlying;
            // Asked again after both waits, as landing blocks may have formed a group. If so, the
            // outer loop starts over with the count at 0.
            if (!NoMatchCondition()) break;
            if (++counter < 5) {
                co_yield engine::WaitForSeconds(0.1f);
                continue;
            }
            held = true;
            break;
        }
        if (!held) continue;
        if (auto* levelManager = LevelManager::Instance())
            levelManager->SetGameState(IsUnplayable() ? Scripts::GameState::GameOver : Scripts::GameState::Regen);
        co_yield engine::WaitForSeconds(0.5f);
    }
}

// Can be called repeatedly: switching on while the loop runs does not start a second one, and
// switching off without a loop only sets the flag.
void Field::SetAI(bool on) {
    ai = on;
    if (on) {
        if (!_aiLoop || !_aiLoop.IsRunning()) _aiLoop = StartCoroutine(AIPlay());
    } else if (_aiLoop) {
        if (_aiLoop.IsRunning()) StopCoroutine(_aiLoop);
        _aiLoop = {};
    }
}

engine::Routine Field::AIPlay() {
    while (true) {
        co_yield engine::WaitForSeconds(0.5f);
        auto* levelManager = LevelManager::Instance();
        if (!levelManager) continue;
        const Scripts::GameState state = levelManager->GameState();
        // Restarts a level that is about to be failed or won, so the automatic play goes on
        // without a player.
        if (state == Scripts::GameState::Prefailed || state == Scripts::GameState::PreWin) {
            levelManager->RestartLevel();
            continue;
        }
        std::vector<Item*> bonuses;
        for (const auto& entry : items)
            if (Item* item = entry.Get(); item && item->bonus &&
                                          std::find(bonuses.begin(), bonuses.end(), item) == bonuses.end())
                bonuses.push_back(item);
        // Bonus items come first: if there is any, one of them is used and the groups are left for
        // a later round. Larger ones were listed once, so each has the same chance.
        if (!bonuses.empty()) {
            Utils::LinqUtils::NextRandom(bonuses)->ActivateItem();
            continue;
        }
        if (levelManager->matches.empty() || state != Scripts::GameState::Playing) continue;
        // Sorts a copy, so the level manager's own order stays. Groups of 3, 7 and 5 items become
        // 7, 5, 3, and the choice is made between the first two.
        std::vector<Matches*> largest = levelManager->matches;
        std::stable_sort(largest.begin(), largest.end(),
                         [](const Matches* a, const Matches* b) { return a->items.size() > b->items.size(); });
        if (largest.size() > 2) largest.resize(2);
        Matches* group = Utils::LinqUtils::NextRandom(largest);
        std::vector<Item*> touchable;
        for (const auto& entry : group->items)
            if (Item* item = entry.Get(); item && item->touchable) touchable.push_back(item);
        if (Item* item = Utils::LinqUtils::NextRandom(touchable)) item->ActivateItem();
    }
}

} // namespace Tessary::Scripts::LevelHandle
