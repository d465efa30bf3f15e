/*
 * Types codes into the code screen and checks what a scripted server reply does to the texts,
 * alerts, navigation and announcements. SetUp builds the views and subscribes the counters, Show
 * binds a fresh controller and clears its opening alert, and TypeCode sets off the request.
 * Replies and alerts are worked off over frames, so the tests step frames or call RunUntil before
 * they look. The table tests cancel a controller that is still bound at the end of a row, which
 * frees the screen for the next.
 */
#include "sdk/Scripts/Cashout/CashOutVerification.h"

#include "engine/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/backend/FunctionsException.h"
#include "platform/navigation/GameEventMessage.h"
#include "platform/navigation/View.h"
#include "sdk/Scripts/Cashout/CashOut.h"
#include "sdk/Scripts/Cashout/CashOutViewTemplate.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Verification/VerificationHandler.h"
#include "sdk/Scripts/Verification/VerificationViewTemplate.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Verification {
namespace {

using Data::Model::ActionRequestResult;
using Json = nlohmann::ordered_json;
using platform::navigation::GameEventMessages;

// The cash-out view and the code screen under the view switcher, over the scripted backend, with the
// controller's two announcements counted.
class CashOutVerificationTest : public FirebaseScripts::backendtest::BackendTestFixture {
public:
    // The backend is booted and the player signed in before the views are built. The cash-out view
    // is needed even for tests of the code screen, because BuildRequest takes the platform and
    // currency from it.
    void SetUp() override {
        BackendTestFixture::SetUp();
        auto* manager = BootReady();
        SignIn(manager, "player@example.com");
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        ui = engine::GameObject::Create("UI Controller")->AddComponent<UI::UIController>();
        auto* canvas = engine::GameObject::CreateUI("Canvas");
        ui->CashOut = engine::GameObject::CreateUI("Cash Out View", canvas->transform())->AddComponent<platform::navigation::View>();
        ui->Verification = engine::GameObject::CreateUI("Verification View", canvas->transform())->AddComponent<platform::navigation::View>();
        ui->Verification->showOnMessage = "verification";
        cashOut = Cashout::BuildCashOutView(ui->CashOut->transform());
        // These two values end up in the request: the platform name in upper case as "transferVia"
        // and "BTC" as "currency", unless a test changes them first.
        cashOut->CurrentPlatform = {"Coinbase"};
        cashOut->CurrentCurrency = {"Bitcoin", "BTC"};
        screen = BuildVerificationView(ui->Verification->transform());
        // The events are static, so one subscription counts for all controllers that a test
        // creates.
        subs.push_back(CashOutVerification::OnVerified->Subscribe(rt::Delegate<>([this] { ++verified; })));
        subs.push_back(CashOutVerification::OnCancelled->Subscribe(rt::Delegate<>([this] { ++cancelled; })));
    }

    // Shows the screen for a redemption answer and closes the alerts it raised.
    std::shared_ptr<CashOutVerification> Show(const char* action = "cashoutEmailVerification") {
        // The address is fixed, which lets a test compare the whole body text. The action alone
        // decides heading and alert.
        auto controller = std::make_shared<CashOutVerification>(screen, ActionRequestResult(action, "player@example.com", std::nullopt));
        screen->Show(controller);
        fx.Frame();
        alerts = CloseAlerts();
        // Opening the screen may send navigation messages of its own. With the record cleared,
        // what a test finds later comes from the reply.
        GameEventMessages::ClearRecord();
        return controller;
    }
    // Enters one digit per frame. No submit press follows: the tests count on the sixth digit to
    // start the request.
    void TypeCode(const std::string& digits) {
        for (char digit : digits) {
            screen->FakeInputField->Type(std::string(1, digit));
            fx.Frame();
        }
    }
    // The titles of the alerts that show, each closed in turn.
    std::vector<std::string> CloseAlerts() {
        std::vector<std::string> titles;
        // An alert raised just before the call gets a frame to show before the first look.
        fx.Frame();
        // The manager is asked only once it exists; without one the loop ends at once and the list
        // is empty.
        while (auto alert = Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr) {
            titles.push_back(alert->Title);
            alert->Dismiss();
            // The frames give the next waiting alert time to become the current one, so a chain of
            // alerts is collected in order.
            fx.Frames(2);
        }
        return titles;
    }

