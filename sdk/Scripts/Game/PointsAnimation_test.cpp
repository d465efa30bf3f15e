/*
 * Raises hand-built level results at the shipped reward display and checks which stages play, in
 * what order, with which texts, and when the display comes to rest. Start() has to run first,
 * because it builds the display that Points() reads. A test then raises OnLevelComplete and steps
 * frames, directly or by polling with RunUntil, so clips, coins and the count advance only as the
 * test lets them. Some effects are checked straight after the raise, before a frame has passed,
 * and others only once a polled condition holds.
 */
#include "sdk/Scripts/Game/PointsAnimation.h"

#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Game/RewardDisplayBackendTest.h"
#include "sdk/Scripts/UI/Effects/RewardAnimation.h"
#include "sdk/Scripts/UI/SoundEffectsTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace VantorSDK::Scripts;
using namespace VantorSDK::Scripts::Game;
using Data::UserDataManager;
using UI::Effects::RewardAnimation;
using Game::testing::RewardDisplayOptions;

namespace {

// Adds readers for the points panel and a recorder for the whole sequence to the backend fixture.
// Points() is null until Start() has filled display, so State(), RunChain() and RunUntilRested()
// must come after it.
class PointsAnimationTest : public Game::testing::RewardDisplayBackendTest {
protected:
    PointsAnimation* Points() const { return display.points; }
    std::string Text(engine::Ref<engine::TextLabel> label) const { return label ? label->text() : "<none>"; }
    // The tests compare this with trigger names, relying on the panel's states being named like
    // the triggers that lead to them; at rest it is "Idle".
    std::string State() const { return Points()->ownAnimator->GetCurrentAnimatorStateInfo(0).name; }
    // The copy of a template directly under a transform.
    engine::Transform* Find(engine::Transform* under, const std::string& templateName) const {
        // Looks at direct children only and returns the first match, so a copy nested deeper
        // counts as absent.
        for (int i = 0; i < under->childCount(); ++i)
            if (under->GetChild(i)->gameObject()->templateName() == templateName) return under->GetChild(i);
        return nullptr;
    }

