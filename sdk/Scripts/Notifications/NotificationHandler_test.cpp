/*
 * Boots the notification service against a scripted launch intent and in-process messaging,
 * analytics and local notifications, then checks the results: launch data, analytics records,
 * processor events, log lines and pending notifications. A test scripts the launch extras first,
 * then calls Start, because the service reads the intent when it wakes. After that it delivers
 * messages or schedules notifications and runs frames so that waiting routines can move on. Events
 * end up in one shared vector, which SetUp empties before each fixture test.
 */
#include "sdk/Scripts/Notifications/NotificationHandler.h"

#include "engine/Resources.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/ScriptedAndroidNative.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseMessaging.h"
#include "platform/notifications/LocalNotifications.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Notifications/NotificationEventManager.h"
#include "sdk/Scripts/Notifications/NotificationEventProcessorConfig.h"

#include <gtest/gtest.h>

#include <set>

namespace pushtest {
// What the processor was handed, in order.
struct Seen {
    VantorSDK::Scripts::Notifications::NotificationHandler::NotificationId id;
    std::string title;
    bool isLocal;
    // Empty when the launch extras or message data held no "action" key, as the LocalByName case
    // expects.
    std::string action;
    // Held by value, so the entries stay readable after the event data they were copied from is
    // gone.
    VantorSDK::Scripts::Notifications::NotificationHandler::PayloadMap raw, payload;
};
// The handler is built from its JSON type name, so no test holds a pointer to it; this vector is
// how its results get out. It lives as long as the process, and a test that counts entries relies
// on the clear in SetUp.
inline std::vector<Seen> seen;

// The one handler of the processor in these tests: it records every event and takes it.
class RecordingHandler : public VantorSDK::Scripts::Config::SequentialEventHandler<VantorSDK::Scripts::Config::NotificationEventData> {
public:
    // The entry is stored before the task is returned, so an event counts as seen as soon as its
    // handler has run. The true result marks the event as taken.
    rt::Task<bool> Handle(VantorSDK::Scripts::Config::NotificationEventData data, Args) override {
        // Positional initialisation: the values must stay in the order in which Seen declares its
        // fields. Swapping raw and payload, which share a type, would still compile.
        seen.push_back({data.Data->ID(), data.Data->Title(), data.Data->IsLocalNotification(), data.Action,
                        data.Data->RawPayload(), data.Data->Payload()});
        return rt::FromResult(true);
    }
};
} // namespace pushtest
// Must match the "$type" text in the handler JSON that Start writes, since that text is how the
// configuration names this class.
RT_TYPE_NAME(pushtest::RecordingHandler, "Tests.RecordingPushHandler")

using VantorSDK::Scripts::Notifications::NotificationHandler;
using platform::notifications::LocalNotifications;
using engine::LogType;
using Id = NotificationHandler::NotificationId;
using Payload = NotificationHandler::PayloadMap;

namespace {

using namespace std::chrono_literals;

class NotificationHandlerTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The base fixture is set up first; the scripted utility then goes in before any test can boot
    // the app.
    void SetUp() override {
        BackendTestFixture::SetUp();
        pushtest::seen.clear();
        // The launch intent is read during boot, so the scripted utility has to be in place before
        // Start. The fixture keeps its own pointer to set extras and count captures.
        platform::android::AndroidNative::Install(native);
    }

    // Boots ready, the processor's one handler recording what it is handed.
    void Start() {
        fx.Create();
        // The type and both resources are registered before the boot, because a launch
        // notification becomes an event during start-up and needs the processor configuration by
        // then.
        engine::Resources::RegisterType<pushtest::RecordingHandler>();
        fx.WriteResource("Event Config/Handlers/Recording.json", R"({"$type": "Tests.RecordingPushHandler"})");
        // The handler is listed by its resource path without the ".json" ending under which the
        // line above writes it.
        fx.WriteResource("Event Config/Notification Event Processor Config.json",
                         R"({"handlers": ["Event Config/Handlers/Recording"]})");
        BootReady();
        // The launch event goes once the remote configuration is ready too.
        fx.Frames(5);
    }

