// The streak window's ladder on the shipped layout over a theme of three tiers: badge places, the bar,
// the mascot and its reactions, the token jar's flights on the fixed step, and the kept-streak pop-up.
#include "sdk/Streak/Scripts/UI/ProgressionDisplay.h"

#include "engine/testing/EngineFixture.h"
#include "engine/tweening/Tweens.h"
#include "engine/ui/Canvas.h"
#include "platform/addressables/Addressables.h"
#include "platform/vectoranim/VectorAnimation.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/General/RandomHandler.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"
#include "sdk/Streak/Scripts/UI/BadgeDisplay.h"
#include "sdk/Streak/Scripts/UI/CurrentTierDisplay.h"
#include "sdk/Streak/Scripts/UI/MascotDisplay.h"
#include "sdk/Streak/Scripts/UI/ProgressionTemplates.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakRewardReceptacle.h"
#include "sdk/Streak/Scripts/UI/StreakViewsTestSupport.h"
#include "sdk/Streak/Scripts/UI/Window/KeptStreakPopupWindow.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace VantorSDK::Streak::Scripts {
namespace {

using VantorSDK::Scripts::Data::Model::Decimal;
using VantorSDK::Scripts::Data::Model::StreakConfig;
using VantorSDK::Scripts::Data::Model::StreakLevel;
using VantorSDK::Scripts::Helper::RandomHandler;
using RewardType = Data::RewardType;
using Result = Data::QuestCompleteResult;

// The tiers differ only in their heading, so the heading text tells which tier is shown while all
// of them load the same templates.
constexpr const char* kTheme = R"({
  "$type": "VantorSDK.Streak.Scripts.Data.StreakTheme",
  "tiers": [{"badgeTemplate": "streak-badge", "backgroundTemplate": "streak-mascot", "progressionHeading": "H0"},
            {"badgeTemplate": "streak-badge", "backgroundTemplate": "streak-mascot", "progressionHeading": "H1"},
            {"badgeTemplate": "streak-badge", "backgroundTemplate": "streak-mascot", "progressionHeading": "H2"},
            {"badgeTemplate": "streak-badge", "backgroundTemplate": "streak-mascot", "progressionHeading": "H3"}],
  "defaultTier": {"badgeTemplate": "streak-badge", "backgroundTemplate": "streak-mascot"},
  "questRewardStreakTokensRef": "streak-reward-streak-tokens", "questRewardStreakPointsRef": "streak-reward-streak-points",
  "questRewardVantorPointsRef": "streak-reward-vantor-points", "questRewardKeepStreak": "streak-reward-keep-streak",
  "RewardReceptacleRef": "streak-reward-streak-tokens", "DailyConsumptionItemRef": "streak-reward-streak-tokens"})";

// Numbers the levels from 0 in the order of the requirements, which the display needs to match
// badges with tiers. bonusOfTier1 changes the percentage of tier 1 and nothing else, so a test can
// make a level that compares unequal under the same tier number.
std::shared_ptr<const StreakConfig> Config(int tokens, std::vector<int> requirements = {0, 100, 250, 500},
                                           double bonusOfTier1 = 0.1) {
    auto config = std::make_shared<StreakConfig>();
    for (std::size_t i = 0; i < requirements.size(); ++i) {
        StreakLevel level;
        level.Level = static_cast<int>(i);
        level.RequiredTokens = requirements[i];
        level.RewardPercentage = Decimal::FromDouble(i == 1 ? bonusOfTier1 : 0.05 * static_cast<double>(i));
        level.TokenConsumptionRate = 1;
        config->Levels.push_back(level);
    }
    config->Tokens = tokens;
    return config;
}

// Builds the progression view under a canvas with the theme above and leaves the setup to each
// test, which picks its own tokens and requirements. Time passes only through Await and RunFor, so
// a test decides how far loads and flights have come before it checks them.
class ProgressionDisplayTest : public Testing::StreakViewsTest {
protected:
    const char* ThemeJson() const override { return kTheme; }

