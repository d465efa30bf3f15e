// The board's area operations: the cells that rows, columns, bombs, colours and combined bonuses take,
// and the pinwheel's conversion and firing sequences.
#include "engine/Console.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/Camera/CameraHandler.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/BonusItems/DoubleBonusEffect.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <algorithm>
#include <memory>

namespace Tessary::Scripts::LevelHandle {

namespace {
using Items::BonusItem;

// BombRocketRoutine loads this resource path and also prints it in its error text. One of the
// tests compares that text word for word, so a change here must be made there too.
constexpr const char* kRocketBombEffect = "DoubleBonusPrefabs/RocketBomb";

// Takes null, so the result of Ref::Get() can go straight in. An item put back into the pool is
// inactive and counts as gone, even though its pointer is still good.
bool Present(const Items::Item* item) { return item && item->gameObject()->activeInHierarchy(); }
} // namespace

// The counter and the vibrato are recorded even when there is no camera handler, so a board
// without a camera still shows that a shake was asked for.
void Field::Shake(int vibrato) {
    ++shakes;
    lastShakeVibrato = vibrato;
    if (auto* handler = Camera::CameraHandler::Instance())
        handler->Shake(kShakeDuration, engine::Vector3::one(), vibrato, static_cast<int>(kShakeRandomness));
}

// Keeps the order of the cells and lists an item only once, at its first cell. Callers rely on
// both: crossing rows and columns name their shared cells twice, and bands at the edge name cells
// such as column -1, for which no item is expected.
std::vector<Field::Item*> Field::ItemsOfCells(const std::vector<engine::Vector2Int>& cells) const {
    std::vector<Item*> result;
    for (engine::Vector2Int cell : cells)
        if (Item* item = GetItem(cell); item && std::find(result.begin(), result.end(), item) == result.end())
            result.push_back(item);
    return result;
}

// Returns the scores of the listed items that were still there on their turn. Whatever a fired
// bonus takes in addition is not in the sum, so the total shown can be lower than the points the
// player gains.
int Field::DestroyTaken(const std::vector<Item*>& taken) {
    // Destroying one item may take others with it (obstacles hit beside it): each is checked again.
    std::vector<engine::Ref<Item>> held(taken.begin(), taken.end());
    int sum = 0;
    for (const auto& ref : held) {
        Item* item = ref.Get();
        if (!Present(item) || !item->explodable) continue;
        sum += item->score;
        item->DestroyItemStart(false, 0, false, "", false);
    }
    return sum;
}

// Only shows the number. The items' points reach the score through their own destruction, which is
// why a cleared row scores without any pop.
void Field::ShowScore(int score, engine::Vector3 position) const {
    if (auto* levelManager = LevelManager::Instance()) levelManager->ShowScorePop(score, position);
}

// Shows no pop and does not shake. A null itemExcept spares nothing, because ItemsOfCells has
// already left out the nulls.
void Field::DestroyRow(int row, Item* itemExcept) {
    std::vector<engine::Vector2Int> cells;
    for (int x = 0; x < size.x; ++x) cells.push_back({x, row});
    std::vector<Item*> taken = ItemsOfCells(cells);
    std::erase(taken, itemExcept);
    DestroyTaken(taken);
}

void Field::DestroyColumn(int col, Item* itemExcept) {
    std::vector<engine::Vector2Int> cells;
    for (int y = 0; y < size.y; ++y) cells.push_back({col, y});
    std::vector<Item*> taken = ItemsOfCells(cells);
    std::erase(taken, itemExcept);
    DestroyTaken(taken);
}

// Clears the 3 by 3 square in three steps: the neighbours, then the overlays of the items that
// stay, then the item itself. Only the neighbours count for the pop: a bomb amid eight blocks of
// 100 shows 800, while the score grows by 900.
void Field::DestroyAround(Item* item) {
    if (!item) return;
    Shake(10);
    auto* levelManager = LevelManager::Instance();
    const bool cascade = levelManager && levelManager->GameState() == Scripts::GameState::PreWinAnimation;
    // Read before anything is destroyed, because the item has left its cell by the time the pop is
    // shown.
    const engine::Vector3 where = GetItemWorldPosition(item);
    std::vector<Item*> taken;
    std::vector<engine::Ref<OverlapItem>> overlays;
    for (int x = item->pos.x - 1; x <= item->pos.x + 1; ++x)
        for (int y = item->pos.y - 1; y <= item->pos.y + 1; ++y) {
            // The square may reach past the board. At corner (0, 0) only three neighbours are
            // found, which gives a pop of 300.
            Item* near = GetItem(x, y);
            if (!near) continue;
            if (near != item && near->explodable) {
                // In the cascade the bonuses around fire on their own turn.
                if (!(cascade && near->bonus) && std::find(taken.begin(), taken.end(), near) == taken.end())
                    taken.push_back(near);
            } else if (near->name() != "Toy") {
                // Reached for the centre item and for neighbours that cannot explode: they lose
                // only their cover here. An item that is its own overlay is passed over.
                if (OverlapItem* overlay = near->overlapItem(); overlay && overlay != near) overlays.emplace_back(overlay);
            }
        }
    const int sum = DestroyTaken(taken);
    // Checked again, since the destruction of the neighbours may already have removed an overlay.
    for (const auto& overlay : overlays)
        if (Present(overlay.Get())) overlay->DestroyItemFinish();
    if (Present(item)) item->DestroyItemFinish(0, false, "", false);
    ShowScore(sum, where);
}

// Takes the matchable items of the same colour first and the given item last, in a call of its
// own, so that its score still joins the sum. Four blocks of one colour, the given one included,
// show 400.
void Field::DestroyColor(Item* item) {
    if (!item) return;
    const int color = item->Color();
    const engine::Vector3 where = GetItemWorldPosition(item);
    std::vector<Item*> taken;
    for (const auto& entry : items)
        if (Item* other = entry.Get(); other && other != item && other->matchable && other->Color() == color &&
                                       std::find(taken.begin(), taken.end(), other) == taken.end())
            taken.push_back(other);
    int sum = DestroyTaken(taken);
    sum += DestroyTaken({item});
    ShowScore(sum, where);
}

// Takes two columns and two rows, the item's own and the ones before them, with the pair itself
// included. From (1, 1) on a 4 by 4 board that leaves 4 of 16 blocks and shows 1200. From (0, 0)
// the lines at -1 hold nothing, so 4 + 4 - 1 = 7 blocks go.
void Field::DestroyBombRocket(Item* item1, Item* item2, std::function<void()> callback) {
    (void)item2;
    if (!item1) return;
    Shake(25);
    const engine::Vector3 where = GetItemWorldPosition(item1);
    std::vector<engine::Vector2Int> cells;
    for (int col : {item1->pos.x - 1, item1->pos.x})
        for (int y = 0; y < size.y; ++y) cells.push_back({col, y});
    for (int row : {item1->pos.y - 1, item1->pos.y})
        for (int x = 0; x < size.x; ++x) cells.push_back({x, row});
    ShowScore(DestroyTaken(ItemsOfCells(cells)), where);
    if (callback) callback();
}

// The animated form needs both items and clears no cells itself: the effect gets the pair, the
// cell and the callback. References are passed on because either item may go while the routine
// waits.
void Field::DestroyBombRocket(Item* item1, Item* item2, std::function<void()> callback, float time) {
    if (!item1 || !item2) return;
    StartCoroutine(BombRocketRoutine(engine::Ref<Item>(item1), engine::Ref<Item>(item2), std::move(callback), time));
}

engine::Routine Field::BombRocketRoutine(engine::Ref<Item> item1, engine::Ref<Item> item2,
                                         std::function<void()> callback, float time) {
    // Position and cell are copied before the first wait, as item1 may be gone or reused
    // afterwards.
    const engine::Vector3 where = item1->transform()->position();
    const engine::Vector2Int cell = item1->pos;
    // Taps wait while the pair plays.
    if (auto* popups = GameGUI::PopupManager::Instance()) popups->SetActivityBlocker(true);
    engine::Tweens::Move(item2->transform(), where, time);
    co_yield engine::WaitForSeconds(time);
    if (item1) item1->PutBackIntoPool();
    if (item2) item2->PutBackIntoPool();
    engine::Prefab effectTemplate = engine::Resources::LoadTemplate(kRocketBombEffect);
    engine::GameObject* effect = effectTemplate ? engine::Object::Instantiate(effectTemplate) : nullptr;
    auto* receiver = effect ? effect->GetComponentInChildren<Items::DoubleBonusEffect>() : nullptr;
    if (receiver) {
        effect->transform()->SetPosition(where);
        // From here the effect holds the callback and has to call it. Pooled items still answer
        // through their references, so their bonuses can be handed over after they left the board.
        receiver->SetUp(item1 ? item1->bonus : nullptr, item2 ? item2->bonus : nullptr, std::move(callback), cell);
    } else {
        // Without the effect the pair still ends, so the move is not left waiting.
        engine::Console::LogError(std::string("Field: the effect ") + kRocketBombEffect +
                                  " does not exist or takes no pair.");
        if (effect) engine::Object::Destroy(effect);
        if (callback) callback();
    }
    // The blocker stays up for three times the given time in total: 0.3 seconds of movement are
    // followed by 0.6 more.
    co_yield engine::WaitForSeconds(2 * time);
    if (auto* popups = GameGUI::PopupManager::Instance()) popups->SetActivityBlocker(false);
}

// The pair is left on the board for the caller to remove and is not in the pop. The second column
// lies right of item1 only if item2 is neither left of it nor above it. With (2, 3) and (2, 2) it
// is column 1, row 4 falls outside, and 10 - 2 = 8 blocks give 800.
void Field::DestroyRocketRocket(Item* item1, Item* item2, std::function<void()> callback) {
    if (!item1) return;
    const engine::Vector3 where = GetItemWorldPosition(item1);
    const bool towardRight = item2 && item2->pos.y >= item1->pos.y && item2->pos.x >= item1->pos.x;
    std::vector<engine::Vector2Int> cells;
    for (int col : {item1->pos.x, towardRight ? item1->pos.x + 1 : item1->pos.x - 1})
        for (int y = 0; y < size.y; ++y) cells.push_back({col, y});
    for (int row : {item1->pos.y, item1->pos.y + 1})
        for (int x = 0; x < size.x; ++x) cells.push_back({x, row});
    std::vector<Item*> taken = ItemsOfCells(cells);
    std::erase(taken, item1);
    std::erase(taken, item2);
    ShowScore(DestroyTaken(taken), where);
    if (callback) callback();
}

void Field::DestroyBombBomb(int radius, engine::Vector2Int pos, Item* item1, Item* item2,
                            std::function<void()> callback) {
    // Marked as fired before the blast, since a destruction leaves a fired bonus alone.
    for (Item* pair : {item1, item2})
        if (pair && pair->bonus) pair->bonus->activated = true;
    Shake(25);
    std::vector<Item*> taken;
    for (Item* item : GetItemsAround(pos, radius))
        if (item != item1 && item != item2 && std::find(taken.begin(), taken.end(), item) == taken.end())
            taken.push_back(item);
    // The place comes from the cell, not from an item, because both items may be null.
    ShowScore(DestroyTaken(taken), GetWorldPosition(pos));
    if (callback) callback();
}

// Only lists the items and destroys nothing. A column outside the board is replaced by the centre
// one, and ItemsOfCells drops the repeats: with four columns, x = 3 asks for 2, 3 and 4 and gets
// columns 2 and 3.
std::vector<Field::Item*> Field::GetDoubleRocketLaunchHorizontal(engine::Vector2Int pos) const {
    std::vector<engine::Vector2Int> cells;
    for (int col : {pos.x - 1, pos.x, pos.x + 1}) {
        if (col < 0 || col >= size.x) col = pos.x;
        for (int y = 0; y < size.y; ++y) cells.push_back({col, y});
    }
    return ItemsOfCells(cells);
}

// The same folding for rows, listed from the higher index down. On the top row the order is 1, 0
// and then 0 again, which adds nothing.
std::vector<Field::Item*> Field::GetDoubleRocketLaunchVertical(engine::Vector2Int pos) const {
    std::vector<engine::Vector2Int> cells;
    for (int row : {pos.y + 1, pos.y, pos.y - 1}) {
        if (row < 0 || row >= size.y) row = pos.y;
        for (int x = 0; x < size.x; ++x) cells.push_back({x, row});
    }
    return ItemsOfCells(cells);
}

// The second bonus may be null. The blocks of the colour are then destroyed without being turned
// into anything.
void Field::DestroyPinWheel(Item* pinWheelBonus, Item* secondBonus, std::function<void()> callback) {
    if (!pinWheelBonus) return;
    StartCoroutine(PinWheelRoutine(engine::Ref<Item>(pinWheelBonus), engine::Ref<Item>(secondBonus), std::move(callback)));
}

engine::Routine Field::PinWheelRoutine(engine::Ref<Item> pinWheel, engine::Ref<Item> second,
                                       std::function<void()> callback) {
    engine::Console::Log("Destroy Pinwheel");
    const int color = pinWheel->Color();
    const engine::Vector3 where = GetItemWorldPosition(pinWheel.Get());
    const std::string templateName = second ? second->name() : std::string();
    // The blocks are gathered before any is replaced, because CreateItem writes into the same
    // table this loop reads.
    std::vector<Item*> matching;
    for (const auto& entry : items)
        if (Item* item = entry.Get(); item && item->matchable && !item->bonus && item->Color() == color &&
                                      std::find(matching.begin(), matching.end(), item) == matching.end())
            matching.push_back(item);
    auto* levelManager = LevelManager::Instance();
    std::vector<Item*> created;
    for (Item* block : matching) {
        if (!templateName.empty())
            if (Item* made = CreateItem(templateName, GetIndex(block), block->pos)) {
                created.push_back(made);
                if (levelManager && made->bonus) levelManager->destroyingBonusesList.emplace_back(made->bonus);
            }
        block->DestroyItemStart(false, 0, false, "", false);
    }
    // Held by reference over the pause, as a created bonus may be taken by something else before
    // its turn.
    std::vector<engine::Ref<Item>> held(created.begin(), created.end());
    co_yield engine::WaitForSeconds(0.2f);
    std::vector<Item*> alive;
    for (const auto& ref : held)
        if (ref) alive.push_back(ref.Get());
    ShowScore(DestroyTaken(alive), where);
    // The pair's own second bonus has fired with it: a destruction leaves a fired bonus alone, so it is
    // finished off.
    if (Present(second.Get())) {
        if (second->bonus && second->bonus->activated) second->DestroyItemFinish();
        else second->DestroyItemStart(false, 0, false, "", false);
    }
    if (callback) callback();
}

// The raw pointers become references here, because the firing is spread over half a second for
// each bonus.
void Field::PinwheelEffectFinish(std::function<void()> callback, std::vector<Item*> list2, int sc, Item* item,
                                 Item* secondBonus) {
    StartCoroutine(PinwheelFinishRoutine(std::move(callback), {list2.begin(), list2.end()}, sc, engine::Ref<Item>(item),
                                         engine::Ref<Item>(secondBonus)));
}

engine::Routine Field::PinwheelFinishRoutine(std::function<void()> callback, std::vector<engine::Ref<Item>> list,
                                             int sc, engine::Ref<Item> pinWheel, engine::Ref<Item> second) {
    engine::Console::Log("Pinwheel effect went off");
    if (Present(second.Get())) second->DestroyItemFinish();
    if (Present(pinWheel.Get())) pinWheel->DestroyItemFinish();
    // Counted through a shared cell: a bonus may report after this routine was stopped.
    auto finished = std::make_shared<int>(0);
    int fired = 0;
    for (const auto& ref : list) {
        Item* listed = ref.Get();
        // A skipped entry costs no pause, so the next bonus fires in the same step.
        if (!Present(listed) || !listed->explodable || !listed->bonus) continue;
        ++fired;
        listed->bonus->ActivateBonus(false, [finished] { ++*finished; });
        co_yield engine::WaitForSeconds(0.5f);
    }
    // Only the bonuses that fired can report: one gone meanwhile is not waited for.
    engine::WaitUntil allReported([finished, fired] { return *finished >= fired; });
    co_yield allReported;
    ShowScore(sc, transform()->position());
    if (callback) callback();
}

} // namespace Tessary::Scripts::LevelHandle