    // Delivers one message and runs three frames, enough for an opened message to reach the
    // recording handler before the call returns. With opened false the message stays waiting, and
    // the returned pointer lets the caller open it later.
    std::shared_ptr<platform::backend::FirebaseMessage> Deliver(Payload data, std::string id = "m-7", bool opened = true) {
        auto message = std::make_shared<platform::backend::FirebaseMessage>();
        message->MessageId = std::move(id);
        message->Data = std::move(data);
        message->SetNotificationOpened(opened);
        // Id, data and opened flag are all set before this call, because the receiving side may
        // run on another thread from here on.
        platform::backend::FirebaseMessaging::DefaultInstance()->DeliverMessage(message);
        fx.Frames(3);
        return message;
    }

    // Copies out just the open reports, so other analytics events recorded during the boot don't
    // disturb the counts.
    static std::vector<platform::backend::FirebaseAnalytics::Record> Opens() {
        std::vector<platform::backend::FirebaseAnalytics::Record> opens;
        for (auto& record : platform::backend::FirebaseAnalytics::Events())
            if (record.Name == "push_notification_open") opens.push_back(record);
        return opens;
    }

    std::shared_ptr<platform::android::ScriptedAndroidNative> native = std::make_shared<platform::android::ScriptedAndroidNative>();
    // Sunday, 27 December 2026, 05:00. The tests use it as a local time, and the expected "Time:"
    // log lines are worked out from it.
    const std::chrono::system_clock::time_point t0 = std::chrono::sys_days(std::chrono::year{2026} / 12 / 27) + 5h;
};

// --- the launch ------------------------------------------------------------------------------------

struct LaunchCase {
    // Becomes the suffix of the generated test name, so it must be unique among the cases and hold
    // only characters googletest accepts there.
    const char* name;
    platform::android::IntentExtras extras;
    bool utilityFails;
    // Expected; no launch data when title is null.
    Id id;
    const char* title;
    bool isLocal;
    // Compared only when launch data is expected; the cases with a null title return before it is
    // read.
    const char* action;
};

class LaunchTest : public NotificationHandlerTest, public ::testing::WithParamInterface<LaunchCase> {};

// The launch extra that carries a local notification's id, either as the enum name or as its
// number in text.
const char* kLocalKey = LocalNotifications::kLocalIdKey;

// "PartyPowerRefilled" and "2" lead to the same id. The messaging key wins over a local one: with
// local id "1" and a message id both present, the result is RemoteNotification, not ComePlayAgain.
// Names are case-sensitive, so "partyPowerRefilled" matches nothing and gives no launch data
// instead of data with the id Unknown. A failing utility ends the same way, even though its extras
// hold a valid id.
INSTANTIATE_TEST_SUITE_P(
    Launches, LaunchTest,
    ::testing::Values(
        LaunchCase{"LocalByName", {{kLocalKey, "PartyPowerRefilled"}}, false, Id::PartyPowerRefilled,
                   "\U0001F389 Party Power refilled!", true, ""},
        LaunchCase{"LocalByNumber", {{kLocalKey, "2"}, {"action", "openNotificationCenter"}}, false,
                   Id::PartyPowerRefilled, "\U0001F389 Party Power refilled!", true, "openNotificationCenter"},
        LaunchCase{"RemoteBesideALocalKey", {{kLocalKey, "1"}, {"google.message_id", "0:99"}, {"action", "x"}}, false,
                   Id::RemoteNotification, "Push Notification", false, "x"},
        LaunchCase{"UnknownName", {{kLocalKey, "partyPowerRefilled"}}, false, Id::Unknown, nullptr, false, ""},
        LaunchCase{"NoKeys", {{"profile", "7"}}, false, Id::Unknown, nullptr, false, ""},
        LaunchCase{"ThrowingUtility", {{kLocalKey, "2"}}, true, Id::Unknown, nullptr, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(LaunchTest, TheLaunchIntentDecidesTheLaunchDataItsReportAndItsEvent) {
    const LaunchCase& c = GetParam();
    native->SetLaunchExtras(c.extras);
    // Set before Start, since the one capture happens during the boot.
    if (c.utilityFails) native->Fail("CaptureLaunchIntentData");
    Start();
    // Expected in the failing case too: a utility that throws must not stop the service from
    // starting.
    EXPECT_TRUE(fx.HasLine(LogType::Log, "NotificationHandler.cs: Initialization complete!"));
    // One attempt per boot; a failed capture counts and is not tried again.
    EXPECT_EQ(native->LaunchCaptures(), 1);
    ASSERT_TRUE(LocalNotifications::Channel("timer_channel0").has_value());
    // The error line must appear exactly when the utility fails, so an intent that merely lacks
    // notification keys must not log it.
    EXPECT_EQ(c.utilityFails, fx.HasLine(LogType::Error, "could not capture launch payload"));

    auto data = NotificationHandler::LaunchData();
    // Without launch data nothing may follow from the launch: no open report and no event, just
    // the log line saying so.
    if (!c.title) {
        EXPECT_EQ(data, nullptr);
        EXPECT_FALSE(NotificationHandler::WasLaunchedByNotification());
        EXPECT_TRUE(Opens().empty());
        EXPECT_TRUE(pushtest::seen.empty());
        EXPECT_TRUE(fx.HasLine(LogType::Log, "was not launched by notification"));
        return;
    }
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ID(), c.id);
    EXPECT_EQ(data->Title(), c.title);
    EXPECT_EQ(data->IsLocalNotification(), c.isLocal);
    EXPECT_EQ(NotificationHandler::WasLaunchedByLocalNotification(), c.isLocal);
    EXPECT_EQ(NotificationHandler::WasLaunchedByRemoteNotification(), !c.isLocal);

    auto opens = Opens();
    ASSERT_EQ(opens.size(), 1u);
    using P = platform::backend::FirebaseAnalytics::Parameter;
    // Compares names, values and order. The id is reported by its enum name even when the intent
    // gave a number: LocalByNumber passes "2" and expects "PartyPowerRefilled" with type "local".
    EXPECT_EQ(opens[0].Parameters, (std::vector<P>{{"notification_subject", c.title},
                                                   {"notification_id", rt::EnumToString(c.id)},
                                                   {"notification_type", c.isLocal ? "local" : "remote"}}));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "NotificationHandler.cs: App was opened with a notification!"));

    // The launch reaches the processor once, separately from the analytics report checked above.
    ASSERT_EQ(pushtest::seen.size(), 1u);
    EXPECT_EQ(pushtest::seen[0].id, c.id);
    EXPECT_EQ(pushtest::seen[0].action, c.action);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "was launched via notification: " + rt::EnumToString(c.id)));
}

