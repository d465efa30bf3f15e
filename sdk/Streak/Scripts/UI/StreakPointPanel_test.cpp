// The streak-point panel on the shipped templates: the dashboard's panel following the reward
// configurations, and the in-game count of a won level's streak points with its hovering coin (its
// handlers called as the level-reward events would, so the points display runs none of its own).
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"

#include "SharedSDK/Scripts/Framework/Command.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/QuestConfig.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Game/PointsAnimation.h"
#include "sdk/Streak/Scripts/UI/HoveringCoin.h"
#include "sdk/Streak/Scripts/UI/StreakPointAnimation.h"
#include "sdk/Streak/Scripts/UI/StreakViewsTestSupport.h"
#include "sdk/Streak/Scripts/UI/Window/StreakViewTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VantorSDK::Streak::Scripts::UI {
namespace {

using VantorSDK::Scripts::Data::Model::IndividualQuestConfig;
using VantorSDK::Scripts::Data::Model::LevelCompletedResult;
using VantorSDK::Scripts::Data::Model::QuestConfig;
using VantorSDK::Scripts::Data::Model::StreakConfig;
using VantorSDK::Scripts::Data::Model::StreakLevel;
using VantorSDK::Scripts::Data::Model::UserRewardConfig;
using VantorSDK::Scripts::Game::PointsAnimation;

// Two tiers, to match the two levels that Urc() builds. Both use the same badge template, as the
// tests here do not look at which badge is shown.
constexpr const char* kTheme = R"({
  "$type": "VantorSDK.Streak.Scripts.Data.StreakTheme",
  "tiers": [{"badgeTemplate": "streak-badge", "title": "T0"}, {"badgeTemplate": "streak-badge", "title": "T1"}],
  "defaultTier": {"badgeTemplate": "streak-badge"},
  "questRewardStreakTokensRef": "streak-reward-streak-tokens", "questRewardStreakPointsRef": "streak-reward-streak-points",
  "questRewardVantorPointsRef": "streak-reward-vantor-points", "questRewardKeepStreak": "streak-reward-keep-streak",
  "RewardReceptacleRef": "streak-reward-streak-tokens", "DailyConsumptionItemRef": "streak-reward-streak-tokens"})";

// The goal is 3, so a progress of 3 makes the quest claimable, while 0 or 1 does not. The id is
// passed a second time as the fourth argument.
std::shared_ptr<IndividualQuestConfig> Quest(const char* id, int progress) {
    return IndividualQuestConfig::Create(id, progress, 3, id, false, IndividualQuestConfig::RewardType::StreakTokens, 5,
                                         IndividualQuestConfig::QuestType::PlayAnyGame);
}

// A signed-in configuration with the streak points (withTiers false: a streak without tiers) and two
// quests, the first claimable when asked.
std::shared_ptr<const UserRewardConfig> Urc(int streakPoints, bool withTiers = true, bool claimableQuest = false) {
    auto streak = std::make_shared<StreakConfig>();
    // Without levels the streak counts as empty, and the panel then ignores the whole
    // configuration, its points and quests included.
    if (withTiers) {
        StreakLevel first;
        StreakLevel second;
        second.Level = 1;
        second.RequiredTokens = 10;
        streak->Levels = {first, second};
    }
    streak->Points = streakPoints;
    // 12 tokens are past the second tier's requirement of 10.
    streak->Tokens = 12;
    auto quests = std::make_shared<QuestConfig>();
    quests->Quests = {Quest("q1", claimableQuest ? 3 : 1), Quest("q2", 0)};
    auto urc = std::make_shared<UserRewardConfig>();
    urc->IsSignedIn = true;
    urc->StreakConfig = streak;
    urc->QuestConfig = quests;
    return urc;
}

// Offers two starting points: the dashboard's panel alone, and the in-game animation that owns a
// panel and a coin. The helpers read what a player would see, the text and whether the panel is
// showing.
class StreakPointPanelTest : public Testing::StreakViewsTest {
protected:
    const char* ThemeJson() const override { return kTheme; }