    // Runs a level's display to its slide-out, the panels' clips firing their animation events, and
    // records what happens in order.
    std::vector<std::string> RunChain(UserDataManager::LevelCompletedResultPtr result) {
        std::vector<std::string> chain;
        // Drops a note equal to the one just before it, so an event that fires twice in a row
        // takes one entry. The same note after a different one is recorded again, so a stage that
        // really repeats still shows.
        auto note = [&chain](std::string what) {
            if (chain.empty() || chain.back() != what) chain.push_back(std::move(what));
        };
        bool hit = false;
        // The delegates are kept in named variables so that the very same ones can be removed at
        // the end.
        rt::Delegate<> released([&] { note("points released"); });
        rt::Delegate<> started([&] { note("coins start"); });
        rt::Delegate<> landed([&] { note("coins landed"); });
        rt::Delegate<> done([&] { note("panel done"); });
        // Progress of 0 is ignored and hit latches on the first positive value, so later coins add
        // no further entry.
        rt::Delegate<float> progress([&](float p) {
            if (p > 0 && !hit) note("first hit");
            hit = hit || p > 0;
        });
        // Subscribing comes before the raise; otherwise anything announced during the raise itself
        // would be lost.
        PartyPower::OnPartyPowerAnimationDone += released;
        RewardAnimation::AnimationStarted += started;
        RewardAnimation::AnimationFinished += landed;
        RewardAnimation::VantorPointAnimationProgress += progress;
        PointsAnimation::OnPointAnimationDone += done;

        // Noted before the raise so that whatever the display does synchronously is listed after
        // it.
        note("result");
        UserDataManager::OnLevelComplete->Raise(std::move(result));
        // These remember what was already seen, turning states that last many frames into single
        // entries.
        bool partyPlayed = false, panelShown = false, counting = false, slidIn = false;
        // The frame limit keeps a display that never slides out from hanging the test: the chain
        // comes back without "slide out" and the comparison fails.
        for (int frame = 0; frame < 1500; ++frame) {
            auto* party = display.party;
            if (!partyPlayed && party->PartyPowerAnimator->GetBool(PartyPower::kShowParameter)) {
                note("party power " + party->PartyPowerText->text());
                partyPlayed = true;
            }
            // counting still holds the previous pass's value here and is refreshed two lines down,
            // so the start and the end of a count are each noted on the pass where they change.
            if (Points()->PointsChanging() && !counting) note("count up to " + std::to_string(static_cast<int>(Points()->DesiredNumber())));
            if (!Points()->PointsChanging() && counting) note("count reached");
            counting = Points()->PointsChanging();
            const bool slide = Points()->TotalPointsAnim->GetBool("Slide");
            if (slide && !slidIn) note("slide in");
            // Slide is also false before the counter has come in, so only a fall after a rise ends
            // the recording.
            if (!slide && slidIn) {
                note("slide out");
                break;
            }
            slidIn = slide;
            if (!panelShown && State() != "Idle") {
                note("panel " + State());
                panelShown = true;
            }
            // Events fired by a frame are noted inside this call, polled states at the top of the
            // next pass. A coin hit and the count it starts in the same frame therefore read as
            // "first hit", then "count up to 1100".
            fx.Frame();
        }
        // The events outlive this call while the lambdas refer to its local variables, so they
        // have to be removed before returning.
        PartyPower::OnPartyPowerAnimationDone -= released;
        RewardAnimation::AnimationStarted -= started;
        RewardAnimation::AnimationFinished -= landed;
        RewardAnimation::VantorPointAnimationProgress -= progress;
        PointsAnimation::OnPointAnimationDone -= done;
        return chain;
    }
    // The display has come to rest and its counter slid out.
    bool RunUntilRested(int frames = 1500) {
        // This also holds before a display has started, so callers first wait for, or check, a
        // sign that the level is being shown.
        return RunUntil([&] { return !Points()->IsBusyPlayingAnimation() && !Points()->TotalPointsAnim->GetBool("Slide"); },
                        frames);
    }
};

TEST_F(PointsAnimationTest, ASignedInLevelPlaysTheWholeChainInOrder) {
    Start();
    engine::GameObject::Create("PlatformGameManager")->AddComponent<PlatformGameManager>()->SetGameStatus(
        PlatformGameState::Playing);
    // "coins landed" comes after "panel done" and before "slide out": the counter leaves only when
    // both the clip and the coins are finished.
    const std::vector<std::string> expected = {
        "result",           "party power 5/5", "points released", "slide in",      "panel " + std::string(PointsAnimation::kAppearMultiplier),
        "coins start",      "first hit",       "count up to 1100", "count reached", "panel done",
        "coins landed",     "slide out"};
    // The backend's player starts at 1000 points, so 100 awarded gives the balance of 1100 that
    // the count runs up to.
    EXPECT_EQ(RunChain(Result({.awarded = 100, .multiplier = 2, .balance = 1100, .celebration = 2})), expected);
    EXPECT_EQ(Text(Points()->NumPoints), "1 100");
    // The party power panel opened on the earlier 5/5; the result carries 4 of 5, which is what it
    // shows at the end.
    EXPECT_EQ(Text(display.party->PartyPowerText), "4/5");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "PointsAnimation: Old balance: [1,000], New balance: [1,100]"));
}

TEST_F(PointsAnimationTest, ASignedOutLevelShowsThePanelAloneAndSlidesOutAfterIt) {
    Start(false);
    const std::vector<std::string> expected = {"result", "slide in", "panel " + std::string(PointsAnimation::kPointsPanelAppear),
                                               "panel done", "slide out"};
    // Result({}) awards 40 points and marks its configuration as signed in, so the shorter chain
    // comes from the player's own sign-in state and not from the result.
    EXPECT_EQ(RunChain(Result({})), expected);
    EXPECT_EQ(Points()->ParticleSpawnPoint->childCount(), 0);
}