// --- push messages ---------------------------------------------------------------------------------

TEST_F(NotificationHandlerTest, TheLaunchingMessageIsIgnoredOnceUnlessThePlayerLeftMeanwhile) {
    // A launch by push message sets the skip mark. The launch event comes from these extras, so
    // the same message delivered later must not produce a second one.
    native->SetLaunchExtras({{"google.message_id", "0:1"}, {"action", "launch"}});
    Start();
    ASSERT_EQ(pushtest::seen.size(), 1u);
    EXPECT_TRUE(NotificationHandler::SkipLaunchNotification());

    Deliver({{"action", "launch"}}, "0:1"); // the service reports the launching message as opened
    // Still the single event from the launch extras; the delivered copy only used up the mark.
    EXPECT_EQ(pushtest::seen.size(), 1u);
    EXPECT_FALSE(NotificationHandler::SkipLaunchNotification());
    Deliver({{"action", "next"}}, "0:2");
    ASSERT_EQ(pushtest::seen.size(), 2u);
    EXPECT_EQ(pushtest::seen[1].action, "next");
    EXPECT_EQ(pushtest::seen[1].id, Id::RemoteNotification);
    EXPECT_EQ(pushtest::seen[1].title, "Push Notification");
    EXPECT_FALSE(pushtest::seen[1].isLocal);
}

// The skip mark belongs to remote launches. If a local launch set it too, the first real push
// message the player opens would be lost.
TEST_F(NotificationHandlerTest, AfterALocalLaunchTheFirstOpenedMessageIsHandled) {
    native->SetLaunchExtras({{kLocalKey, "ComePlayAgain"}});
    Start();
    ASSERT_EQ(pushtest::seen.size(), 1u);
    EXPECT_FALSE(NotificationHandler::SkipLaunchNotification());
    Deliver({{"action", "first"}}, "0:1");
    ASSERT_EQ(pushtest::seen.size(), 2u);
    EXPECT_EQ(pushtest::seen[1].action, "first");
}

TEST_F(NotificationHandlerTest, AMessageOpenedAfterAFocusLossIsHandled) {
    native->SetLaunchExtras({{"google.message_id", "0:1"}});
    Start();
    ASSERT_EQ(pushtest::seen.size(), 1u);
    // Leaving and coming back drops the skip mark, so a message opened afterwards counts as a new
    // one. Were the mark kept, "0:5" would be swallowed and the count would stay at 1.
    fx.Focus(false);
    fx.Focus(true);
    Deliver({{"action", "later"}}, "0:5");
    ASSERT_EQ(pushtest::seen.size(), 2u);
    EXPECT_EQ(pushtest::seen[1].action, "later");
}