    StreakPointPanelDisplay* DashboardPanel() {
        return engine::Object::Instantiate(engine::Prefab(kStreakPointPanelTemplate))->GetComponent<StreakPointPanelDisplay>();
    }
    // The game scene's animation. Its panel is switched on here: a panel that switches on while nobody is
    // signed in (as in these tests) shows 0, which a signed-in player's never does.
    StreakPointAnimation* InGame() {
        auto* animation =
            engine::Object::Instantiate(engine::Prefab(kStreakPointAnimationTemplate))->GetComponent<StreakPointAnimation>();
        animation->streakPointPanelDisplay->gameObject()->SetActive(true);
        return animation;
    }
    // The points display's level result: the streak points before and after the level, awarded by it.
    void LevelResult(int before, int after, int awarded) {
        // Only the first call in a test creates the points display and waits for its start. A
        // later call just replaces the three fields, which is how a second level is played.
        if (!PointsAnimation::IsCreated()) {
            PointsAnimation::Instance();
            fx.Frames(2); // its start has seen that nobody is signed in
        }
        auto* points = PointsAnimation::Instance();
        auto result = std::make_shared<LevelCompletedResult>();
        result->RewardConfig = Urc(after);
        result->StreakPointsAwarded = awarded;
        points->CurrentLevelCompletedResult = result;
        points->PreviousUserRewardConfig = Urc(before);
        // The current configuration is the very object held by the level's result, while the one
        // before the level is separate. The count runs between the two.
        points->CurrentUserRewardConfig = result->RewardConfig;
    }
    static std::string Shown(StreakPointPanelDisplay* panel) { return panel->streakPointsText->text(); }
    static bool Visible(StreakPointPanelDisplay* panel) {
        // Both conditions are needed: SlideOut leaves the object active and only clears the
        // animator's flag, and a flag on an inactive object shows nothing.
        return panel->gameObject()->activeInHierarchy() && panel->panelAnimator->GetBool(StreakPointPanelDisplay::kVisible);
    }
    void RunFor(double seconds) {
        for (int i = 0; i < engine::testing::FramesFor(seconds); ++i) fx.Frame();
    }
};

TEST_F(StreakPointPanelTest, TheDashboardPanelFollowsEachConfigurationAndOpensTheWindow) {
    auto* panel = DashboardPanel();
    int opened = 0;
    // Setup refuses the null command before it stores or shows anything, so the valid Setup that
    // follows starts from an untouched panel.
    EXPECT_THROW(panel->Setup(Urc(0), nullptr), rt::ArgumentNullException);
    panel->Setup(Urc(1234, true, true), std::make_shared<SharedSDK::Scripts::Framework::Command>([&] { ++opened; }));
    // Thousands are separated by a space, so 1234 reads "1 234".
    EXPECT_EQ(Shown(panel), "1 234");
    EXPECT_TRUE(panel->shineAnimator->GetBool(StreakPointPanelDisplay::kShining));

    struct Case {
        const char* name;
        std::shared_ptr<const UserRewardConfig> urc;
        const char* shown;
        bool shining;
    };
    // Works on a copy of the configuration, so that the flag can be changed in an object otherwise
    // built like the rest.
    auto signedOut = std::make_shared<UserRewardConfig>(*Urc(5));
    signedOut->IsSignedIn = false;
    // The order of the rows matters, as each one starts from what the row before left. The streak
    // without tiers brings 99 points and no claimable quest, yet "1 600" and the shine stay.
    // Signed out and no configuration replace only the text, so the shine is still on from the
    // second row.
    for (const Case& c : {Case{"the quest claimed", Urc(1500), "1 500", false},
                          Case{"a claimable quest again", Urc(1600, true, true), "1 600", true},
                          Case{"a streak without tiers", Urc(99, false, false), "1 600", true},
                          Case{"signed out", signedOut, "???", true}, Case{"no configuration", nullptr, "???", true}}) {
        SCOPED_TRACE(c.name);
        panel->OnUserRewardConfigUpdated(c.urc);
        EXPECT_EQ(Shown(panel), c.shown);
        EXPECT_EQ(panel->shineAnimator->GetBool(StreakPointPanelDisplay::kShining), c.shining);
    }

    EXPECT_TRUE(panel->button->Click());
    EXPECT_EQ(opened, 1);
    panel->SetInteractable(false);
    // Click returns false once the button is not interactable, and the command's count stays at 1.
    EXPECT_FALSE(panel->button->Click());
    EXPECT_EQ(opened, 1);
    panel->ShowInstantly();
    EXPECT_TRUE(panel->panelAnimator->GetTrigger(StreakPointPanelDisplay::kInstantlyVisible));
    EXPECT_TRUE(Visible(panel));
}

