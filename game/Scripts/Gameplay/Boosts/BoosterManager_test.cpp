// The lose-streak booster gift: when the third loss in a row gives a booster, and when the streak grows.
#include "game/Scripts/Gameplay/Boosts/BoosterManager.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace Tessary::Testing {
namespace {

using Scripts::BoostType;
using Scripts::Boosts::BoostButton;
using Scripts::Boosts::BoosterManager;
using engine::LogType;
using engine::PlayerPrefs;

// Builds a scene with open buttons, one locked button and a lose screen that carries the manager.
// The pointers belong to the scene of the latest Boot, so they must not be used after a shutdown.
class LoseStreakTest : public ::testing::Test {
protected:
    engine::testing::EngineFixture fx;
    std::vector<BoostButton*> open;
    BoostButton* locked = nullptr;
    engine::GameObject* loseScreen = nullptr;
    engine::GameObject* rewardPopup = nullptr;
    engine::Image* icon = nullptr;

    static BoostButton* Button(const char* name, BoostType type, int count, bool isLocked) {
        auto* object = engine::GameObject::CreateUI(name);
        object->SetTag("Booster");
        // A button reads its stored count when enabled.
        PlayerPrefs::SetInt(rt::EnumToString(type), count);
        auto* button = object->AddComponent<BoostButton>();
        button->boostType = type;
        button->count = count;
        button->icon = object->AddComponent<engine::Image>();
        engine::GameObject::Create("lock", object->transform())->SetActive(isLocked);
        return button;
    }
    // The streak is stored after the engine is created and before the scene is built, so the first
    // loss already sees it. Types repeat after three open buttons, and buttons of one type would
    // share a stored count, so keep openCounts to three at most.
    void Boot(int streak, std::vector<int> openCounts, int lockedCount) {
        fx.Create();
        PlayerPrefs::SetInt("LoseStreak", streak);
        fx.Boot([&](engine::Scene) {
            const BoostType types[] = {BoostType::Rocket, BoostType::Bomb, BoostType::Pinwheel};
            for (size_t i = 0; i < openCounts.size(); ++i) open.push_back(Button("booster", types[i % 3], openCounts[i], false));
            locked = Button("locked booster", BoostType::Hammer, lockedCount, true);
            loseScreen = engine::GameObject::CreateUI("MenuFailed");
            // The screen is switched off before the manager is added. Otherwise the manager would
            // be enabled during Boot and record a loss that no test asked for.
            loseScreen->SetActive(false);
            auto* manager = loseScreen->AddComponent<BoosterManager>();
            rewardPopup = engine::GameObject::CreateUI("BoosterReward");
            rewardPopup->SetActive(false);
            icon = engine::GameObject::CreateUI("Icon", rewardPopup->transform())->AddComponent<engine::Image>();
            manager->boosterRewardPopup = rewardPopup;
            manager->boosterIcon = icon;
        });
        fx.Frame();
    }
    // One loss is one enable. Switching the screen off again lets the next call enable it once
    // more.
    void Lose() {
        loseScreen->SetActive(true);
        loseScreen->SetActive(false);
    }
    // Sums the open buttons only; the locked one is checked separately through its own count.
    int Held() const {
        return std::accumulate(open.begin(), open.end(), 0, [](int sum, const BoostButton* b) { return sum + b->count; });
    }
};

TEST_F(LoseStreakTest, TheThirdLossInARowGivesABoosterUnlessThePlayerHoldsFour) {
    struct Case {
        const char* name;
        int streak;
        std::vector<int> openCounts;
        int lockedCount;
        int streakAfter;
        bool gift;
    };
    // The streak column holds the losses before this one. In the fourth row 2 reaches the limit of
    // maxLoseStreak - 1, but 2 + 2 = 4 boosters meet maxBonusReceived, so the streak becomes 3.
    // With 3 + 0 held the gift is given and the streak returns to 0.
    const Case cases[] = {
        {"first loss, 2 held", 0, {1, 1}, 0, 1, false},
        {"second loss, 2 held", 1, {1, 1}, 0, 2, false},
        {"third loss, 2 held: gift and reset", 2, {1, 1}, 0, 0, true},
        {"third loss, 4 held: the streak grows", 2, {2, 2}, 0, 3, false},
        {"third loss, 3 held: gift", 2, {3, 0}, 0, 0, true},
        {"a longer streak, 5 held", 6, {4, 1}, 0, 7, false},
        {"a longer streak, 0 held: gift", 6, {0, 0, 0}, 0, 0, true},
        {"a locked button's boosters do not count", 2, {1, 1}, 9, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new engine and an empty log, since a reset line left by an earlier gift
        // would satisfy HasLine. The list is emptied because its buttons belonged to the scene
        // just shut down.
        fx.Shutdown();
        fx.ClearLines();
        open.clear();
        Boot(c.streak, c.openCounts, c.lockedCount);
        const int before = Held();
        Lose();
        EXPECT_EQ(PlayerPrefs::GetInt("LoseStreak", -1), c.streakAfter);
        EXPECT_EQ(Held(), before + (c.gift ? 1 : 0));
        EXPECT_EQ(locked->count, c.lockedCount);
        EXPECT_EQ(rewardPopup->activeSelf(), c.gift);
        EXPECT_EQ(fx.HasLine(LogType::Log, "BoostManager: Resetting lose streak, award given"), c.gift);
        // The total is taken before the award and not raised by it, so it equals the count held
        // before the loss even when a gift was given.
        EXPECT_EQ(BoosterManager::instance()->totalBonusCount, before);
    }
}

// The stored streak runs 0, 1, 2, then 0 with the gift, and the fourth loss starts a new run at 1.
TEST_F(LoseStreakTest, ThreeLossesInARowFromAFreshStartGiveOneBoosterOnTheThird) {
    Boot(0, {1, 1}, 0);
    Lose();
    Lose();
    EXPECT_EQ(Held(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LoseStreak", -1), 2);
    Lose();
    EXPECT_EQ(Held(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("LoseStreak", -1), 0);
    Lose();
    EXPECT_EQ(PlayerPrefs::GetInt("LoseStreak", -1), 1);
}

TEST_F(LoseStreakTest, WithNoOpenButtonNothingIsGivenAndTheStreakWaits) {
    // A stored 2 with nothing held reaches the award branch, but the empty button list stops it
    // before the reset, so 2 stays and does not become 3. The locked button's booster is neither
    // counted nor changed.
    Boot(2, {}, 1);
    Lose();
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "BoostManager: no open booster button to award"));
    EXPECT_EQ(PlayerPrefs::GetInt("LoseStreak", -1), 2);
    EXPECT_EQ(locked->count, 1);
    EXPECT_FALSE(rewardPopup->activeSelf());
}

} // namespace
} // namespace Tessary::Testing
