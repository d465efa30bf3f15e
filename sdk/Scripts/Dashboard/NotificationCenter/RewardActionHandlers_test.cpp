/*
 * Runs the two reward actions from the raw JSON message to the end of their task, against a
 * scripted backend and the shipped windows and alerts. Each row of the first suite scripts one
 * reply, and the test body then follows the action's path: one backend call, a celebrating window
 * or an alert, the window gone, and the message center reopened or left closed. The paid flag ties
 * the scripted reward reply to the scripted reward configuration, so a successful reply also
 * changes the balance that the next fetch reports. The second suite sends the reserved gift id
 * under both build kinds.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/RewardActionHandlers.h"

#include "platform/backend/FirebaseAnalytics.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterEventProcessorConfig.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterTestSupport.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/ActivateMultiplierWindow.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {
namespace {

using Json = nlohmann::ordered_json;
using Popups::ActivateMultiplierWindow;
using Popups::RedeemVantorPointGiftWindow;

// One scripted reply and what must follow from it. Rows are filled by position, so a gift row that
// sets reopens has to pass {} for the fields it skips.
struct ReplyCase {
    const char* name;
    bool gift;                      // the gift action, else the multiplier
    std::optional<Json> reply;      // none: the call fails
    bool signedIn = true;
    bool centerOpen = false;        // the message center shows when the action arrives
    std::string alertMessage = {};  // empty: no alert, the window celebrates
    std::string line = {};          // a line the action must log
    // None means the label must be hidden, not just blank. Read only for a multiplier that
    // celebrates.
    std::optional<std::string> multiplierText = {};
    // The balances the gift window must hold, compared only when a gift celebrates.
    std::optional<std::int32_t> previous = {}, next = {};
    bool reopens = false;
    // GoogleTest finds this through argument-dependent lookup and names the row in its messages
    // instead of dumping the object's bytes.
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

// The shipped chain and windows over the message center; the player's balance is 1000 until a
// successful reply, then 1500 with a multiplier of 1.5.
class RewardRepliesTest : public testing::NotificationCenterFixture, public ::testing::WithParamInterface<ReplyCase> {
protected:
    // The handler looks at paid on each call, so a fetch before the reward says 1000 and 1.0 and a
    // fetch after it says 1500 and 1.5.
    void SetUp() override {
        NotificationCenterFixture::SetUp();
        backend->SetHandler("vantorsdk-userRewardConfig", [this](const Json&, const auto&) {
            Json urc = Data::testing::UrcReply(paid ? 1500 : 1000);
            urc["multiplier"] = paid ? 1.5 : 1.0;
            return urc;
        });
        WriteActionHandlerAssets();
        auto retrieve = Config::NotificationCenterEventProcessorConfig::RetrieveAsync();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so processor isn't used
        // while it is still null.
        ASSERT_TRUE(Settle(retrieve));
        processor = retrieve.GetResult();
    }
    // Opens the message center through its button and waits until it shows. A failed ASSERT leaves
    // just this helper: the test is marked as failed, but its body goes on.
    void Open() {
        manager->OnNotificationCenterButtonPressed();
        ASSERT_TRUE(AnswerNextLoad(Loads()));
        ASSERT_TRUE(RunUntil([&] { return manager->IsNotificationCenterVisible(); }));
    }
    // IsCreated is asked first so that looking for an alert doesn't reach for a manager that isn't
    // there. Null means no alert in either case.
    static std::shared_ptr<Popups::Alert> ShownAlert() {
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    // Matches part of a message, so a row can leave out what varies, such as the text after "1.5x
    // multiplier activated for ".
    bool Logged(const std::string& text) const {
        for (const auto& line : fx.Lines())
            if (line.message.find(text) != std::string::npos) return true;
        return false;
    }

    Config::NotificationCenterEventProcessorConfig* processor = nullptr;
    // Set by the reward handler and read by the configuration handler. Once true it stays true for
    // the rest of the test.
    bool paid = false;
};

TEST_P(RewardRepliesTest, EachReplyEndsInItsWindowOrItsAlert) {
    const ReplyCase& c = GetParam();
    const char* function = c.gift ? RedeemVantorPointGiftHandler::kREDEEM_GIFT_FUNC : ActivateMultiplierHandler::kACTIVATE_MULTIPLIER_FUNC;
    if (c.reply) {
        const Json reply = *c.reply;
        // This comparison is case-sensitive, so the row that replies "activated" leaves paid
        // false. That row still expects the window to celebrate, so the action itself has to
        // accept the lower-case code.
        const bool success = reply.value("action", "") == (c.gift ? "Redeemed" : "Activated");
        // The reply and success are captured by value because the handler runs after this block
        // has ended. paid changes before the reply is returned, so a fetch made in answer to the
        // reply already gets the new balance.
        backend->SetHandler(function, [this, reply, success](const Json&, const auto&) {
            paid = paid || success;
            return reply;
        });
    } else {
        backend->SetFailure(function, platform::backend::FunctionsErrorCode::Internal, "the server broke");
    }
    if (c.signedIn) SignInPlayer();
    if (c.centerOpen) Open();
    // Signing in and opening the center may have left events, lines and calls behind. Clearing
    // them here makes the later counts belong to the action alone.
    platform::backend::FirebaseAnalytics::ResetForTesting();
    fx.ClearLines();
    backend->ClearCalls();
    // The number of loads before the action, kept to tell at the end whether the center was loaded
    // again.
    const size_t loads = Loads();
    const std::string message = c.gift ? R"({"action":"redeemVantorPointsGift","giftId":"g1"})"
                                       : R"({"action":"activateMultiplier","multiplierId":"m1"})";
    auto walk = processor->HandleJsMessage(message, std::make_shared<NotificationCenterManager::NotificationCenterArgs>(manager));

    // The call goes out once with the id, and the open message center is closed for the window.
    ASSERT_TRUE(RunUntil([&] { return !backend->CallsTo(function).empty(); }));
    ASSERT_EQ(backend->CallsTo(function).size(), 1u);
    EXPECT_EQ(backend->CallsTo(function)[0].Data.value(c.gift ? "giftId" : "multiplierId", ""), c.gift ? "g1" : "m1");
    if (c.alertMessage.empty()) {
        if (c.gift) {
            // The lookup is repeated on each try because the window may not exist yet when the
            // wait begins.
            ASSERT_TRUE(RunUntil([] {
                auto* window = engine::Object::FindObjectOfType<RedeemVantorPointGiftWindow>();
                return window && window->IsComplete();
            }));
            auto* window = engine::Object::FindObjectOfType<RedeemVantorPointGiftWindow>();
            // A redeemed gift expects 1000 and 1500, the balances the configuration reports before
            // and after paid changes. They differ by the 500 points in the reply.
            EXPECT_EQ(window->PreviousPoints(), c.previous);
            EXPECT_EQ(window->NewPoints(), c.next);
            EXPECT_EQ(testing::NotificationCenterFixture::EventsNamed("redeemed_vantor_pts_gift"), 1);
        } else {
            ASSERT_TRUE(RunUntil([] {
                auto* window = engine::Object::FindObjectOfType<ActivateMultiplierWindow>();
                return window && window->ActivatedSuccessfully();
            }));
            auto* window = engine::Object::FindObjectOfType<ActivateMultiplierWindow>();
            EXPECT_EQ(window->multiplierText->gameObject()->activeSelf(), c.multiplierText.has_value());
            if (c.multiplierText) { EXPECT_EQ(window->multiplierText->text(), *c.multiplierText); }
            EXPECT_EQ(testing::NotificationCenterFixture::EventsNamed("dl_activated_multiplier"), 1);
        }
        EXPECT_EQ(ShownAlert(), nullptr);
    } else {
        ASSERT_TRUE(RunUntil([] { return ShownAlert() != nullptr; }));
        auto alert = ShownAlert();
        EXPECT_EQ(alert->Message, c.alertMessage);
        ASSERT_TRUE(alert->PositiveButton);
        EXPECT_EQ(alert->PositiveButton->Title, "Okay");
        // The test plays the button press by hand: the handler releases the window, and Dismiss
        // then closes the alert. Without the press the window would stay and the task below would
        // not end.
        alert->PositiveButton->Handler();
        alert->Dismiss();
    }
    EXPECT_FALSE(manager->IsNotificationCenterVisible());
    // The action ends once the window is gone (its clip, or the alert's button).
    ASSERT_TRUE(Settle(walk, engine::testing::FramesFor(8)));
    // Expected to be true for refused and failed rewards as well, so the result doesn't tell
    // whether the reward was granted.
    EXPECT_TRUE(walk.GetResult());
    EXPECT_EQ(engine::Object::FindObjectOfType<RedeemVantorPointGiftWindow>(), nullptr);
    EXPECT_EQ(engine::Object::FindObjectOfType<ActivateMultiplierWindow>(), nullptr);
    EXPECT_TRUE(Logged(c.line)) << c.line;
    if (c.reopens) {
        // Counting from before the action makes this wait for a fresh load, not the one that
        // opened the center earlier.
        ASSERT_TRUE(AnswerNextLoad(loads));
        ASSERT_TRUE(RunUntil([&] { return manager->IsNotificationCenterVisible(); }));
    } else {
        // A few extra frames give an unwanted reopening time to start, which the load count would
        // then show.
        fx.Frames(3);
        EXPECT_EQ(Loads(), loads);
        EXPECT_FALSE(manager->IsNotificationCenterVisible());
    }
}

// The value arrives as a string. Signed out, the window shows it as 1.25x; signed in, it shows
// 1.5x, the multiplier of the configuration after the reward.
const Json kActivated{{"action", "Activated"}, {"multiplierValue", "1.25"}};
const Json kRedeemed{{"action", "Redeemed"}, {"vantorPoints", 500}};

// "Pending" is not a code of the gift enum and ends in the standard alert, while "Unknown" is a
// real multiplier code that leads to the same text. MultiplierExpired and GiftExpired both start
// with the center open, but only the gift reopens it.
INSTANTIATE_TEST_SUITE_P(
    Replies, RewardRepliesTest,
    ::testing::Values(
        ReplyCase{"MultiplierSignedIn", false, kActivated, true, true, "", "1.5x multiplier activated for ", "1.5x"},
        ReplyCase{"MultiplierSignedOut", false, kActivated, false, false, "", "multiplier successfully activated", "1.25x"},
        ReplyCase{"MultiplierSignedOutWithoutValue", false, Json{{"action", "activated"}}, false, false, "",
                  "multiplier successfully activated", std::nullopt},
        ReplyCase{"MultiplierExpired", false, Json{{"action", "Expired"}}, true, true, "This multiplier has expired!",
                  "couldn't activate multiplier: expired"},
        ReplyCase{"MultiplierAlreadyActivated", false, Json{{"action", "AlreadyActivated"}}, true, false,
                  "This multiplier has already been activated!", "couldn't activate multiplier: already activated"},
        ReplyCase{"MultiplierUnknown", false, Json{{"action", "Unknown"}}, true, false,
                  "Something went wrong. Please try again later.", "couldn't activate multiplier: result 'Unknown' not handled"},
        ReplyCase{"MultiplierCallFailed", false, std::nullopt, true, true, "Something went wrong. Please try again later.",
                  "ActivateMultiplier"},
        ReplyCase{"GiftRedeemed", true, kRedeemed, true, true, "", "attempting to redeem gift with 'g1'", {}, 1000, 1500, false},
        ReplyCase{"GiftExpired", true, Json{{"action", "Expired"}}, true, true, "Your gift has expired!",
                  "failed to redeem vantor gift: Expired", {}, {}, {}, true},
        ReplyCase{"GiftAlreadyRedeemed", true, Json{{"action", "AlreadyRedeemed"}}, true, false,
                  "You have already redeemed this gift", "failed to redeem vantor gift: AlreadyRedeemed"},
        ReplyCase{"GiftOtherCode", true, Json{{"action", "Pending"}}, true, true, "Something went wrong. Please try again later.",
                  "'Pending' could not be parsed into a response code", {}, {}, {}, true},
        ReplyCase{"GiftCallFailed", true, std::nullopt, true, false, "Something went wrong. Please try again later.", "RedeemGift"}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// The rehearsal gift shows made-up points without a call, outside the production configuration only;
// in production "test" is an ordinary id.
class TestGiftTest : public testing::NotificationCenterFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The build kind is chosen before the base SetUp, so the fixture starts under it. The scripted
    // refusal also guards the rehearsal: if it did call the backend, it would end in an alert and
    // not in a completed window.
    void SetUp() override {
        fx.options().isDebugBuild = GetParam();
        NotificationCenterFixture::SetUp();
        backend->SetHandler("vantorsdk-userRewardConfig", [](const Json&, const auto&) { return Data::testing::UrcReply(1000); });
        backend->SetReply(RedeemVantorPointGiftHandler::kREDEEM_GIFT_FUNC, Json{{"action", "Expired"}});
    }
};

TEST_P(TestGiftTest, RehearsesOnlyOutsideProduction) {
    const bool rehearsal = GetParam();
    SignInPlayer();
    WriteActionHandlerAssets();
    auto retrieve = Config::NotificationCenterEventProcessorConfig::RetrieveAsync();
    ASSERT_TRUE(Settle(retrieve));
    backend->ClearCalls();
    // No message center is passed here, so the action also has to work without one to close or
    // reopen.
    auto walk = retrieve.GetResult()->HandleJsMessage(R"({"action":"redeemVantorPointsGift","giftId":"test"})",
                                                      std::make_shared<NotificationCenterManager::NotificationCenterArgs>(nullptr));
    if (rehearsal) {
        ASSERT_TRUE(RunUntil([] {
            auto* window = engine::Object::FindObjectOfType<RedeemVantorPointGiftWindow>();
            return window && window->IsComplete();
        }));
        auto* window = engine::Object::FindObjectOfType<RedeemVantorPointGiftWindow>();
        EXPECT_EQ(window->PreviousPoints(), 1000);
        // The configured balance of 1000 plus kFAKE_POINTS gives 13345. The 1000 points inside the
        // built-in SuccessResponse don't enter this sum.
        EXPECT_EQ(window->NewPoints(), 1000 + 12345);
        // The rehearsal logs at Error level although nothing has failed.
        EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "faking redeem for testing"));
        EXPECT_TRUE(backend->CallsTo(RedeemVantorPointGiftHandler::kREDEEM_GIFT_FUNC).empty());
    } else {
        ASSERT_TRUE(RunUntil([&] { return !backend->CallsTo(RedeemVantorPointGiftHandler::kREDEEM_GIFT_FUNC).empty(); }));
        EXPECT_EQ(backend->CallsTo(RedeemVantorPointGiftHandler::kREDEEM_GIFT_FUNC)[0].Data.value("giftId", ""), "test");
        ASSERT_TRUE(RunUntil([] { return Popups::AlertManager::IsCreated() && Popups::AlertManager::Instance()->CurrentAlert(); }));
        auto alert = Popups::AlertManager::Instance()->CurrentAlert();
        // As in the suite above, the press is what lets the window go and the task finish.
        alert->PositiveButton->Handler();
        alert->Dismiss();
    }
    ASSERT_TRUE(Settle(walk, engine::testing::FramesFor(8)));
    EXPECT_TRUE(walk.GetResult());
}

// The parameter is the value given to isDebugBuild, so true is the rehearsal and false the
// ordinary call.
INSTANTIATE_TEST_SUITE_P(Configurations, TestGiftTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Development" : "Production"; });

} // namespace
} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