// Follows one level from start to end by calling the handlers in their order: the panel appears
// with the old count, the coin comes out, progress moves the count, and the finish waits for the
// coin before the panel leaves.
TEST_F(StreakPointPanelTest, ALevelsStreakPointsCountUpWithTheCoinsAndThePanelLeavesOnceTheCoinSettled) {
    auto* animation = InGame();
    auto* panel = animation->streakPointPanelDisplay.Get();
    auto* coin = animation->hoveringCoin.Get();
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_FALSE(Visible(panel));
    LevelResult(1200, 1500, 300);

    animation->OnPartyPowerAnimationDone();
    EXPECT_TRUE(Visible(panel));
    // The panel first shows the points from before the level, so the count has somewhere to climb
    // from.
    EXPECT_EQ(Shown(panel), "1 200");
    animation->OnRewardAnimationStarted();
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    EXPECT_TRUE(coin->IsSpinning());

    struct Step {
        float progress;
        const char* shown;
        bool pinged;
    };
    // The count is the old points plus the progress times the 300 awarded: 1200 + 0.5 × 300 =
    // 1350. A progress of -1 leaves the count where it was and does not ping the coin, and neither
    // does 0. A progress of 3 stops at the full 1500 instead of running on to 2100.
    for (const Step& s : {Step{0.0f, "1 200", false}, Step{0.5f, "1 350", true}, Step{-1.0f, "1 350", false},
                          Step{3.0f, "1 500", true}}) {
        SCOPED_TRACE(s.progress);
        fx.Frame(); // one hit a frame
        // The scale is reset before each step, so IsScaled tells about this step's hit and not an
        // earlier one.
        coin->scalingHitEffect->ResetScale();
        animation->OnStreakPointAnimationProgress(s.progress);
        EXPECT_EQ(Shown(panel), s.shown);
        EXPECT_EQ(coin->IsScaled(), s.pinged);
    }

    animation->OnRewardAnimationFinished();
    EXPECT_EQ(Shown(panel), "1 500");
    EXPECT_TRUE(Visible(panel)); // waits for the coin
    RunFor(1.5);                 // the coin shrinks back, hides, and the panel lingers 0.5 s
    EXPECT_FALSE(coin->IsSpinning());
    EXPECT_FALSE(Visible(panel));
    // The text keeps the final count after the panel has left.
    EXPECT_EQ(Shown(panel), "1 500");

    // A level without streak points leaves the panel hidden.
    LevelResult(1500, 1500, 0);
    // With 0 points awarded the same handler that showed the panel before must now leave it alone.
    animation->OnPartyPowerAnimationDone();
    EXPECT_FALSE(Visible(panel));
}

// Takes the links away one after the other, first the configuration before the level, then the
// result itself. In both cases the last count shown has to stay.
TEST_F(StreakPointPanelTest, AMissingLinkOfThePointsChainLeavesTheCountAndSaysSoOnce) {
    auto* animation = InGame();
    auto* panel = animation->streakPointPanelDisplay.Get();
    LevelResult(1200, 1500, 300);
    // Runs while all links are still there, so the panel shows "1 200" and a later change would be
    // noticed.
    animation->OnPartyPowerAnimationDone();
    PointsAnimation::Instance()->PreviousUserRewardConfig = nullptr;
    fx.ClearLines();
    // Three progress steps meet the same missing configuration, but the line may be logged only
    // once, so that an animation calling this often does not flood the console.
    for (float p : {0.25f, 0.5f, 0.75f}) animation->OnStreakPointAnimationProgress(p);
    EXPECT_EQ(Shown(panel), "1 200");
    EXPECT_EQ(Logged("StreakPointAnimation: no reward configuration before the level"), 1);
    PointsAnimation::Instance()->CurrentLevelCompletedResult = nullptr;
    animation->OnRewardAnimationFinished();
    EXPECT_EQ(Shown(panel), "1 200");
}

// LevelResult is not called here, so this test never creates the points display. The finish then
// cannot follow the usual path, logs one line and slides the panel out without waiting for the
// coin.
TEST_F(StreakPointPanelTest, WithoutThePointsAnimationTheCoinAndPanelGoAtOnce) {
    auto* animation = InGame();
    auto* panel = animation->streakPointPanelDisplay.Get();
    panel->SlideIn();
    animation->OnRewardAnimationStarted();
    animation->OnRewardAnimationFinished();
    EXPECT_EQ(Logged("PointsAnimation not created or shutting down"), 1);
    EXPECT_FALSE(Visible(panel));
    // The panel is gone right after the call, but the coin is given one frame to stop spinning.
    fx.Frame();
    EXPECT_FALSE(animation->hoveringCoin->IsSpinning());
}

} // namespace
} // namespace VantorSDK::Streak::Scripts::UI