    void SetUp() override {
        StreakViewsTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before its objects are used.
        if (HasFatalFailure()) return;
        // Fixed seeds make the random picks repeatable. Jar and mascot have generators of their
        // own, so draws for one do not shift the results of the other.
        RandomHandler::Replace(std::string(UI::StreakRewardReceptacle::kRandomGenerator), std::make_shared<std::mt19937>(7));
        RandomHandler::Replace(std::string(UI::MascotDisplay::kReactionGenerator), std::make_shared<std::mt19937>(7));
        auto* root = engine::GameObject::CreateUI("Window");
        root->AddComponent<engine::Canvas>();
        window = root->transform();
        display = UI::Parts::Progression(window, theme);
        // A width of 400 against a top requirement of 500 gives whole numbers for the badge
        // positions.
        display->progressionBadgeContainer->SetSizeDelta({400, 120});
        jar = display->streakRewardReceptacle.Get();
    }
    void TearDown() override {
        // One test installs a scripted playback through a static call; resetting it here keeps it
        // out of the tests that follow.
        platform::vectoranim::VectorAnimation::ResetForTesting();
        StreakViewsTest::TearDown();
    }

    // Can be called again within a test to rebuild the same display with another ladder. An ASSERT
    // that fails here leaves only this helper, not the test that called it.
    void SetUpWith(std::shared_ptr<const StreakConfig> config) {
        auto setup = display->SetupAsync(std::move(config));
        ASSERT_TRUE(Await(setup));
        ASSERT_TRUE(setup.IsCompletedSuccessfully());
    }
    // A claimed reward's icon, as a quest card holds it.
    UI::QuestRewardDisplay* ClaimedIcon(RewardType type, int amount) {
        auto* object = engine::GameObject::CreateUI("Claimed Reward", window);
        auto* loader = object->AddComponent<Loader::RewardLoader>();
        loader->questRewardContainer = object->transform();
        loader->theme = theme;
        auto load = loader->SetupAsync(Data::DisplayContext::Claimed, type, amount);
        // EXPECT and not ASSERT, because a fatal assertion can be used only in a function that
        // returns void.
        EXPECT_TRUE(Await(load));
        return load.GetResult();
    }
    // Turns the time into a number of fixed frames, so the same duration gives the same number of
    // steps on each run.
    void RunFor(double seconds) {
        for (int i = 0; i < engine::testing::FramesFor(seconds); ++i) fx.Frame();
    }

    engine::Transform* window = nullptr;
    UI::ProgressionDisplay* display = nullptr;
    UI::StreakRewardReceptacle* jar = nullptr;
};