TEST_F(PointsAnimationTest, PointsBeforeTheMultiplierAndThePanelTriggerFollowTheMultiplier) {
    RewardDisplayOptions options;
    // With the counter always on screen there is no slide to wait for, so the rest condition below
    // leaves it out.
    options.offScreen = false;
    Start(true, options);
    struct Case {
        float multiplier;
        int awarded;
        const char* pre;
        const char* multiplierText;
        const char* trigger;
        bool reported;
    };
    // The points before the multiplier are the award divided by it and rounded: 100 / 1.5 = 66.67
    // shows as 67. Zero, negative and infinite multipliers are reported and replaced by 1, so 30
    // stays 30 and the default trigger is used.
    const Case cases[] = {
        {1.5f, 100, "67", "1.5x", PointsAnimation::kAppearMultiplier, false},
        {1.0f, 40, "40", "1x", PointsAnimation::kAppearDefault, false},
        {0.0f, 40, "40", "1x", PointsAnimation::kAppearDefault, true}, // counts as 1: nothing divides by 0
        {-2.0f, 30, "30", "1x", PointsAnimation::kAppearDefault, true},
        {std::numeric_limits<float>::infinity(), 30, "30", "1x", PointsAnimation::kAppearDefault, true},
    };
    for (const auto& c : cases) {
        // Without this, the error logged for one case would still be found when checking the next.
        fx.ClearLines();
        // A maximum party power of 0 leaves out the party power stage, so the panel's texts and
        // trigger are already set when the raise returns.
        UserDataManager::OnLevelComplete->Raise(Result({.awarded = c.awarded, .multiplier = c.multiplier, .maxPartyPower = 0}));
        EXPECT_EQ(Text(Points()->PreMultiplierPointsEarned), c.pre) << c.multiplier;
        EXPECT_EQ(Text(Points()->PostMultiplierPointsEarned), std::to_string(c.awarded)) << c.multiplier;
        EXPECT_EQ(Text(Points()->MultiplierText), c.multiplierText) << c.multiplier;
        // The trigger is read before a frame passes, because the animator consumes it when it
        // changes state.
        EXPECT_TRUE(Points()->ownAnimator->GetTrigger(c.trigger)) << c.multiplier;
        EXPECT_EQ(fx.HasLine(engine::LogType::Error, "is not a positive number; counting it as 1"), c.reported) << c.multiplier;
        fx.Frame();
        EXPECT_EQ(State(), c.trigger) << c.multiplier;
        // The display rests again once the panel's clip, the coins and the count are done, and the
        // panel's animator is back in its resting state.
        ASSERT_TRUE(RunUntil([&] { return !Points()->IsBusyPlayingAnimation() && State() == "Idle"; })) << c.multiplier;
    }
}

// The celebration level is clamped to tiers 1 to 3: -3 and 0 give 1, 2 stays 2, and 7 gives 3.
TEST_F(PointsAnimationTest, TheTierChoosesTheCoinsTextAndConfetti) {
    Start();
    struct Case {
        int celebration;
        int tier;
        bool confetti;
    };
    // Grows by 40 per level, from 1040 to 1160, so the counter has a new number to climb to and
    // PointsChanging() can turn true.
    int balance = 1000;
    // The confetti case comes last, so confetti left from it cannot disturb the cases that expect
    // none.
    for (const Case c : {Case{-3, 1, false}, Case{0, 1, false}, Case{2, 2, false}, Case{7, 3, true}}) {
        balance += 40;
        UserDataManager::OnLevelComplete->Raise(Result({.balance = balance, .celebration = c.celebration}));
        EXPECT_EQ(Points()->Tier(), c.tier) << c.celebration;
        // The party-power panel releases the points; the points panel's clip starts the coins.
        ASSERT_TRUE(RunUntil([&] { return Points()->ownAnimator->GetCurrentAnimatorStateInfo(0).name != "Idle"; }));
        const std::string tier = "Prefabs/Reward Tier " + std::to_string(c.tier);
        ASSERT_TRUE(RunUntil([&] { return Find(Points()->ParticleSpawnPoint.Get(), tier + " Explosion") != nullptr; }))
            << c.celebration;
        ASSERT_TRUE(RunUntil([&] { return Points()->PointsChanging(); })) << c.celebration; // the first coin hit
        EXPECT_NE(Find(Points()->TextUI.Get(), tier + " Text"), nullptr);
        EXPECT_EQ(Find(display.root->transform(), "Prefabs/Reward Tier 3 Confetti") != nullptr, c.confetti) << c.celebration;
        // Resting first matters: a result raised while the display is busy is held back, and the
        // tier check after the next raise would read the old level.
        ASSERT_TRUE(RunUntilRested()) << c.celebration;
        EXPECT_EQ(Text(Points()->NumPoints), Helper::Formatting::FormatVantorPoints(balance));
    }
    const auto played = UI::testing::PlayedClips(display.sounds);
    // Four levels were played but only the tier 3 one may sound the confetti.
    EXPECT_EQ(std::count(played.begin(), played.end(), "confettiExplosion"), 1);
}

