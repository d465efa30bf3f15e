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

namespace Tessary::Testing {

class BonusBoard : public BoardFixture {
public:
    int callbacks = 0;
    std::map<std::pair<int, int>, engine::Ref<Item>> originals;
    std::vector<std::string> drawn;
    engine::GameObject* blocker = nullptr;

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
        return fx.RunUntil([this, n] { return callbacks >= n; }, static_cast<int>(seconds * 60 + 0.5));
    }
};

} // namespace Tessary::Testing