TEST_F(ProgressionDisplayTest, TheLadderPlacesBadgesByRequirementAndTheBarFollowsTheTokens) {
    SetUpWith(Config(120));
    const auto& loaders = display->BadgeLoaders();
    ASSERT_EQ(loaders.size(), 4u);
    // From 400 * requirement / 500 - 200: requirement 0 gives -200, 100 gives -120, 250 gives 0
    // and 500 gives 200.
    const std::vector<float> expected{-200, -120, 0, 200};
    for (std::size_t i = 0; i < loaders.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(loaders[i]->gameObject()->rectTransform()->anchoredPosition().x, expected[i]);
        UI::BadgeDisplay* badge = loaders[i]->GetBadgeInstance();
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->gameObject()->name(), "badge." + std::to_string(i));
        EXPECT_EQ(badge->gameObject()->activeSelf(), i != 0); // the 0-token tier has no badge
        // 120 tokens lie between the requirements 100 and 250, so tier 1 is the current one.
        EXPECT_EQ(badge->IsHighlighted(), i == 1);
    }
    // 120 of 500 tokens; the bar measures against the top tier and not against the next one.
    EXPECT_FLOAT_EQ(display->progressBar->Progress(), 0.24f);
    EXPECT_EQ(display->progressionHeaderText->text(), "H1");
    EXPECT_EQ(jar->tokenTotalText->text(), "120");
    EXPECT_THROW(display->TestTier(2), rt::InvalidOperationException); // a production build

    // 600 tokens exceed the top requirement of 500: the ratio of 1.2 is clamped to a full bar, and
    // the last tier is highlighted.
    display->UpdateProgress(Config(600));
    EXPECT_FLOAT_EQ(display->progressBar->Progress(), 1.0f);
    EXPECT_TRUE(loaders[3]->GetBadgeInstance()->IsHighlighted());
    EXPECT_FALSE(loaders[1]->GetBadgeInstance()->IsHighlighted());
    // Lets the update of the tier panel finish before the display is set up again.
    ASSERT_TRUE(Await(display->currentTierDisplay->PendingUpdate()));

    // A ladder of two tiers reuses the first two loaders and lets the others go.
    engine::Ref<Loader::BadgeLoader> third(loaders[2].Get());
    SetUpWith(Config(10, {0, 50}));
    EXPECT_EQ(display->BadgeLoaders().size(), 2u);
    // The frame lets the destruction of the surplus loaders take effect, after which the Ref to
    // the third one reads as empty.
    fx.Frame();
    EXPECT_FALSE(third);
    // Tier 1 is now the top tier, so 50 of 50 puts its badge at the right edge: 400 - 200 = 200.
    EXPECT_FLOAT_EQ(display->BadgeLoaders()[1]->gameObject()->rectTransform()->anchoredPosition().x, 200);
}

TEST_F(ProgressionDisplayTest, TheMascotIsReplacedOnlyWhenTheTierNumberChanges) {
    SetUpWith(Config(120));
    // A Ref turns empty once its object is destroyed, so it shows whether this very mascot
    // survived and not just that some mascot exists.
    engine::Ref<UI::MascotDisplay> first(display->Mascot());
    ASSERT_TRUE(first);
    EXPECT_EQ(display->MascotLevel(), 1);

    // The changed bonus makes the level compare unequal, so UpdateProgress does ask for a new
    // mascot; the matching tier number is what stops the load.
    display->UpdateProgress(Config(130, {0, 100, 250, 500}, 0.3)); // tier 1 again, another bonus
    ASSERT_TRUE(Await(display->PendingBackground()));
    fx.Frame();
    EXPECT_TRUE(first);
    EXPECT_EQ(display->Mascot(), first.Get());

    // 260 tokens pass the requirement of 250 and lead to tier 2, so the old mascot has to go.
    display->UpdateProgress(Config(260));
    ASSERT_TRUE(Await(display->PendingBackground()));
    fx.Frame();
    EXPECT_FALSE(first);
    ASSERT_NE(display->Mascot(), nullptr);
    EXPECT_EQ(display->MascotLevel(), 2);
    // One child means that neither the old mascot nor a placeholder was left beside the new one.
    EXPECT_EQ(display->mascotContainer->childCount(), 1);
}