TEST_F(PointsAnimationTest, TheReelsShowNumbersBelowThePointsAndTheNamedSlotThePoints) {
    RewardDisplayOptions options;
    options.offScreen = false;
    Start(true, options);
    // Several rounds are played because one round could meet the bounds by chance.
    for (int round = 0; round < 5; ++round) {
        UserDataManager::OnLevelComplete->Raise(Result({.awarded = 10, .maxPartyPower = 0}));
        auto* slots = Points()->PointsEarned_Slots->transform();
        for (int i = 0; i < slots->childCount(); ++i) {
            auto* slot = slots->GetChild(i);
            const int shown = std::stoi(slot->GetComponent<engine::TextLabel>()->text());
            if (slot->name() == "Text - Points Earned") {
                EXPECT_EQ(shown, 10);
            } else {
                // With 10 points awarded, the filler numbers stay between 2 and 9, so none of them
                // can be taken for the real award.
                EXPECT_GE(shown, 2) << slot->name();
                EXPECT_LE(shown, 9) << slot->name();
            }
        }
        ASSERT_TRUE(RunUntil([&] { return !Points()->IsBusyPlayingAnimation(); }));
    }
}

TEST_F(PointsAnimationTest, ALevelThatEarnedNothingShowsNothing) {
    Start();
    // An award of 0 also makes Result clear EarnedLoyaltyPoints, and the balance stays at the
    // starting 1000.
    UserDataManager::OnLevelComplete->Raise(Result({.awarded = 0, .balance = 1000}));
    EXPECT_FALSE(Points()->IsBusyPlayingAnimation());
    EXPECT_FALSE(display.party->PartyPowerAnimator->GetBool(PartyPower::kShowParameter));
    // Gives a delayed start time to appear; the checks above only cover the moment of the raise.
    fx.Frames(200);
    EXPECT_FALSE(Points()->TotalPointsUI->activeSelf());
}

TEST_F(PointsAnimationTest, APlayerWhoIsNotSignedInSeesThePanelWithoutPointsOrCoins) {
    Start(false);
    int done = 0;
    PointsAnimation::OnPointAnimationDone += [&] { ++done; };
    // Switched on beforehand so that finding it off shows the display hid it, not that it was
    // never on.
    Points()->MultiplierUI->SetActive(true);
    UserDataManager::OnLevelComplete->Raise(Result({}));
    EXPECT_TRUE(Points()->PointsDisplay->activeSelf());
    EXPECT_FALSE(Points()->MultiplierUI->activeSelf());
    EXPECT_TRUE(Points()->TotalPointsAnim->GetBool("Slide")); // sliding in
    ASSERT_TRUE(RunUntil([&] { return State() == PointsAnimation::kPointsPanelAppear; }));
    EXPECT_TRUE(Points()->IsBusyPlayingAnimation());
    ASSERT_TRUE(RunUntil([&] { return done > 0; })); // the panel's clip has ended
    EXPECT_EQ(Points()->ParticleSpawnPoint->childCount(), 0); // no coins
    // The wait above ends at the first announcement, so this catches a second one made in the same
    // frame.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Points()->WaitingForAnimations());
    ASSERT_TRUE(RunUntilRested());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "PointsAnimation: hiding points"));
}

