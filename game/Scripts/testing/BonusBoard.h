#pragma once
// The puzzle's test board for the bonus items: a popup manager whose activity blocker the bonuses switch,
// the level drawn as rows, and what of the first board is left.
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "engine/testing/EngineFixture.h"

namespace Tessary::Testing {

// Frames of the engine's 60-a-second clock in the given time.
using engine::testing::FramesFor;

class BonusBoard : public BoardFixture {
public:
    int callbacks = 0;
    std::map<std::pair<int, int>, engine::Ref<Item>> originals;
    std::vector<std::string> drawn;
    engine::GameObject* blocker = nullptr;
    // With RecordDestructions: how often each item finished its destruction, and their summed score.
    std::map<const Item*, int> finished;
    int destroyedScore = 0;

    std::function<void()> Callback() {
        return [this] { ++callbacks; };
    }
    // Boots with a popup manager whose activity blocker the bonuses switch, loads the rows and notes
    // which item stands where. With frozen the refill holds, so the board shows what was cleared.
    void Start(const std::vector<std::string>& rows, bool frozen = true, const BoardOptions& options = {}) {
        sceneExtras = [this] {
            auto* popups = engine::GameObject::Create("Popups")->AddComponent<Scripts::GameGUI::PopupManager>();
            blocker = engine::GameObject::Create("Blocker");
            blocker->SetActive(false);
            popups->activityBlocker = blocker;
        };
        Boot(options);
        Load(rows);
        drawn = rows;
        levelManager->gameState = GameState::Playing;
        levelManager->bonusAppearAnimate = frozen;
        for (int y = 0; y < field->size.y; ++y)
            for (int x = 0; x < field->size.x; ++x) originals[{x, y}] = engine::Ref<Item>(At(x, y));
    }
    template <class T>
    T* Bonus(int x, int y) {
        auto* bonus = dynamic_cast<T*>(At(x, y));
        EXPECT_NE(bonus, nullptr) << "no such bonus at " << x << ", " << y;
        return bonus;
    }
    // Sets off the bonus at the cell as a tap does, reporting to callbacks; null (and a failure) where no
    // bonus stands.
    Scripts::Items::BonusItem* FireAt(engine::Vector2Int cell) {
        auto* bonus = Bonus<Scripts::Items::BonusItem>(cell.x, cell.y);
        if (bonus) bonus->ActivateBonus(true, Callback());
        return bonus;
    }
    // Counts every finished destruction in finished and destroyedScore.
    void RecordDestructions() {
        LevelManager::OnDestroySprite += rt::Delegate<engine::Sprite*, engine::Vector3, Item*, std::function<void(bool)>>(
            [this](engine::Sprite*, engine::Vector3, Item* item, std::function<void(bool)>) {
                ++finished[item];
                destroyedScore += item->score;
            },
            "test");
    }
    // The level manager's move on the tapped item, run until the move has finished (false if it has not
    // within the given time), then a second more and until nothing falls.
    bool PlayMove(Item* tapped, double seconds) {
        levelManager->ActivateItem(tapped);
        if (!fx.RunUntil([this] { return levelManager->moveAfterCounter == 1; }, FramesFor(seconds))) return false;
        fx.Frames(FramesFor(1));
        Settle();
        return true;
    }
    // The drawn board with '.' where the item first placed there has gone.
    std::vector<std::string> Left() const {
        std::vector<std::string> rows = drawn;
        for (const auto& [cell, item] : originals) {
            const bool stays = item && item->gameObject()->activeInHierarchy() && At(cell.first, cell.second) == item.Get();
            if (!stays) rows[static_cast<size_t>(cell.second)][static_cast<size_t>(cell.first)] = '.';
        }
        return rows;
    }
    // Frames until the callback count reaches n (at most the given seconds).
    bool RunUntilCalledBack(int n = 1, double seconds = 10) {
        return fx.RunUntil([this, n] { return callbacks >= n; }, FramesFor(seconds));
    }
};

} // namespace Tessary::Testing