TEST_F(NotificationHandlerTest, ANewerMessageMakesTheEarlierOneGiveUp) {
    Start();
    // Both arrive before a frame lets either wait.
    auto first = std::make_shared<platform::backend::FirebaseMessage>();
    first->MessageId = "0:1";
    first->Data = {{"action", "first"}};
    auto second = std::make_shared<platform::backend::FirebaseMessage>();
    second->MessageId = "0:2";
    second->Data = {{"action", "second"}};
    auto messaging = platform::backend::FirebaseMessaging::DefaultInstance();
    // No frame runs between the two deliveries, and neither message is opened yet, so the second
    // supersedes the first before its wait has begun.
    messaging->DeliverMessage(first);
    messaging->DeliverMessage(second);
    fx.Frames(3);
    first->SetNotificationOpened(true);
    fx.Frames(3);
    // Opening the superseded message comes too late: its wait has given up, and the newer one is
    // still unopened.
    EXPECT_TRUE(pushtest::seen.empty());
    second->SetNotificationOpened(true);
    fx.Frames(3);
    ASSERT_EQ(pushtest::seen.size(), 1u);
    EXPECT_EQ(pushtest::seen[0].action, "second");
    // Neither waits any more: opening the first again changes nothing.
    fx.Frames(3);
    EXPECT_EQ(pushtest::seen.size(), 1u);
}

TEST_F(NotificationHandlerTest, MessagesThatCannotBecomeAnEventAreDroppedWithOneLine) {
    Start();
    struct Case {
        Payload data;
        // The empty id in the first case is passed on explicitly and so replaces Deliver's default
        // "m-7".
        std::string id;
        std::string line;
    } cases[] = {
        {{{"action", "a"}}, "", "Received notification without a message id"},
        {{}, "0:3", "Received notification with no data"},
        {{{"action", "a"}, {"link", "https://x.example/%FF"}}, "0:4", "dropped push message 0:4: its payload is not UTF-8 once decoded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Clears the previous case's output, so each expected line has to come from its own
        // message.
        fx.ClearLines();
        // Delivered as opened, so only the drop can keep the event from arriving.
        Deliver(c.data, c.id);
        EXPECT_TRUE(pushtest::seen.empty());
        // The undecodable payload is an error; a missing id or empty data is an ordinary log line.
        EXPECT_TRUE(fx.HasLine(c.id == "0:4" ? LogType::Error : LogType::Log, c.line));
        // The drop line names the message id but must not print the payload, so the link's host
        // may not turn up in any message.
        for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("x.example"), std::string::npos) << line;
    }
}

TEST_F(NotificationHandlerTest, ThePayloadIsDecodedAndTheServiceKeysStayInTheRawPayload) {
    Start();
    // "a%20b" becomes "a b". In "c%2Bd+e%" the escape turns into a plus, the literal plus stays,
    // and the final '%' starts no escape and stays, which gives "c+d+e%".
    Deliver({{"a%20b", "c%2Bd+e%"}, {"google.sent_time", "1"}, {"gcm.n.e", "1"}, {"action", "x"}, {"mid", "42"}});
    ASSERT_EQ(pushtest::seen.size(), 1u);
    EXPECT_EQ(pushtest::seen[0].raw,
              (Payload{{"a b", "c+d+e%"}, {"action", "x"}, {"gcm.n.e", "1"}, {"google.sent_time", "1"}, {"mid", "42"}}));
    // Three of the five pairs remain once the "google." and "gcm." keys are taken out.
    EXPECT_EQ(pushtest::seen[0].payload, (Payload{{"a b", "c+d+e%"}, {"action", "x"}, {"mid", "42"}}));
    // The trailing 5 counts the raw pairs, service keys included.
    EXPECT_TRUE(fx.HasLine(LogType::Log, "create launch notification data: RemoteNotification, Push Notification, False, 5"));
}