// A result that arrives during a display is kept and taken up later without being raised again.
TEST_F(PointsAnimationTest, ASecondResultWaitsUntilTheFirstDisplayRests) {
    Start();
    auto first = Result({.balance = 1040});
    auto second = Result({.balance = 1080});
    UserDataManager::OnLevelComplete->Raise(first);
    UserDataManager::OnLevelComplete->Raise(second);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "PointsAnimation: OnLevelComplete => animation is currently playing, waiting"));
    EXPECT_EQ(Points()->CurrentLevelCompletedResult, first);

    ASSERT_TRUE(RunUntil([&] { return State() != "Idle"; }));
    ASSERT_TRUE(RunUntil([&] { return Points()->CurrentNumber() == 1040; }));
    // Reaching 1040 is not enough to move on; the first result stays current until the rest of its
    // display has finished.
    EXPECT_EQ(Points()->CurrentLevelCompletedResult, first); // held while coins and count run
    ASSERT_TRUE(RunUntil([&] { return Points()->CurrentLevelCompletedResult == second; }));
    // Taking up the second result moves the first one's configuration to previous, compared here
    // by pointer, not by content.
    EXPECT_EQ(Points()->PreviousUserRewardConfig, first->RewardConfig);
    EXPECT_EQ(Points()->CurrentUserRewardConfig, second->RewardConfig);
}

TEST_F(PointsAnimationTest, StartingTheNextLevelWhileCountingSlidesOutOnlyOnceEverythingRests) {
    Start();
    UserDataManager::OnLevelComplete->Raise(Result({.awarded = 40, .balance = 1040}));
    ASSERT_TRUE(RunUntil([&] { return State() != "Idle"; }));
    ASSERT_TRUE(RunUntil([&] { return Points()->PointsChanging(); }));
    PlatformGameManager::OnGameStart->Raise(); // the player starts the next level
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "PointsAnimation: hide points scheduled"));
    // One frame is enough for an immediate slide-out to show, so Slide still being set proves the
    // request was put off.
    fx.Frame();
    EXPECT_TRUE(Points()->TotalPointsAnim->GetBool("Slide")); // still counting and flying
    ASSERT_TRUE(RunUntil([&] { return !Points()->TotalPointsAnim->GetBool("Slide"); }));
    // Checked on the very frame where the slide-out is seen, so counting and waiting must have
    // ended no later than that.
    EXPECT_FALSE(Points()->PointsChanging());
    EXPECT_FALSE(Points()->WaitingForAnimations());
    EXPECT_EQ(Points()->CurrentNumber(), 1040);
}

TEST_F(PointsAnimationTest, TheBalanceBetweenLevelsFollowsTheSignedInPlayer) {
    Start();
    EXPECT_EQ(Text(Points()->NumPoints), "1 000");
    EXPECT_EQ(Points()->CurrentNumber(), 1000);
    EXPECT_EQ(Text(Points()->PointsEarned), "0");
    FirebaseScripts::FirebaseManager::Instance()->GetAuth()->SignOut();
    // The display may pick up the sign-out some frames later, so the text is polled.
    ASSERT_TRUE(RunUntil([&] { return Text(Points()->NumPoints) == "0"; }));
    EXPECT_EQ(Points()->CurrentUserRewardConfig, nullptr);
}

// A full balance (the most the client reads) shows as itself: the counter's float rounds it up past an
// int's range, and the number shown stops at the largest.
TEST_F(PointsAnimationTest, AFullBalanceShowsAsTheLargestNumber) {
    // Set before Start(), which fetches the configuration. 2147483647 becomes 2147483648 as a
    // float, one more than an int can hold.
    backend->SetReply("vantorsdk-userRewardConfig", UrcReply(std::numeric_limits<int>::max()));
    Start();
    EXPECT_EQ(Text(Points()->NumPoints), Helper::Formatting::FormatVantorPoints(std::numeric_limits<int>::max()));
}

} // namespace