TEST_F(ProgressionDisplayTest, AReactionPlaysOneOfItsTypesAndReturnsToTheClipThatPlayed) {
    // The scripted playback lets the test decide when a clip reaches its cycle point, the moment
    // at which the mascot may change clips. It is installed before the setup so that the mascot's
    // first clip already runs on it.
    auto playback = std::make_shared<platform::vectoranim::ScriptedPlayback>();
    platform::vectoranim::VectorAnimation::Install(playback);
    SetUpWith(Config(120));
    UI::MascotDisplay* mascot = display->Mascot();
    ASSERT_NE(mascot, nullptr);
    auto* image = mascot->mascot.Get();
    ASSERT_EQ(image->CurrentStateName(), "Idle");

    // The template has two token reactions of one clip each; the seeded generator picks one.
    std::mt19937 replay(7);
    // Maps a 32-bit draw to two choices: the product shifted right by 32 is 0 for draws below 2^31
    // and 1 from there on. The copy has the same seed as the fixture's generator, so this predicts
    // the pick only as long as nothing has drawn from that generator before.
    const std::string expected = (static_cast<std::uint64_t>(replay()) * 2 >> 32) == 0 ? "Cheer" : "Jump";
    mascot->QueueReactionTo(RewardType::StreakTokens);
    fx.Frame();
    EXPECT_EQ(image->CurrentStateName(), "Idle"); // waits for the idle clip's cycle point
    playback->ReachCyclePoint(image);
    fx.Frame();
    fx.Frame();
    EXPECT_EQ(image->CurrentStateName(), expected);
    // The reaction has a single clip, so its first cycle point ends it and the idle clip comes
    // back.
    playback->ReachCyclePoint(image);
    fx.Frame();
    fx.Frame();
    EXPECT_EQ(image->CurrentStateName(), "Idle");
    EXPECT_TRUE(image->IsPlaying()); // the idle clip loops: it goes on
    EXPECT_FALSE(mascot->IsReacting());

    // A one-shot clip is stopped once the reactions are over; a type without reactions only warns.
    image->Play(std::make_shared<const platform::vectoranim::VectorClip>(platform::vectoranim::VectorClip{"Wave", 1, false}));
    mascot->QueueReactionTo(RewardType::KeepStreak); // two clips
    // Three cycle points are needed: one to end the Wave clip and one for each of the two reaction
    // clips.
    for (int i = 0; i < 3; ++i) {
        playback->ReachCyclePoint(image);
        fx.Frame();
        fx.Frame();
    }
    // Wave does not loop, so there is nothing to go back to and no clip is left playing.
    EXPECT_EQ(image->CurrentStateName(), std::nullopt);
    mascot->QueueReactionTo(RewardType::PlayerPoints);
    EXPECT_EQ(Logged("No mascot reaction defined for reward type PlayerPoints"), 1);
    EXPECT_EQ(mascot->PendingReactions(), 0u);
}

// Runs without a scripted playback, so the cycle points here come from time passing in the frames.
TEST_F(ProgressionDisplayTest, TheDevicesVectorPlaybackReachesACyclePointEveryClipLength) {
    using platform::vectoranim::VectorClip;
    auto* image = engine::GameObject::CreateUI("Image")->AddComponent<platform::vectoranim::VectorImage>();
    // Both clips last half a second and differ only in whether they loop, so any difference in the
    // counts below comes from looping.
    image->clips = {std::make_shared<const VectorClip>(VectorClip{"Loop", 0.5f, true}),
                    std::make_shared<const VectorClip>(VectorClip{"Once", 0.5f, false})};
    int cycles = 0;
    image->onCycle += rt::Delegate<>([&] { ++cycles; });
    EXPECT_EQ(image->CurrentStateName(), std::nullopt);
    ASSERT_TRUE(image->Play("Loop"));
    // Two cycles of 0.5 s end at 1.0 s; the extra 0.01 s carries the run past the second cycle
    // point.
    RunFor(1.01);
    EXPECT_EQ(cycles, 2);
    EXPECT_TRUE(image->IsPlaying());
    ASSERT_TRUE(image->Play("Once"));
    RunFor(1.01);
    EXPECT_EQ(cycles, 3); // a one-shot clip ends at its cycle point and holds its last frame
    EXPECT_FALSE(image->IsPlaying());
    EXPECT_EQ(image->CurrentStateName(), "Once");
    // A name that is not among the clips is refused and leaves the current clip as it was.
    EXPECT_FALSE(image->Play("Missing"));
    EXPECT_EQ(image->CurrentStateName(), "Once");
    image->Stop();
    EXPECT_EQ(image->CurrentStateName(), std::nullopt);
}