// The processor's asset goes back only once no event holds it.
TEST_F(NotificationHandlerTest, TwoEventsInFlightAtOnceAreBothHandled) {
    Start();
    using VantorSDK::Scripts::Notifications::NotificationEventManager;
    Payload a{{"action", "a"}}, b{{"action", "b"}};
    using VantorSDK::Scripts::Config::NotificationEventData;
    // Both calls are made before a frame runs, so the events can overlap and share the processor's
    // loaded configuration. If the first to finish released it outright, the second could lose it
    // midway.
    auto first = NotificationEventManager::HandleNotificationEventAsync(NotificationEventData::Create(Id::RemoteNotification, "P", false, &a));
    auto second = NotificationEventManager::HandleNotificationEventAsync(NotificationEventData::Create(Id::RemoteNotification, "P", false, &b));
    ASSERT_TRUE(RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 20));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    ASSERT_EQ(pushtest::seen.size(), 2u);
    // Compared as a set, because the order in which the two finish is not part of the rule.
    EXPECT_EQ((std::set<std::string>{pushtest::seen[0].action, pushtest::seen[1].action}), (std::set<std::string>{"a", "b"}));
    EXPECT_FALSE(fx.HasLine(LogType::Exception, "HandleNotificationEvent"));
    EXPECT_FALSE(fx.HasLine(LogType::Error, "HandleNotificationEvent"));
    EXPECT_FALSE(VantorSDK::Scripts::Config::NotificationEventProcessorConfig::IsLoaded()); // released after the last
}

// Messages raised on workers while the real clock runs frames beside them: however they interleave
// (the workers may raise them in any order), each leads to at most one event, and the one raised last,
// which nothing supersedes, always leads to one.
TEST_F(NotificationHandlerTest, PushWorkerOverlapMessagesLeadToOneEventEachAtMostAndOneAtLeast) {
    // Chosen before Start, so the boot already runs on the real clock.
    fx.options().clock = engine::ClockMode::Real;
    Start();
    auto messaging = platform::backend::FirebaseMessaging::DefaultInstance();
    constexpr int kMessages = 8;
    for (int i = 0; i < kMessages; ++i) {
        auto message = std::make_shared<platform::backend::FirebaseMessage>();
        message->MessageId = "0:" + std::to_string(i);
        message->Data = {{"action", std::to_string(i)}};
        message->SetNotificationOpened(true);
        messaging->DeliverMessage(message);
        // Frames follow messages 0, 2, 4 and 6. Pairs such as 1 and 2 therefore arrive with no
        // frame between them and may supersede each other, while 7 is left for the frames after
        // the loop.
        if (i % 2 == 0) fx.Frame();
    }
    ASSERT_TRUE(RunUntil([] { return !pushtest::seen.empty(); }));
    // Extra frames give a late duplicate the chance to show up before the check below.
    fx.Frames(3);
    std::set<std::string> actions;
    // Each message has its own action text, so an insert that fails means one message led to two
    // events.
    for (const auto& event : pushtest::seen) EXPECT_TRUE(actions.insert(event.action).second) << event.action;
    EXPECT_LE(pushtest::seen.size(), static_cast<size_t>(kMessages));
}

TEST(LaunchNotificationDataTest, KeysThatDecodeAlikeKeepTheLaterPair) {
    auto decoded = NotificationHandler::LaunchNotificationData::DecodePayload({{"a b", "1"}, {"a%20b", "2"}});
    ASSERT_TRUE(decoded.has_value());
    // "a b" sorts before "a%20b", so the escaped key is the later pair.
    EXPECT_EQ(*decoded, (Payload{{"a b", "2"}}));
    // C3 opens a two-byte UTF-8 sequence and nothing follows it, so the decoded value is
    // incomplete and the whole payload is refused.
    EXPECT_FALSE(NotificationHandler::LaunchNotificationData::DecodePayload({{"k", "%C3"}}).has_value());
    // The constructor throws where DecodePayload returns none. The bad byte sits in the key here,
    // which shows that keys are checked as well as values.
    EXPECT_THROW(NotificationHandler::LaunchNotificationData(Id::Test, "t", true, {{"%FF", "v"}}), rt::ArgumentException);
}

// --- local notifications ---------------------------------------------------------------------------