    // Finds a part of a line, so callers need not know what the log puts around the message. It
    // serves both to prove that a line was written and that the typed code was not.
    bool AnyLine(const std::string& text) const {
        for (const auto& line : fx.Messages())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    UI::UIController* ui = nullptr;
    Cashout::CashOut* cashOut = nullptr;
    VerificationHandler* screen = nullptr;
    // The titles that Show closed on opening. Alerts raised after that come from a test's own
    // CloseAlerts call.
    std::vector<std::string> alerts;
    // They run on across controllers, so a test with several rows must set them back to zero.
    int verified = 0, cancelled = 0;
    std::vector<rt::Subscription> subs;
};

// Covers the five actions that TextsFor knows and one that it does not. The unknown one must raise
// no alert and leave a log line instead.
TEST_F(CashOutVerificationTest, TheScreenIsTitledAfterTheServersAction) {
    struct Case {
        const char* action;
        const char* top;   // none: the heading stays as it was
        const char* alert; // none: the action is not one that sends a code
    };
    const Case cases[] = {
        {"cashoutEmailVerification", "Verify Cash Out Email", "Verify Cash Out Email!"},
        {"cashoutEmailConfirmation", "Confirm Cash Out", "Confirm Cash Out Email!"},
        {"vantorEmailChangeConfirmation", "Verify Old Email", "Verify Old Vantor Email!"},
        {"vantorEmailChangeVerification", "Verify Vantor Email", "Verify Vantor Email!"},
        {"vantorEmailVerification", "Verify Vantor Email", "Verify Vantor Email!"},
        {"accountDeleted", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Without this, a line logged by an earlier row could satisfy the check for the unhandled
        // action.
        fx.ClearLines();
        auto controller = Show(c.action);
        if (c.top) { EXPECT_EQ(screen->Top->text(), c.top); }
        if (c.alert) {
            EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
            // The body is the same for the five known actions; only the address is filled in.
            EXPECT_EQ(screen->Body->text(), "We sent a code to your email\n<color=#3788FF>player@example.com</color>.");
        } else {
            EXPECT_TRUE(alerts.empty());
            EXPECT_TRUE(AnyLine(std::string("DisplayVerificationAlert(): Unhandled action: ") + c.action));
        }
        controller->UserWantsToCancel();
        fx.Frame();
    }
}

// Both codes go through one controller while the view's platform and currency change in between,
// which proves that BuildRequest reads them at sending time.
TEST_F(CashOutVerificationTest, TheRequestNamesThePlatformInUpperCaseAndACurrencyOnlyWithASymbol) {
    Show();
    // A wrong-code reply keeps the screen open, so a second code can be typed.
    backend->SetReply(CashOutVerification::kHANDLE_VERIFICATION_CODE_FUNC, {{"action", "codeWrongRetry"}});
    TypeCode("123456");
    cashOut->CurrentPlatform = {"Lightning"};
    cashOut->CurrentCurrency = {"Bitcoin", ""};
    TypeCode("654321");
    auto calls = backend->CallsTo(CashOutVerification::kHANDLE_VERIFICATION_CODE_FUNC);
    ASSERT_EQ(calls.size(), 2u);
    // Marks a missing key as "<absent>", so that a currency sent as an empty string would fail the
    // last check.
    auto field = [](const Json& data, const char* key) { return data.contains(key) ? data.at(key).get<std::string>() : "<absent>"; };
    EXPECT_EQ(field(calls[0].Data, "code"), "123456");
    EXPECT_EQ(field(calls[0].Data, "transferVia"), "COINBASE");
    EXPECT_EQ(field(calls[0].Data, "currency"), "BTC");
    EXPECT_EQ(field(calls[1].Data, "code"), "654321");
    EXPECT_EQ(field(calls[1].Data, "transferVia"), "LIGHTNING");
    EXPECT_EQ(field(calls[1].Data, "currency"), "<absent>");
}

TEST_F(CashOutVerificationTest, EachAnswerGetsItsReactionOfTheScreen) {
    struct Case {
        const char* name;
        std::function<void()> script;
        std::vector<std::string> alerts; // as they show, each closed
        bool stillOpen;                  // the controller is still bound
        const char* top;                 // the heading afterwards
        int verified, cancelled;
        const char* navigation;          // the last navigation message, or ""
    };
    const char* fn = CashOutVerification::kHANDLE_VERIFICATION_CODE_FUNC;
    // Returns a function that sets the reply when called. The data is captured by copy, since the
    // row runs it long after the table is built.
    auto reply = [this, fn](Json data) { return [this, fn, data] { backend->SetReply(fn, data); }; };
    // Rows that keep the screen open expect no event and no navigation; rows that close it expect
    // exactly one event and a final view. A bare string as reply is expected to end like a failed
    // call, with "Oops!", not as a wrong code.
    const Case cases[] = {
        {"a wrong code may be typed again", reply({{"action", "codeWrongRetry"}}), {"Invalid Code"}, true, "Verify Cash Out Email", 0, 0, ""},
        {"an unknown action counts as a wrong code", reply({{"action", "accountDeleted"}}), {"Invalid Code"}, true, "Verify Cash Out Email", 0, 0, ""},
        {"a reply that is no map keeps the screen open", reply("cashoutCreated"), {"Oops!"}, true, "Verify Cash Out Email", 0, 0, ""},
        {"a new code re-titles the screen", reply({{"action", "cashoutEmailConfirmation"}, {"verifyEmail", "new@example.com"}}),
         {"Confirm Cash Out Email!"}, true, "Confirm Cash Out", 0, 0, ""},
        {"a failed call keeps the screen open",
         [this, fn] { backend->SetFailure(fn, platform::backend::FunctionsErrorCode::Unavailable, "UNAVAILABLE"); },
         {"Oops!"}, true, "Verify Cash Out Email", 0, 0, ""},
        {"too many tries leave for the dashboard", reply({{"action", "retriesExhausted"}}), {"Hold on!"}, false, "Verify Cash Out Email", 0, 1, "dashboard"},
        {"a server error leaves once its alert goes", reply({{"action", "internalError"}}), {"Oops!"}, false, "Verify Cash Out Email", 0, 1, "dashboard"},
        {"the created cash-out returns to its view", reply({{"action", "cashoutCreated"}}), {}, false, "Verify Cash Out Email", 1, 0, "cashout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cancel that ends an open row raises OnCancelled too, so the counts must start again
        // here.
        verified = cancelled = 0;
        // A failure set by one row would otherwise still be in force for the next.
        backend->ClearFailure(fn);
        auto controller = Show();
        c.script();
        TypeCode("123456");
        // The reply counts as handled once the controller is unbound or the loading sign is off.
        // The limit allows for the success animation and one second more.
        RunUntil([&] { return screen->Controller() != controller || !screen->Loading->activeSelf(); },
                 engine::testing::FramesFor(kVerifiedAnimationSeconds + 1));
        // The alerts must be closed before the next wait: after a server error the controller
        // cancels only when its alert is dismissed.
        EXPECT_EQ(CloseAlerts(), c.alerts);
        // Rows that stay open pass at once; the others wait until the screen has let go of the
        // controller.
        RunUntil([&] { return !c.stillOpen ? screen->Controller() == nullptr : true; },
                 engine::testing::FramesFor(kVerifiedAnimationSeconds + 1));
        EXPECT_EQ(screen->Controller() == controller, c.stillOpen);
        EXPECT_EQ(screen->Top->text(), c.top);
        EXPECT_EQ(verified, c.verified);
        EXPECT_EQ(cancelled, c.cancelled);
        auto sent = GameEventMessages::SentNames();
        EXPECT_EQ(sent.empty() ? "" : sent.back(), c.navigation);
        if (c.stillOpen) controller->UserWantsToCancel();
        fx.Frame();
    }
    // No line of the run holds the typed code.
    EXPECT_FALSE(AnyLine("123456"));
}

// Starts from the cash-out view's own handling of a redemption, not from Show, so it checks that
// the view creates this type of controller and passes the answer on.
TEST_F(CashOutVerificationTest, ARedemptionThatAsksForACodeOpensTheScreenWithThisController) {
    cashOut->HandleRedeemResult(Json{{"action", "cashoutEmailVerification"}, {"verifyEmail", "player@example.com"}});
    ASSERT_TRUE(RunUntil([&] { return screen->Controller() != nullptr; }));
    EXPECT_NE(std::dynamic_pointer_cast<CashOutVerification>(screen->Controller()), nullptr);
    EXPECT_EQ(CloseAlerts(), std::vector<std::string>{"Verify Cash Out Email!"});
    EXPECT_EQ(screen->Top->text(), "Verify Cash Out Email");
}

} // namespace
} // namespace VantorSDK::Scripts::Verification
