/*
 * Drives the claim button built from its shipped template against a backend whose replies each
 * test sets. The fixture signs a player in, fetches a reward configuration and leaves the button
 * claimable, so a test starts one press away from a claim. A press opens the gift window, asks the
 * backend and ends in a completed window or an alert; the tests wait for the claim's task before
 * they check the outcome. One table-driven suite covers the replies, and the other tests cover the
 * lock, the rehearsal, a held call, a missing configuration and a signed-out player.
 */
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"

#include "engine/testing/EngineFixture.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindow.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/UI/SoundEffectsTestSupport.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButtonTemplate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace VantorSDK::Streak::Scripts::UI {
namespace {

using Json = nlohmann::ordered_json;
using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Popups::Alert;
using VantorSDK::Scripts::Popups::AlertManager;
using VantorSDK::Scripts::Popups::RedeemVantorPointGiftWindow;
using Code = StreakPointClaimButton::StreakRewardStatusCode;

TEST(StreakPointClaimButtonDuration, GrowsWithTheRedeemedPoints) {
    struct Case {
        int points;
        float seconds;
    };
    // The pairs sit on both sides of each threshold: 99,999 still takes 3 seconds and 100,000
    // takes 6, 999,999 still takes 6 and 1,000,000 takes 10. Zero and negative points fall into
    // the shortest duration.
    for (const Case& c : {Case{99'999, 3.0f}, Case{100'000, 6.0f}, Case{999'999, 6.0f}, Case{1'000'000, 10.0f},
                          Case{0, 3.0f}, Case{-5, 3.0f}}) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(StreakPointClaimButton::GetDuration(c.points), c.seconds);
    }
}

// The shipped claim button over a signed-in player with 18500 points and 1500 streak points; the sound
// service records what the channel played.
class StreakPointClaimButtonTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // The handler must be in place before the fetch below. It builds the reply when it is
        // called, so it uses the value that balance has at that moment.
        backend->SetHandler("vantorsdk-userRewardConfig", [this](const Json&, const auto&) { return Urc(); });
        BootReady();
        sounds = VantorSDK::Scripts::UI::testing::AddSoundEffects();
        SignIn(VantorSDK::Scripts::FirebaseScripts::FirebaseManager::Instance());
        auto fetch = UserDataManager::Instance()->GetUserRewardConfig(true);
        ASSERT_TRUE(Settle(fetch));
        ASSERT_TRUE(UserDataManager::Instance()->UserRewardConfig);
        claim = engine::Object::Instantiate(kStreakPointClaimButtonTemplate)->GetComponent<StreakPointClaimButton>();
        claim->onStreakPointsClaimed += rt::Delegate<>([this] { ++claimed; });
        claim->SetClaimable(true);
        // Comes last so that the recorded calls begin with those of the test itself, not with the
        // ones made while signing in and fetching.
        backend->ClearCalls();
    }

    // Only the streak points are overwritten in the stock reply. 1500 is also the amount that
    // Redeemed() reports as collected, which keeps the two in step.
    Json Urc() const {
        Json config = VantorSDK::Scripts::Data::testing::UrcReply(balance);
        config["streakConfig"]["streakPoints"] = 1500;
        return config;
    }

    // Presses the button and runs until the claim has ended.
    void Press() {
        // The click's result is ignored, because a press on a locked button is a valid use too. A
        // failed ASSERT leaves only this helper, so the calling test goes on to its own checks.
        claim->ownButton->button->Click();
        ASSERT_TRUE(Settle(claim->PendingClaim()));
    }
    // Looks the window up anew each time, because it can close between two checks. Null means that
    // no window is open.
    static RedeemVantorPointGiftWindow* Window() { return engine::Object::FindObjectOfType<RedeemVantorPointGiftWindow>(); }
    static std::shared_ptr<Alert> ShownAlert() {
        // IsCreated is asked first, so a test without any alert gets null without reaching for the
        // instance.
        return AlertManager::IsCreated() ? AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    // A console line of any level holds the text.
    bool Logged(const std::string& text) const {
        for (const auto& line : fx.Lines())
            if (line.message.find(text) != std::string::npos) return true;
        return false;
    }
    bool Interactable() const { return claim->ownButton->button->interactable(); }
    std::vector<std::string> Played() const { return VantorSDK::Scripts::UI::testing::PlayedClips(sounds); }
    int CallsToClaim() const { return static_cast<int>(backend->CallsTo(StreakPointClaimButton::kCLAIM_STREAK_POINTS_FUNC_NAME).size()); }

    // The vantor points before a claim. The window must count up from this value, so a reply of
    // 20000 means 1500 were added.
    int balance = 18500;
    // Counts how often onStreakPointsClaimed was raised. Refused and failed claims must leave it
    // at 0.
    int claimed = 0;
    StreakPointClaimButton* claim = nullptr;
    VantorSDK::Scripts::UI::SoundEffects* sounds = nullptr;
};