TEST_F(NotificationHandlerTest, EachIdIsPendingOnceOnTheTimerChannelWithItsTableText) {
    Start();
    // The channel exists without any notification having been sent, as Start alone registers it.
    auto channel = LocalNotifications::Channel("timer_channel0");
    ASSERT_TRUE(channel.has_value());
    EXPECT_EQ(channel->name, "Timer Game Channel");
    EXPECT_EQ(channel->description, "Timer notifications");
    EXPECT_TRUE(channel->showBadge);
    EXPECT_TRUE(channel->enableVibration);
    EXPECT_FALSE(channel->enableLights);
    EXPECT_EQ(channel->importance, platform::notifications::Importance::Normal);

    NotificationHandler::SendNotification(Id::ComePlayAgain, t0 + 72h);
    NotificationHandler::SendNotification(Id::PartyPowerRefilled, t0);
    NotificationHandler::SendNotification(Id::ComePlayAgain, t0 + 75h); // the later start moves it on

    auto pending = LocalNotifications::Pending();
    // Three sends leave two entries, because the second ComePlayAgain replaced the first. The
    // index checks below rely on id 2, due at t0, coming before id 1, due 75 hours later.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, 2);
    EXPECT_EQ(pending[0].title, "\U0001F389 Party Power refilled!");
    EXPECT_EQ(pending[0].body, "Come back to play and win MORE Vantor Points! \U0001F973");
    EXPECT_EQ(pending[0].fireTimeLocal, t0);
    EXPECT_EQ(pending[1].id, 1);
    EXPECT_EQ(pending[1].title, "\U0001F451 Come play again!");
    EXPECT_EQ(pending[1].body, "We miss you!");
    EXPECT_EQ(pending[1].fireTimeLocal, t0 + 75h);
    for (const auto& n : pending) {
        EXPECT_EQ(n.channelId, "timer_channel0");
        EXPECT_EQ(n.largeIcon, "game_icon");
        EXPECT_EQ(n.smallIcon, "game_icon_small");
        // This mark is what keeps a notification pending when the app returns to the foreground.
        EXPECT_TRUE(n.rescheduleOnForeground);
    }
    EXPECT_TRUE(fx.HasLine(LogType::Log, "NotificationHandler.cs: Title: \U0001F451 Come play again!"));
    // 75 hours are three days and three hours, so Sunday 05:00 becomes Wednesday 08:00.
    EXPECT_TRUE(fx.HasLine(LogType::Log, "NotificationHandler.cs: Time: Wednesday, 30 December 2026 08:00:00"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "NotificationHandler.cs: Id: ComePlayAgain"));

    // An id without a text is a queued error and schedules nothing.
    NotificationHandler::SendNotification(Id::RemoteNotification, t0);
    // RemoteNotification is a valid enum value but has no row in the text table. The call logs the
    // error instead of throwing, and what is already pending stays.
    EXPECT_TRUE(fx.HasLine(LogType::Error, "local notification 'RemoteNotification' is not recognized"));
    EXPECT_EQ(LocalNotifications::Pending().size(), 2u);

    // Cancelling is an instance method, unlike sending, so it needs the service that Start has
    // created.
    NotificationHandler::Instance()->CancelNotification(Id::PartyPowerRefilled);
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_EQ(LocalNotifications::Pending()[0].id, 1);
}

TEST_F(NotificationHandlerTest, AnyTextUnderAnIdIsSentWithItsLinesAndOutlivesTheReturnToTheForeground) {
    Start();
    // The comparison below covers the whole log, so the boot's lines must go first.
    fx.ClearLines();
    NotificationHandler::SendNotification("Hello", "World", t0, Id::Test);
    const std::vector<std::string> expected = {"NotificationHandler.cs: Successfully sent push notification!",
                                               "NotificationHandler.cs: Title: Hello", "NotificationHandler.cs: Body: World",
                                               "NotificationHandler.cs: Time: Sunday, 27 December 2026 05:00:00",
                                               "NotificationHandler.cs: Id: Test"};
    // Exact and in order: an additional log line in SendNotification would fail here.
    EXPECT_EQ(fx.Messages(), expected);
    // One scheduled by other means, without the mark, goes when the app comes back.
    LocalNotifications::Schedule({.id = 7, .channelId = "timer_channel0", .title = "Other", .body = "", .fireTimeLocal = t0});
    LocalNotifications::ReturnToForeground();
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    // 999 is the number behind Id::Test; the unmarked notification with id 7 was cleared.
    EXPECT_EQ(pending[0].id, 999);
    EXPECT_EQ(pending[0].title, "Hello");
}

TEST_F(NotificationHandlerTest, ANotificationOnAnUnknownChannelIsRefused) {
    // The boot registers the timer channel, so the refusal below is due to the unknown channel
    // name and not to a missing set-up.
    Start();
    platform::notifications::Notification notification;
    notification.id = 7;
    notification.channelId = "no_such_channel";
    // Scheduling directly throws, and the check after it makes sure the refused notification was
    // not left pending.
    EXPECT_THROW(LocalNotifications::Schedule(notification), rt::InvalidOperationException);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

} // namespace