TEST_F(ProgressionDisplayTest, RewardsSplitIntoAtMostTheFlyerCountAndSumToTheAmount) {
    struct Case {
        int amount;
        std::size_t copies;
    };
    // There is one copy per unit up to the flyer count of 100, so 50 gives 50 copies and 1300
    // gives 100. An amount of 0 still gives one copy worth 1, which is why the sum is compared
    // with at least 1.
    for (const Case& c : {Case{50, 50}, Case{1300, 100}, Case{1, 1}, Case{0, 1}, Case{100, 100}}) {
        SCOPED_TRACE(c.amount);
        const auto amounts = jar->ComputeNumRewardAmountEachItemRepresents(c.amount);
        EXPECT_EQ(amounts.size(), c.copies);
        EXPECT_EQ(std::accumulate(amounts.begin(), amounts.end(), 0), std::max(1, c.amount));
        for (int a : amounts) EXPECT_GE(a, 1);
    }
    // Past the flyer count the rest goes in chunks to copies the seeded generator picks: one seed, one split.
    RandomHandler::Replace(std::string(UI::StreakRewardReceptacle::kRandomGenerator), std::make_shared<std::mt19937>(3));
    const auto first = jar->ComputeNumRewardAmountEachItemRepresents(1300);
    RandomHandler::Replace(std::string(UI::StreakRewardReceptacle::kRandomGenerator), std::make_shared<std::mt19937>(3));
    EXPECT_EQ(jar->ComputeNumRewardAmountEachItemRepresents(1300), first);
    // 1300 units on 100 copies cannot all be ones, so some copy must hold more.
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 1);
    // The chunks go to random copies: 100 above 1000 in 50s, 900 in 5s and 100 in 1s, so with two
    // copies each holds 1 + 50a + 5b + c of them and every draw of the generator placed one chunk.
    jar->maxNumbersOfFlyersPerQuestReward = 2;
    RandomHandler::Replace(std::string(UI::StreakRewardReceptacle::kRandomGenerator), std::make_shared<std::mt19937>(3));
    // Each of the two copies starts with 1, leaving 1100 to hand out: 2 chunks of 50, 180 chunks
    // of 5 and 100 chunks of 1, since 100 + 900 + 100 = 1100.
    const auto split = jar->ComputeNumRewardAmountEachItemRepresents(1102);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0] + split[1], 1102);
    std::mt19937 replay(3);
    // Skips the 282 draws those chunks should have used. If the next value of both generators
    // agrees, the split drew exactly once per chunk; one draw more or less would put them out of
    // step.
    for (int i = 0; i < 2 + 180 + 100; ++i) replay();
    EXPECT_EQ(RandomHandler::GetRandom(std::string(UI::StreakRewardReceptacle::kRandomGenerator))->operator()(), replay());
}

TEST_F(ProgressionDisplayTest, CopiesBurstLingerByTheirIndexAndLandInTheJar) {
    SetUpWith(Config(120));
    UI::QuestRewardDisplay* icon = ClaimedIcon(RewardType::StreakTokens, 3);
    std::vector<int> collected, callbacks;
    int flashes = 0, appeared = 0;
    jar->onRewardCollected += rt::Delegate<int>([&](int pending) { collected.push_back(pending); });
    jar->onBadgeFlashed += rt::Delegate<>([&] { ++flashes; });
    jar->onRewardAppeared += rt::Delegate<>([&] { ++appeared; });
    jar->AcceptRewardIntoReceptacle(icon, Result(3, 123, false, RewardType::StreakTokens),
                                    [&](int pending) { callbacks.push_back(pending); });
    // The three copies count as one pending reward: the number follows claims, not flyers.
    EXPECT_EQ(jar->PendingRewardCount(), 1);
    const auto flights = engine::Tweens::TweensById(engine::TweenId(jar));
    ASSERT_EQ(flights.size(), 3u);
    // The three flights last 1.75, 1.80 and 1.85 s, so the copies land one after another and not
    // all at once.
    for (std::size_t i = 0; i < flights.size(); ++i) {
        SCOPED_TRACE(i);
        // burst, linger plus 0.05 s per index, flight
        EXPECT_NEAR(flights[i]->Duration(), 0.25 + 0.5 + 0.05 * static_cast<double>(i) + 1.0, 1e-4);
    }
    // Stops short of the first landing at 1.75 s: the reward has appeared, but nothing has flashed
    // yet.
    RunFor(1.6);
    EXPECT_EQ(flashes, 0);
    EXPECT_EQ(appeared, 1);
    // At 1.9 s the last copy, due at 1.85 s, has landed as well.
    RunFor(0.3);
    EXPECT_EQ(flashes, 3);
    // Each copy flashes, but the collected event and the callback come once for the whole reward,
    // with 0 left pending.
    EXPECT_EQ(collected, std::vector<int>{0});
    EXPECT_EQ(callbacks, std::vector<int>{0});
    EXPECT_EQ(jar->PendingRewardCount(), 0);
    EXPECT_TRUE(jar->animator->GetTrigger(UI::StreakRewardReceptacle::kReceivedReward));
    EXPECT_FALSE(jar->maxTokenAnimator->GetTrigger(UI::StreakRewardReceptacle::kMaxed));

    // One token flies straight in: no burst and no linger.
    jar->AcceptRewardIntoReceptacle(icon, Result(1, 124, false, RewardType::StreakTokens), nullptr);
    auto single = engine::Tweens::TweensById(engine::TweenId(jar));
    // The three earlier flights are over, so the only tween under the jar's id is the new one.
    ASSERT_EQ(single.size(), 1u);
    EXPECT_NEAR(single[0]->Duration(), 1.0, 1e-4);
}