// One row of the reply table. The redeemed flag chooses which half of the test runs, and the two
// alert texts are read only when it is false.
struct ReplyCase {
    const char* name;
    std::optional<Json> reply;                 // none: the call fails
    bool redeemed;
    std::string alertTitle, alertMessage;      // the alert a refusal or failure shows
    std::string errorLine;                     // a line the claim must log
    // Makes GoogleTest print the row's name instead of the raw bytes of the struct.
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

class StreakPointClaimReplies : public StreakPointClaimButtonTest, public ::testing::WithParamInterface<ReplyCase> {};

// Runs one whole claim per row. Every row must make exactly one call, play the click first, log
// its line and leave the button pressable; after that the redeemed rows and the others part ways.
TEST_P(StreakPointClaimReplies, ShowTheOutcomeAndFreeTheButton) {
    const ReplyCase& c = GetParam();
    if (c.reply) backend->SetReply(StreakPointClaimButton::kCLAIM_STREAK_POINTS_FUNC_NAME, *c.reply);
    else backend->SetFailure(StreakPointClaimButton::kCLAIM_STREAK_POINTS_FUNC_NAME,
                             platform::backend::FunctionsErrorCode::Internal, "the server broke");
    // Events and console lines are cleared just before the press, so whatever is found afterwards
    // comes from this claim.
    platform::backend::FirebaseAnalytics::ResetForTesting();
    fx.ClearLines();
    Press();

    EXPECT_EQ(CallsToClaim(), 1);
    // The press's click first (an alert adds its own sound).
    ASSERT_FALSE(Played().empty());
    EXPECT_EQ(Played().front(), "streakClaimClick");
    EXPECT_TRUE(Interactable());
    EXPECT_TRUE(Logged(c.errorLine)) << c.errorLine;
    RedeemVantorPointGiftWindow* window = Window();
    // The window is there in both outcomes. After a refusal it stays open, not completed, until
    // the alert is answered.
    ASSERT_NE(window, nullptr);
    if (c.redeemed) {
        EXPECT_EQ(claimed, 1);
        EXPECT_EQ(ShownAlert(), nullptr);
        ASSERT_TRUE(window->IsComplete());
        EXPECT_EQ(window->PreviousPoints(), 18500);
        EXPECT_EQ(window->NewPoints(), 20000);
        // The duration follows the 1500 redeemed points, not the new total; 1500 is below 100,000
        // and so gives 3 seconds.
        EXPECT_EQ(window->Duration(), 3.0f);
        bool analytics = false;
        // Looks through all events with |=, since the claim's event need not be the only one or
        // the last.
        for (const auto& event : platform::backend::FirebaseAnalytics::Events()) analytics |= event.Name == "claimed_streak_pts";
        EXPECT_TRUE(analytics);
        // The count-up ends on the new balance and the window closes itself.
        bool played = false;
        // The handler is added before the frames run, because the window closes itself during
        // them. It writes to a local by reference, which is still alive then.
        window->onWindowClosed += rt::Delegate<bool>([&](bool streamPlayed) { played = streamPlayed; });
        // The window's clip is paced to the 3-second stream: 4.5 s, then half a second of fading.
        fx.Frames(engine::testing::FramesFor(5.0) + 2);
        EXPECT_TRUE(played);
        EXPECT_EQ(Window(), nullptr);
        return;
    }
    EXPECT_EQ(claimed, 0);
    EXPECT_FALSE(window->IsComplete());
    auto alert = ShownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, c.alertTitle);
    EXPECT_EQ(alert->Message, c.alertMessage);
    ASSERT_TRUE(alert->PositiveButton);
    EXPECT_EQ(alert->PositiveButton->Title, "Okay");
    // Answering the alert is what takes the unfinished window away; the check allows it one frame
    // to go.
    alert->PositiveButton->Handler();
    fx.Frame();
    EXPECT_EQ(Window(), nullptr);
}

