/*
 * Drives a message center manager through the shared fixture, which stands in for the player, the
 * server and the web view. Most tests sign a player in, start an open, answer or fail the page
 * load by hand, and then compare the loaded address, alerts, badge, button and overlay. Opens are
 * asynchronous, so a test lets the page answer first and then settles the task before it looks at
 * the result. The later tests register their own event handlers to see what the page's messages
 * and links reach, and swap the scene's manager for one made from a configured template.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterConfig.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterTestSupport.h"

#include "engine/Animator.h"
#include "engine/Transform.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Config/EventProcessorTestSupport.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterEventProcessorConfig.h"
#include "sdk/Scripts/DeepLinking/DeepLinkEventProcessorConfig.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::Dashboard::NotificationCenter;
using namespace VantorSDK::Scripts::Dashboard::NotificationCenter::testing;
using Json = nlohmann::ordered_json;

namespace {

class NotificationCenterManagerTest : public NotificationCenterFixture {};

} // namespace

TEST_F(NotificationCenterManagerTest, TheAddressJoinsPathAndIdOnlyWhenBothAreGiven) {
    struct Case {
        std::optional<std::string> mid, path;
        std::string expected;
    };
    // A path without an id, or an id without a path, gives the plain base address; only the last
    // case, "popup" with "42", adds "popup/42".
    for (const auto& c : std::vector<Case>{{std::nullopt, std::nullopt, kCenter},
                                           {"42", std::nullopt, kCenter},
                                           {std::nullopt, "popup", kCenter},
                                           {"42", "popup", std::string(kCenter) + "popup/42"}}) {
        SCOPED_TRACE(c.expected);
        auto uri = NotificationCenterManager::GetNotificationCenterUri(c.mid, c.path);
        ASSERT_TRUE(Settle(uri));
        EXPECT_EQ(uri.GetResult(), c.expected);
    }
    // A pop-up's page: the base, the path and id, then the web view's "/" and the query.
    SignInPlayer();
    auto open = manager->OpenWithoutAnimation(NotificationCenterManager::QueryParameters{{"action", "ncPopupDeepLink"}},
                                              "42", 0.8f, false, "popup");
    // The argument is the number of loads seen before this open, here none; the open cannot finish
    // until its page load has been answered.
    ASSERT_TRUE(AnswerNextLoad(0));
    // Only the start and the end of the address are compared, which leaves the query parameters
    // between appId and action free to change.
    EXPECT_TRUE(LastLoad().starts_with(std::string(kCenter) + "popup/42/?appId=")) << LastLoad();
    EXPECT_TRUE(LastLoad().ends_with("&action=ncPopupDeepLink")) << LastLoad();
    ASSERT_TRUE(Settle(open));
}

TEST_F(NotificationCenterManagerTest, TheButtonOpensThePageAndReportsTheFirstOpenOfTheRunOnce) {
    // Signed out: the alert, and nothing loads.
    manager->OnNotificationCenterButtonPressed();
    // The button handler returns at once; pending is the task of the open it started, so the test
    // settles that before looking at the alerts.
    ASSERT_TRUE(Settle(manager->pending));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Messages"});
    EXPECT_FALSE(manager->IsNotificationCenterVisible());
    EXPECT_EQ(Loads(), 0u);

    SignInPlayer();
    // The page is opened twice so that the single clicked_nc event expected after the loop shows
    // that the second open reported nothing.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        // Taken before the press, so that the second round waits for its own load and is not
        // satisfied by the one from the first round.
        auto loads = Loads();
        manager->OnNotificationCenterButtonPressed();
        // Checked before the page is answered: the button is off while an open is in progress,
        // which keeps a second press from starting another, and it is on again once the open has
        // settled.
        EXPECT_FALSE(button->interactable());
        ASSERT_TRUE(AnswerNextLoad(loads));
        ASSERT_TRUE(Settle(manager->pending));
        EXPECT_TRUE(manager->IsNotificationCenterVisible());
        EXPECT_TRUE(manager->webView->WebViewVisible());
        EXPECT_TRUE(button->interactable());
        EXPECT_TRUE(LastLoad().starts_with(std::string(kCenter) + "/?appId=")) << LastLoad();
        auto close = manager->Close();
        ASSERT_TRUE(Settle(close));
        EXPECT_FALSE(manager->IsNotificationCenterVisible());
    }
    EXPECT_EQ(EventsNamed("clicked_nc"), 1);
    // An instant open without a message prepares the main page hidden and reports nothing.
    auto loads = Loads();
    // The task's result is a command. Until it is executed the loaded page stays hidden, which
    // lets a caller prepare the page first and choose the moment to show it.
    auto prepared = manager->OpenWithoutAnimation(std::nullopt, std::nullopt, 1.5f, true, std::nullopt);
    ASSERT_TRUE(AnswerNextLoad(loads));
    ASSERT_TRUE(Settle(prepared));
    EXPECT_FALSE(manager->webView->WebViewVisible());
    int becameVisible = 0;
    // The delegate refers to becameVisible, so the counter is declared first and outlives the
    // subscription.
    auto counted = NotificationCenterManager::BecameVisible->Subscribe(rt::Delegate<>([&] { ++becameVisible; }));
    prepared.GetResult()->Execute();
    EXPECT_TRUE(manager->webView->WebViewVisible());
    EXPECT_EQ(becameVisible, 1);
    // Still the one event from the loop: neither preparing the page nor showing it through the
    // command counts as a click.
    EXPECT_EQ(EventsNamed("clicked_nc"), 1);
}

TEST_F(NotificationCenterManagerTest, TheBadgeShowsTheServersUnreadCountUntilTheMessageCenterOpens) {
    SignInPlayer();
    struct Case {
        std::string name;
        std::optional<Json> data;
        bool shown;
        std::string text;
    };
    // The order matters: "not a number" follows "three", so it also shows that a bad value takes a
    // visible badge and its "3" back to hidden and "0".
    for (const auto& c : std::vector<Case>{{"no data", std::nullopt, false, "0"},
                                           {"no count", Json::object(), false, "0"},
                                           {"none new", Json{{"newMessages", 0}}, false, "0"},
                                           {"three", Json{{"newMessages", 3}}, true, "3"},
                                           {"not a number", Json{{"newMessages", "many"}}, false, "0"}}) {
        SCOPED_TRACE(c.name);
        Announce(c.data);
        EXPECT_EQ(manager->AreMessagesAvailable(), c.shown);
        EXPECT_EQ(manager->newMessagesCountText->text(), c.text);
        // The button stays usable in all the cases, since it depends on the sign-in and on having
        // a configuration, not on the count.
        EXPECT_TRUE(button->interactable());
    }
    Announce(Json{{"newMessages", 3}});
    manager->OnNotificationCenterButtonPressed();
    // The badge goes with the press itself, before the page has been answered.
    EXPECT_FALSE(manager->AreMessagesAvailable());
    ASSERT_TRUE(AnswerNextLoad(0));
    ASSERT_TRUE(Settle(manager->pending));
    // Signing out hides the page and the badge; the overlay stays until closed.
    Announce(Json{{"newMessages", 2}});
    // Raises the static event that the manager subscribes to in StartAsync, so this covers the
    // subscription as well as the handler.
    VantorSDK::Scripts::Dashboard::DashboardManager::OnSetupUnauth->Raise();
    EXPECT_FALSE(manager->AreMessagesAvailable());
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(manager->webView->WebViewVisible());
    EXPECT_TRUE(manager->IsNotificationCenterVisible());
}

TEST_F(NotificationCenterManagerTest, AnOpenEndsQuietlyWhenClosedAndAFailedLoadAlertsAndCloses) {
    SignInPlayer();
    int closes = 0;
    manager->Closed += rt::Delegate<>([&] { ++closes; });
    // Closed while the page loads: the open stops, no alert.
    manager->OnNotificationCenterButtonPressed();
    // Waits until the load has started but does not answer it, so that Close arrives in the middle
    // of the open.
    ASSERT_TRUE(RunUntil([&] { return Loads() == 1; }));
    auto close = manager->Close();
    ASSERT_TRUE(Settle(close));
    ASSERT_TRUE(Settle(manager->pending));
    // Closing during the load ends the open's task as a success and not as a failure; that is what
    // keeps the error alert away.
    EXPECT_TRUE(manager->pending.IsCompletedSuccessfully());
    EXPECT_TRUE(Alerts().empty());
    EXPECT_FALSE(manager->IsNotificationCenterVisible());
    EXPECT_EQ(closes, 1);

    // The page fails: the error alert, the web view hidden, the message center closed.
    manager->OnNotificationCenterButtonPressed();
    ASSERT_TRUE(RunUntil([&] { return Loads() == 2; }));
    // The test does not call Close this time. The failed open closes the message center itself,
    // which takes the count of Closed events from 1 to 2.
    View().PageHttpError("HTTP/1.1 500 Internal Server Error");
    ASSERT_TRUE(Settle(manager->pending));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Error"});
    EXPECT_EQ(VantorSDK::Scripts::Popups::AlertManager::Instance()->CurrentAlert()->Message, "Something went wrong! Please try again later.");
    EXPECT_FALSE(manager->IsNotificationCenterVisible());
    EXPECT_EQ(closes, 2);
    // A failed open must give the button back too, or the player could not try again.
    EXPECT_TRUE(button->interactable());
}

TEST_F(NotificationCenterManagerTest, ThePopupFrameScalesDownOnlyAndTheNormalFrameComesBack) {
    SignInPlayer();
    struct Case {
        float scale, expected;
        bool header;
    };
    // A scale above 1 is cut to 1, so 1.5 gives 1.0, while 0.8 stays 0.8. The header and the
    // pop-up's close button take turns: exactly one of them is active.
    for (const auto& c : std::vector<Case>{{1.5f, 1.0f, true}, {0.8f, 0.8f, false}}) {
        SCOPED_TRACE(c.scale);
        auto loads = Loads();
        auto open = manager->OpenWithoutAnimation(std::nullopt, "7", c.scale, c.header, "push");
        ASSERT_TRUE(AnswerNextLoad(loads));
        ASSERT_TRUE(Settle(open));
        EXPECT_FLOAT_EQ(manager->notificationCenterWindow->localScale().x, c.expected);
        EXPECT_EQ(manager->notificationCenterHeader->activeSelf(), c.header);
        EXPECT_EQ(manager->popupCloseButtton->activeSelf(), !c.header);
    }
    // The same call that the pop-ups make when a pop-up closes; it follows the 0.8 case, so the
    // window has to grow back to full size.
    manager->ConfigureUI({1, 1, 1}, true, false);
    EXPECT_FLOAT_EQ(manager->notificationCenterWindow->localScale().x, 1.0f);
    // A command run after the overlay went reports it.
    auto before = Loads();
    auto open = manager->OpenWithoutAnimation(std::nullopt, std::nullopt, 1, true, std::nullopt);
    ASSERT_TRUE(AnswerNextLoad(before));
    ASSERT_TRUE(Settle(open));
    auto command = open.GetResult();
    // The command is already in hand when the overlay is destroyed, so Execute has to notice this
    // and log an error instead of using the destroyed object.
    engine::Object::DestroyImmediate(manager->notificationCenterOverlayAnimator->gameObject());
    command->Execute();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "NotificationCenterManager: cannot open the notification center; it was destroyed."));
}

namespace {

using VantorSDK::Scripts::Config::testsupport::Call;
using VantorSDK::Scripts::Config::testsupport::Reply;
using VantorSDK::Scripts::Config::testsupport::Script;
using VantorSDK::Scripts::DeepLinking::DeepLinkInfo;

// A message-center handler for "reload" in both forms.
class ReloadHandler : public NotificationCenterBaseHandler, public Script {
public:
    std::string ActionName() const override { return "reload"; }
    // The link form records a call without a message; the JSON form below also passes the message
    // on, so that the test can compare its content.
    rt::Task<bool> HandleAction(DeepLinkInfo, Args args) override { return Answer(args); }
    rt::Task<bool> HandleAction(std::string, Json message, ArgsPtr args) override { return Answer(args, message); }
};

// A deep-link handler that takes every link it is offered.
class AnyLinkHandler : public VantorSDK::Scripts::Config::SequentialEventHandler<DeepLinkInfo>, public Script {
public:
    // Overrides Handle itself and compares no action name, so a link that comes this far is always
    // recorded, whatever the reply set for it.
    rt::Task<bool> Handle(DeepLinkInfo, Args args) override { return Answer(args); }
};

} // namespace

TEST_F(NotificationCenterManagerTest, ThePagesMessagesAndLinksReachTheChainsWithTheManager) {
    std::vector<Call> calls;
    // The factories are registered before the page sends anything, because routing an event
    // retrieves the configuration. They write to calls by reference, so the list is declared ahead
    // of them.
    engine::Resources::RegisterAsset("Event Config/Notification Center Event Processor Config", [&] {
        auto processor = std::make_unique<VantorSDK::Scripts::Config::NotificationCenterEventProcessorConfig>();
        auto* reload = engine::ScriptableObject::CreateInstance<ReloadHandler>();
        reload->label = "reload";
        reload->reply = Reply::Take;
        reload->calls = &calls;
        processor->handlers.emplace_back(reload);
        return processor;
    });
    AnyLinkHandler* links = nullptr;
    engine::Resources::RegisterAsset("Event Config/Deep Link Event Processor Config", [&] {
        auto processor = std::make_unique<VantorSDK::Scripts::Config::DeepLinkEventProcessorConfig>();
        links = engine::ScriptableObject::CreateInstance<AnyLinkHandler>();
        links->label = "deep link";
        // Declining lets the test see both that the link got here and that the manager then warns
        // about a link nobody took.
        links->reply = Reply::Decline;
        links->calls = &calls;
        processor->handlers.emplace_back(links);
        return processor;
    });
    SignInPlayer();
    manager->OnNotificationCenterButtonPressed();
    ASSERT_TRUE(AnswerNextLoad(0));
    ASSERT_TRUE(Settle(manager->pending));

    View().PagePostsMessage(R"({"action":"reload","x":1})");
    // Routing runs in a coroutine that waits for the configuration and the handler, so a few
    // frames must pass before the calls are counted.
    fx.Frames(3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, Json::parse(R"({"action":"reload","x":1})"));
    // The handler receives the general argument type; the cast shows that it is the message
    // center's own kind, which carries the manager.
    auto* args = dynamic_cast<NotificationCenterManager::NotificationCenterArgs*>(calls[0].args.get());
    ASSERT_TRUE(args);
    EXPECT_EQ(args->NotificationCenter(), manager);

    // Malformed messages run no action. Each is one error line, but for text that is no JSON at all: the
    // parse line, then the line of each handler it reaches as a bare text, then the chain's own.
    struct Malformed {
        std::string message;
        size_t errorLines;
    };
    // With one handler registered, "not json" gives 1 + 1 + 1 = 3 lines. The brackets are
    // balanced, 41 arrays deep, yet they count like text that is no JSON. The text of 70000
    // characters stops at a single line, so it never gets as far as the handlers.
    for (const auto& c : std::vector<Malformed>{{"not json", 3},
                                                {R"({"action":7})", 1},
                                                {R"({"action":"unknown"})", 1},
                                                {"[" + std::string(40, '[') + std::string(41, ']'), 3},
                                                {std::string(70000, 'x'), 1}}) {
        SCOPED_TRACE(c.message.substr(0, 20));
        fx.ClearLines();
        View().PagePostsMessage(c.message);
        fx.Frames(3);
        // Still the one call from the valid "reload" message above.
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(fx.CountLines(engine::LogType::Error), c.errorLines) << ::testing::PrintToString(fx.Messages(engine::LogType::Error));
    }

    // A link the message-center chain takes; one it does not goes on to the deep-link chain, and one
    // that neither takes is reported.
    calls.clear();
    View().PageNavigates("msgcenter://reload");
    fx.Frames(3);
    // The deep-link handler would have recorded the link as well, so a list with "reload" alone
    // shows that a taken link goes no further.
    EXPECT_EQ(VantorSDK::Scripts::Config::testsupport::Names(calls), std::vector<std::string>{"reload"});
    calls.clear();
    fx.ClearLines();
    View().PageNavigates("msgcenter://close");
    fx.Frames(3);
    EXPECT_EQ(VantorSDK::Scripts::Config::testsupport::Names(calls), std::vector<std::string>{"deep link"});
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "NotificationCenterManager: did not find any handler for 'msgcenter://close'"));
}

TEST_F(NotificationCenterManagerTest, TheConfigurationMakesOneManagerForASceneWithout) {
    // The resource has to exist before Retrieve is called below; its template path is what a new
    // manager is made from.
    fx.WriteResource("Notification Center Config.json",
                     R"({"$type": "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterConfig",
                         "notificationCenterManagerTemplate": "Prefabs/Notification Center"})");
    auto* existing = VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterConfig::Retrieve();
    ASSERT_TRUE(existing);
    // A manager already in the scene is returned as it is, and the template is left alone.
    EXPECT_EQ(existing->GetOrCreateNotificationCenter(), manager);
    // Destroyed immediately, so that the next call already finds the scene without a manager.
    engine::Object::DestroyImmediate(manager->gameObject());
    auto* made = existing->GetOrCreateNotificationCenter();
    ASSERT_TRUE(made);
    // Asking again must give the manager just made, not a second one.
    EXPECT_EQ(existing->GetOrCreateNotificationCenter(), made);
    EXPECT_EQ(NotificationCenterManager::Instance(), made);
}