TEST_F(ProgressionDisplayTest, EmptyAndUnanimatedRewardsFlyNothingButSayWhy) {
    SetUpWith(Config(120));
    UI::QuestRewardDisplay* icon = ClaimedIcon(RewardType::StreakTokens, 3);
    struct Case {
        Result result;
        std::size_t flights;
        std::vector<int> callbacks;
        bool maxed;
        const char* line;
    };
    // A kept streak flies one copy although its amount is 0, and its callback list is empty
    // because no frame runs in the loop. A maxed or empty token reward has nothing to fly and
    // calls back at once with 0. Types without an animation neither fly nor call back, and only
    // log.
    const std::vector<Case> cases = {
        {Result(0, 500, false, RewardType::KeepStreak), 1, {}, false, nullptr},
        {Result(0, 500, true, RewardType::StreakTokens), 0, {0}, true, "User has max tokens!"},
        {Result(0, 500, false, RewardType::StreakTokens), 0, {0}, false, "Quest result has no reward amount"},
        {Result(5, 500, false, RewardType::PlayerPoints), 0, {}, false, "Reward 'PlayerPoints' does not have an associated reward animation"},
        {Result(5, 500, false, RewardType::Unknown), 0, {}, false, "Unknown reward type 'Unknown'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::EnumToString(c.result.Reward()));
        // Flights, trigger and log lines left by the previous case would otherwise be counted in
        // this one.
        engine::Tweens::Kill(engine::TweenId(jar));
        jar->maxTokenAnimator->ResetTrigger(UI::StreakRewardReceptacle::kMaxed);
        fx.ClearLines();
        std::vector<int> callbacks;
        jar->AcceptRewardIntoReceptacle(icon, c.result, [&](int pending) { callbacks.push_back(pending); });
        EXPECT_EQ(engine::Tweens::TweensById(engine::TweenId(jar)).size(), c.flights);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(jar->maxTokenAnimator->GetTrigger(UI::StreakRewardReceptacle::kMaxed), c.maxed);
        if (c.line) { EXPECT_EQ(Logged(c.line), 1); }
    }
    EXPECT_EQ(jar->PendingRewardCount(), 0); // a flight cut short is no longer in flight

    // A destination outside every canvas fails before anything changes.
    auto* loose = engine::GameObject::CreateUI("Loose Destination");
    // The new destination has no canvas above it, unlike the one from the fixture's window.
    jar->tokenRewardDestination = loose->rectTransform();
    // Caught by hand because the message matters here, and EXPECT_THROW checks only the type.
    try {
        jar->AcceptRewardIntoReceptacle(icon, Result(5, 500, false, RewardType::StreakTokens), nullptr);
        ADD_FAILURE() << "no failure";
    } catch (const rt::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "destination has no canvas");
    }
    EXPECT_EQ(jar->PendingRewardCount(), 0);
    EXPECT_TRUE(engine::Tweens::TweensById(engine::TweenId(jar)).empty());
}