// The amounts fit the fixture: 18500 + 1500 = 20000. Only the status text varies, which lets the
// table try its spelling.
Json Redeemed(const char* status) {
    return Json{{"status", status}, {"redeemedStreakPoints", 1500}, {"updatedVantorPoints", 20000}};
}

// The two redeemed rows differ in the case of the status and in the log line they look for, so
// together they show that case is ignored. The two known refusals bring their own message under
// the title "Error". A reply without a status and a failed call both end in the default alert. The
// names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Replies, StreakPointClaimReplies,
    ::testing::Values(
        ReplyCase{"Redeemed", Redeemed("REDEEMED"), true, "", "", "Successfully claimed 1500 streak points"},
        ReplyCase{"LowerCase", Redeemed("redeemed"), true, "", "", "New vantor point total: 20000 (from 18500)"},
        ReplyCase{"TooSoon", Json{{"status", "TOO_SOON"}}, false, "Error", StreakPointClaimButton::kTOO_SOON_ERROR,
                  "Failed to claim streak points: TooSoon"},
        ReplyCase{"BelowMinimum", Json{{"status", "BELOW_MINIMUM_POINTS"}}, false, "Error",
                  StreakPointClaimButton::kBELOW_MINIMUM_POINTS_ERROR, "Failed to claim streak points: BelowMinimumPoints"},
        ReplyCase{"NoStatus", Json{{"redeemedStreakPoints", 1500}}, false, Alert::kDEFAULT_TITLE, Alert::kDEFAULT_MESSAGE,
                  "expected to find key 'status'"},
        ReplyCase{"CallFailed", std::nullopt, false, Alert::kDEFAULT_TITLE, Alert::kDEFAULT_MESSAGE, "ClaimStreakPoints"}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(StreakPointClaimButtonTest, ClaimableSetsTheLookLockAndShine) {
    // False comes first because SetUp left the button claimable; this way both changes are seen,
    // to locked and back again.
    for (bool claimable : {false, true}) {
        SCOPED_TRACE(claimable);
        claim->SetClaimable(claimable);
        EXPECT_EQ(claim->ownButton->CurrentState(),
                  claimable ? ClaimButton::State::Claimable : ClaimButton::State::NotClaimable);
        EXPECT_EQ(claim->ownButton->buttonText->text(), "");
        EXPECT_EQ(claim->lockDisplay->IsLocked(), !claimable);
        // The animator's flag is the opposite of IsLocked, so it must turn true when the button
        // becomes claimable.
        EXPECT_EQ(claim->lockDisplay->ownAnimator->GetBool(LockDisplay::kUnlocked), claimable);
        EXPECT_EQ(claim->ownAnimator->GetBool(StreakPointClaimButton::kShining), claimable);
        // A button that cannot claim still takes a press, so that the press can be refused.
        EXPECT_TRUE(Interactable());
    }
}

TEST_F(StreakPointClaimButtonTest, APressWhileNotClaimableJigglesTheLockAndAsksNothing) {
    int jiggles = 0;
    claim->lockDisplay->onJiggle += rt::Delegate<>([&] { ++jiggles; });
    claim->SetClaimable(false);
    Press();
    // Compares the whole list, so the ordinary click sound must not be played along with the
    // rejection.
    EXPECT_EQ(Played(), std::vector<std::string>{"streakClaimReject"});
    EXPECT_EQ(jiggles, 1);
    EXPECT_TRUE(claim->lockDisplay->ownAnimator->GetTrigger(LockDisplay::kJiggle));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(CallsToClaim(), 0);
    EXPECT_EQ(ShownAlert(), nullptr);
}

TEST_F(StreakPointClaimButtonTest, AnOpenLockDoesNotJiggle) {
    int jiggles = 0;
    claim->lockDisplay->onJiggle += rt::Delegate<>([&] { ++jiggles; });
    claim->lockDisplay->SetIsLocked(false);
    // Jiggle is called directly, past the button, to show that the lock itself refuses: the event
    // is not raised and a line is logged.
    claim->lockDisplay->Jiggle();
    EXPECT_EQ(jiggles, 0);
    EXPECT_TRUE(Logged("Tried to jiggle an unlocked lock!"));
}

TEST_F(StreakPointClaimButtonTest, ARehearsalCountsMadeUpPointsAfterHalfASecondWithoutARequest) {
    claim->SetClaimable(false); // a rehearsal claims whatever the button says
    claim->TestClaimAnimation();
    // 0.4 seconds is short of the half-second delay, so the window is already open but not
    // complete and the button is still blocked.
    fx.Frames(engine::testing::FramesFor(0.4));
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(Window()->IsComplete());
    EXPECT_FALSE(Interactable());
    ASSERT_TRUE(Settle(claim->PendingClaim()));
    EXPECT_EQ(Window()->PreviousPoints(), 18500);
    // The made-up 12345 is added to the balance of the loaded configuration: 18500 + 12345 =
    // 30845.
    EXPECT_EQ(Window()->NewPoints(), 18500 + 12345);
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(CallsToClaim(), 0);
    EXPECT_TRUE(Interactable());
}

TEST_F(StreakPointClaimButtonTest, TheButtonTakesNoSecondPressWhileAClaimRuns) {
    backend->SetReply(StreakPointClaimButton::kCLAIM_STREAK_POINTS_FUNC_NAME, Redeemed("REDEEMED"));
    // Holding the reply keeps the claim running for as long as the test needs to try a second
    // press.
    backend->SetHold(StreakPointClaimButton::kCLAIM_STREAK_POINTS_FUNC_NAME, true);
    claim->ownButton->button->Click();
    // Waits until the call has reached the backend; only then is the claim known to be in
    // progress.
    ASSERT_TRUE(RunUntil([&] { return CallsToClaim() == 1; }));
    EXPECT_FALSE(Interactable());
    // Click returns false on a button that is not interactable, so this press cannot start a
    // claim.
    EXPECT_FALSE(claim->ownButton->button->Click());
    backend->ReleaseHeld(StreakPointClaimButton::kCLAIM_STREAK_POINTS_FUNC_NAME);
    ASSERT_TRUE(Settle(claim->PendingClaim()));
    EXPECT_EQ(CallsToClaim(), 1);
    EXPECT_EQ(claimed, 1);
    EXPECT_TRUE(Interactable());
}

TEST_F(StreakPointClaimButtonTest, WithoutAConfigurationTheClaimFailsWithTheStandardAlert) {
    // The player stays signed in and only the configuration is taken away, so the claim ends
    // before any call is made.
    UserDataManager::Instance()->UserRewardConfig = nullptr;
    Press();
    auto alert = ShownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, Alert::kDEFAULT_TITLE);
    EXPECT_EQ(CallsToClaim(), 0);
    EXPECT_TRUE(Interactable());
    EXPECT_TRUE(Logged("StreakPointClaimButton:ClaimStreakPoints"));
    alert->PositiveButton->Handler();
    fx.Frame();
    // This failure happens with the window already open, so the alert's button has to remove it
    // here as well.
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(StreakPointClaimButtonTest, ASignedOutPlayerSeesTheStandardAlert) {
    UserDataManager::Instance()->SignoutUser();
    fx.Frames(2);
    Press();
    auto alert = ShownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Message, Alert::kDEFAULT_MESSAGE);
    EXPECT_TRUE(Logged("cannot claim streak points, not signed in"));
    // Checked without answering the alert: a signed-out press leaves no window behind it, unlike a
    // claim that fails later.
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(CallsToClaim(), 0);
}

} // namespace
} // namespace VantorSDK::Streak::Scripts::UI