// Overlaps two claims to check that the jar's total follows each arrival while the heading and the
// bar wait for the last one.
TEST_F(ProgressionDisplayTest, TwoClaimsInARowRefreshTheLadderOnceAfterTheLastCopy) {
    SetUpWith(Config(120));
    UI::QuestRewardDisplay* icon = ClaimedIcon(RewardType::StreakTokens, 2);
    display->CollectReward(icon, Result(2, 122, false, RewardType::StreakTokens));
    RunFor(0.5);
    // Claimed at 0.5 s. Its third copy takes 1.85 s and lands at 2.35 s, while the two copies of
    // the first claim are down by 1.80 s. The check at 2.0 s therefore falls between the two
    // arrivals.
    display->CollectReward(icon, Result(3, 250, false, RewardType::StreakTokens));
    EXPECT_EQ(jar->PendingRewardCount(), 2);
    RunFor(1.5); // the first reward has landed, the second is still flying
    EXPECT_EQ(jar->PendingRewardCount(), 1);
    // Only the first total has reached the jar. The bar and heading below still show 120 tokens,
    // although the display has already stored 250.
    EXPECT_EQ(jar->tokenTotalText->text(), "122");
    EXPECT_FLOAT_EQ(display->progressBar->Progress(), 0.24f);
    EXPECT_EQ(display->progressionHeaderText->text(), "H1");
    RunFor(0.6);
    EXPECT_EQ(jar->PendingRewardCount(), 0);
    EXPECT_EQ(jar->tokenTotalText->text(), "250");
    // The single refresh uses the stored total: 250 of 500 is half the bar and exactly meets the
    // requirement of tier 2.
    EXPECT_FLOAT_EQ(display->progressBar->Progress(), 0.5f);
    EXPECT_EQ(display->progressionHeaderText->text(), "H2");
    EXPECT_EQ(display->ShownConfig()->Tokens, 250);
}

TEST_F(ProgressionDisplayTest, AMaxedKeptStreakPlaysMaxedWhenItsPopupFadesOut) {
    // The spawner looks for a streak window in the hierarchy above the jar, and the fixture's
    // window object does not have that component by itself.
    window->gameObject()->AddComponent<UI::StreakWindow>();
    auto* spawner = jar->gameObject()->GetComponent<UI::KeptStreakWindowSpawner>();
    ASSERT_NE(spawner, nullptr);
    // Without a result to show, the spawner returns null and logs why.
    EXPECT_EQ(spawner->Spawn(jar), nullptr);
    EXPECT_EQ(Logged("No quest result for keep streak set; will not spawn"), 1);

    spawner->SetRewardContext(Result(1, 500, true, RewardType::KeepStreak));
    engine::Ref<UI::KeptStreakPopupWindow> popup(spawner->Spawn(jar));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->transform()->parent(), window);
    // Spawning the pop-up must not set the trigger yet; it is set when the pop-up has faded out.
    EXPECT_FALSE(jar->maxTokenAnimator->GetTrigger(UI::StreakRewardReceptacle::kMaxed));
    RunFor(1.6); // the pop-up's clip dissolves it and ends its fade-out
    EXPECT_FALSE(popup);
    EXPECT_TRUE(jar->maxTokenAnimator->GetTrigger(UI::StreakRewardReceptacle::kMaxed));

    // A jar outside any streak window gets no pop-up.
    auto* other = engine::GameObject::CreateUI("Other Jar")->AddComponent<UI::StreakRewardReceptacle>();
    // The result set above still applies, so the missing streak window is the reason for the
    // refusal, as the log line confirms.
    EXPECT_EQ(spawner->Spawn(other), nullptr);
    EXPECT_EQ(Logged("didn't find streak window in hierarchy!"), 1);
}

} // namespace
} // namespace VantorSDK::Streak::Scripts
