/*
 * Turns notifications into events and schedules local ones. On waking, the service registers its
 * channel, reads the launch payload and stores it as launch data; once the backend is ready it
 * subscribes to push messages and reports the launch. An arriving push is waited on by a
 * main-thread routine until it is opened or a newer one replaces it, then goes to
 * NotificationEventManager. A skip flag, set by a push launch, stops that same push from being
 * handled twice. Local notifications are scheduled and cancelled by the number of their id.
 */
#include "sdk/Scripts/Notifications/NotificationHandler.h"

#include "SharedSDK/Scripts/General/ThreadHelper.h"
#include "engine/Console.h"
#include "platform/android/AndroidNative.h"
#include "platform/notifications/LocalNotifications.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/Notifications/LocalNotificationManager.h"
#include "sdk/Scripts/Notifications/NotificationEventData.h"
#include "sdk/Scripts/Notifications/NotificationEventManager.h"

#include <fmt/chrono.h>

#include <utility>

namespace VantorSDK::Scripts::Notifications {

using platform::backend::FirebaseMessage;
using platform::backend::FirebaseMessaging;
using Id = NotificationHandler::NotificationId;

namespace {

Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<NotificationHandler>(); }

struct LocalNotificationText {
    const char* title;
    const char* body;
};

// Doubles as the list of ids that can be sent by id alone: SendNotification refuses an id without
// a row.
const std::map<Id, LocalNotificationText>& LocalNotificationLookup() {
    static const std::map<Id, LocalNotificationText> table = {
        {Id::ComePlayAgain, {"\U0001F451 Come play again!", "We miss you!"}},
        {Id::PartyPowerRefilled, {"\U0001F389 Party Power refilled!", "Come back to play and win MORE Vantor Points! \U0001F973"}},
        {Id::CashOutAvailable, {"\U0001F451 Cash out available!", "You can now cash out your Vantor Points again!"}},
        {Id::Test, {"Test Title", "Test Body"}},
    };
    return table;
}

// Decodes one character at a time, with pos moved on by the decoder. A lone byte FF yields U+FFFD
// over one byte and fails; the bytes EF BF BD yield it over three and pass. Empty text passes.
bool IsUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        // A malformed sequence decodes as U+FFFD over one byte; a real U+FFFD takes three.
        if (rt::DecodeUtf8(text, pos) == U'\uFFFD' && pos - start != 3) return false;
    }
    return true;
}

// URI unescaping: each "%XX" becomes its byte; anything else, '+' and a '%' that starts no escape
// included, stays as it is.
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Two more characters must follow the '%'. In "ab%4" the '%' is at 2 and the size is 4, so
        // 4 < 4 fails and the '%' is kept.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = rt::HexDigitValue(text[i + 1]);
            const int low = rt::HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // For "%41" this is 4 * 16 + 1 = 65, the letter A.
                out.push_back(static_cast<char>(high * 16 + low));
                // Skips the two digits, and the loop's own step skips the '%'. Output is not
                // decoded again: "%2541" becomes "%41".
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The dot is part of the prefix: "google.message_id" matches, "google" alone does not.
bool IsServiceKey(const std::string& key) { return rt::StartsWith(key, "google.") || rt::StartsWith(key, "gcm."); }

// The id the local-id key names: a member name (exactly) or a number; anything else is Unknown.
Id ParseLocalId(const std::string& text) {
    if (auto parsed = rt::TryParseEnum<Id>(text)) return *parsed;
    return Id::Unknown;
}

} // namespace

// --- launch data ------------------------------------------------------------------------------------

bool NotificationHandler::IsLocal(NotificationId id) {
    // A new local id must be added here as well as to the text table, or a launch by it would
    // count as remote.
    return id == Id::ComePlayAgain || id == Id::PartyPowerRefilled || id == Id::CashOutAvailable || id == Id::Test;
}

std::optional<NotificationHandler::PayloadMap> NotificationHandler::LaunchNotificationData::DecodePayload(
    const PayloadMap& rawPayload) {
    PayloadMap decoded;
    for (const auto& [key, value] : rawPayload) {
        std::string k = PercentDecode(key);
        std::string v = PercentDecode(value);
        // One bad key or value rejects the whole payload, so callers never get part of it.
        if (!IsUtf8(k) || !IsUtf8(v)) return std::nullopt;
        // Different raw keys can decode to the same one, as "%61" and "a" do; the entry visited
        // later then wins.
        decoded.insert_or_assign(std::move(k), std::move(v));
    }
    return decoded;
}

NotificationHandler::LaunchNotificationData::LaunchNotificationData(NotificationId id, std::string title, bool isLocal,
                                                                    const PayloadMap& rawPayload)
    : _id(id), _title(std::move(title)), _isLocal(isLocal) {
    // Logs the number of payload entries, not their content.
    engine::Console::Log(rt::Format("create launch notification data: {0}, {1}, {2}, {3}", rt::EnumToString(_id),
                                    _title, _isLocal ? "True" : "False", rawPayload.size()));
    auto decoded = DecodePayload(rawPayload);
    // CaptureLaunchPayload and HandleOpened test the payload with DecodePayload beforehand, so
    // that a bad one is logged there and does not raise here.
    if (!decoded) throw rt::ArgumentException("the notification's payload is not UTF-8 once decoded", "rawPayload");
    _raw = std::move(*decoded);
    // The filter sees decoded keys, so "google%2Eid" is recognized as "google.id" and left out.
    // _raw keeps the service keys.
    for (const auto& [key, value] : _raw)
        if (!IsServiceKey(key)) _payload.emplace(key, value);
}

NotificationHandler::LaunchDataPtr NotificationHandler::CreateBackgroundNotificationData(NotificationId id,
                                                                                        std::string title, bool isLocal,
                                                                                        PayloadMap payload) {
    return std::make_shared<LaunchNotificationData>(id, std::move(title), isLocal, payload);
}

bool NotificationHandler::WasLaunchedByLocalNotification() {
    auto data = LaunchData();
    return data && IsLocal(data->ID());
}

bool NotificationHandler::WasLaunchedByRemoteNotification() {
    auto data = LaunchData();
    // Unknown is neither local nor remote, so such data does not count as a launch by
    // notification.
    return data && !IsLocal(data->ID()) && data->ID() != Id::Unknown;
}

bool NotificationHandler::WasLaunchedByNotification() {
    return WasLaunchedByLocalNotification() || WasLaunchedByRemoteNotification();
}

// Stores launch data only if the launch intent carries a local or remote id key that leads to a
// known id; otherwise neither the launch data nor the skip flag is touched.
void NotificationHandler::CaptureLaunchPayload() {
    PayloadMap payload;
    try {
        IntentDataCallback callback;
        platform::android::AndroidNative::Current()->CaptureLaunchIntentData(callback);
        // Read straight after the native call, so the callback must have been filled by the time
        // that call returns.
        payload = std::move(callback.IntentPayload);
    } catch (...) {
        Logging::ULog::LogErrorThreadSafeQueued("could not capture launch payload");
        // Drops whatever was received before the failure; the empty payload then ends the method
        // below as an ordinary launch.
        payload.clear();
    }
    auto localKey = payload.find(platform::notifications::LocalNotifications::kLocalIdKey);
    const bool remote = payload.count(kREMOTE_ID_KEY) != 0;
    if (localKey == payload.end() && !remote) return;
    Id id = localKey != payload.end() ? ParseLocalId(localKey->second) : Id::Unknown;
    // The remote key wins when both are present: a local id of "Test" next to it still gives
    // RemoteNotification.
    if (remote) id = Id::RemoteNotification;
    if (id == Id::Unknown) return;
    // Tested before the data is built, because the constructor's exception would otherwise leave
    // Awake before the subscription starts.
    if (!LaunchNotificationData::DecodePayload(payload)) {
        Log().LogError("the launch notification's payload is not UTF-8 once decoded; it is ignored");
        return;
    }
    auto row = LocalNotificationLookup().find(id);
    std::string title = IsLocal(id) && row != LocalNotificationLookup().end() ? row->second.title : "Push Notification";
    // Only a push launch is also delivered as a push message; after a local one the next opened push is
    // the player's own.
    *_skipLaunchNotification = remote;
    SetLaunchData(std::make_shared<LaunchNotificationData>(id, std::move(title), IsLocal(id), payload));
}

// Runs from SubscribeWhenReady, after the backend is ready, and logs nothing for an ordinary
// launch.
void NotificationHandler::ReportLaunch() {
    auto data = LaunchData();
    if (!data || !WasLaunchedByNotification()) return;
    Logging::ULog::LogEvent("push_notification_open",
                            {{"notification_subject", data->Title()},
                             {"notification_id", rt::EnumToString(data->ID())},
                             {"notification_type", data->IsLocalNotification() ? "local" : "remote"}});
    engine::Console::Log("NotificationHandler.cs: App was opened with a notification!");
}

// --- the service's start -------------------------------------------------------------------------------

void NotificationHandler::Awake() {
    Singleton<NotificationHandler>::Awake();
    // A duplicate stops here, or it would read the launch payload again and start a second
    // subscription.
    if (IsDuplicate()) return;
    auto* manager = LocalNotificationManager::Instance();
    Log().Log("NotificationHandler.cs: Initializing channels");
    if (manager) manager->Initialize({{kCHANNEL_ID, "Timer Game Channel", "Timer notifications"}});
    // Must come before the routine below, whose ReportLaunch reads the launch data stored here.
    CaptureLaunchPayload();
    engine::Console::Log("NotificationHandler.cs: Initialization complete!");
    StartCoroutine(SubscribeWhenReady(engine::Ref<NotificationHandler>(this)));
}

engine::Routine NotificationHandler::SubscribeWhenReady(engine::Ref<NotificationHandler> self) {
    using FirebaseScripts::FirebaseManager;
    while (!FirebaseManager::IsCreated() || !FirebaseManager::Instance()->IsReady()) co_yield nullptr;
    // Kept so that OnDisable can unsubscribe from the same instance.
    self->_messaging = FirebaseMessaging::DefaultInstance();
    if (self->_messaging)
        self->_messaging->MessageReceived += FirebaseMessaging::MessageHandler::Static<&NotificationHandler::OnMessageReceived>();
    ReportLaunch();
}

void NotificationHandler::OnDisable() {
    // Null when the service is disabled before the backend was ready; there is nothing to
    // unsubscribe then.
    if (_messaging) {
        _messaging->MessageReceived -= FirebaseMessaging::MessageHandler::Static<&NotificationHandler::OnMessageReceived>();
        _messaging.reset();
    }
}

void NotificationHandler::OnApplicationFocus(bool focused) {
    // A message opened after the player left is never the one that launched the app.
    if (!focused) *_skipLaunchNotification = false;
}

// --- push messages ----------------------------------------------------------------------------------

// One message waiting to be opened; a newer message's arrival makes it give up.
struct NotificationHandler::PendingMessage {
    std::shared_ptr<FirebaseMessage> message;
    // Atomic because a message's arrival may set it from another thread while WaitForOpen polls it
    // on the main one.
    std::atomic<bool> superseded{false};
    rt::Delegate<> giveUp;
};

void NotificationHandler::OnMessageReceived(FirebaseMessaging*, const FirebaseMessaging::MessageReceivedEventArgs& args) {
    if (!args.Message) return;
    // Raised before the new message subscribes its own give-up handler, so earlier waiting
    // messages give up and this one does not. When B arrives while A waits, A's routine ends and
    // B's goes on.
    OnNotificationReceived->Raise();
    auto pending = std::make_shared<PendingMessage>();
    pending->message = args.Message;
    // The delegate is stored inside the pending message, so a strong capture would make the
    // message own itself and never be freed.
    std::weak_ptr<PendingMessage> weak = pending;
    pending->giveUp = rt::Delegate<>([weak] {
        if (auto waiting = weak.lock()) waiting->superseded = true;
    }, "GiveUp");
    *OnNotificationReceived += pending->giveUp;
    auto posted = SharedSDK::Scripts::General::ThreadHelper::RunOnMainThread(std::function<void()>([pending] {
        // Evaluated on the main thread, when the posted call runs: the service may have gone since
        // the message arrived.
        auto* handler = IsShuttingDown() ? nullptr : Instance();
        // No routine will start, so its Unsubscribe guard will not run and the handler has to be
        // removed here.
        if (!handler) {
            *OnNotificationReceived -= pending->giveUp;
            return;
        }
        handler->StartCoroutine(WaitForOpen(engine::Ref<NotificationHandler>(handler), pending));
    }));
    rt::Forget(posted, "NotificationHandler.OnMessageReceived");
}

engine::Routine NotificationHandler::WaitForOpen(engine::Ref<NotificationHandler>, std::shared_ptr<PendingMessage> pending) {
    // The give-up handler goes however the wait ends, the routine's stop included.
    struct Unsubscribe {
        std::shared_ptr<PendingMessage> pending;
        ~Unsubscribe() { *OnNotificationReceived -= pending->giveUp; }
    } unsubscribe{pending};
    while (!pending->message->NotificationOpened() && !pending->superseded) co_yield nullptr;
    // Being superseded takes precedence, even if the message was opened before the routine
    // resumed.
    if (pending->superseded) co_return;
    HandleOpened(*pending->message);
}

void NotificationHandler::HandleOpened(const FirebaseMessage& message) {
    PayloadMap data(message.Data.begin(), message.Data.end());
    // Checked ahead of the id and data tests, so the launch message uses up the flag even when it
    // would fail them. The flag skips one message and is then cleared.
    if (*_skipLaunchNotification) {
        // The message that launched the app: its launch data is handled already.
        *_skipLaunchNotification = false;
        return;
    }
    if (message.MessageId.empty()) {
        Logging::ULog::LogVerbose("NotificationHandler.cs - MessageReceived: Received notification without a message id");
        return;
    }
    if (data.empty()) {
        Logging::ULog::LogVerbose("NotificationHandler.cs - MessageReceived: Received notification with no data");
        return;
    }
    // Creating the event from such a payload would throw inside the waiting routine.
    if (!LaunchNotificationData::DecodePayload(data)) {
        // Only the id: the payload may carry links and personal data.
        Log().LogError("dropped push message " + message.MessageId + ": its payload is not UTF-8 once decoded");
        return;
    }
    // The instance is not asked for during shutdown; without a manager the opened message is
    // dropped.
    auto* events = NotificationEventManager::IsShuttingDown() ? nullptr : NotificationEventManager::Instance();
    if (!events) return;
    events->HandleNotificationEvent(
        Config::NotificationEventData::Create(Id::RemoteNotification, "Push Notification", false, &data));
}

// --- local notifications ----------------------------------------------------------------------------

void NotificationHandler::SendNotification(NotificationId which, std::chrono::system_clock::time_point when,
                                           const std::string& payloadIos) {
    const auto& table = LocalNotificationLookup();
    auto row = table.find(which);
    // Ids without a built-in text, RemoteNotification among them, are logged and not scheduled.
    if (row == table.end()) {
        Logging::ULog::LogErrorThreadSafeQueued("local notification '" + rt::EnumToString(which) + "' is not recognized");
        return;
    }
    SendNotification(row->second.title, row->second.body, when, which, payloadIos);
}

void NotificationHandler::SendNotification(const std::string& title, const std::string& body,
                                           std::chrono::system_clock::time_point deliveryTime, NotificationId id,
                                           const std::string&) {
    using platform::notifications::LocalNotifications;
    // Both services must be available, as the channel used below is registered through
    // LocalNotificationManager.
    if (IsShuttingDown() || !Instance() || !LocalNotificationManager::Instance()) return;
    platform::notifications::Notification notification;
    // The enum's number is the platform id, so there is one slot per NotificationId and
    // CancelNotification can find it later.
    notification.id = static_cast<int>(id);
    notification.channelId = kCHANNEL_ID;
    notification.title = title;
    notification.body = body;
    notification.fireTimeLocal = deliveryTime;
    notification.largeIcon = "game_icon";
    notification.smallIcon = "game_icon_small";
    notification.rescheduleOnForeground = true;
    // Replaces a notification already scheduled under this id. It has to come before Schedule, or
    // it would cancel the new one.
    LocalNotifications::Cancel(notification.id);
    LocalNotifications::Schedule(notification);
    engine::Console::Log("NotificationHandler.cs: Successfully sent push notification!");
    engine::Console::Log("NotificationHandler.cs: Title: " + title);
    engine::Console::Log("NotificationHandler.cs: Body: " + body);
    // The invariant full date-time pattern.
    engine::Console::Log(fmt::format("NotificationHandler.cs: Time: {:%A, %d %B %Y %H:%M:%S}",
                                     std::chrono::floor<std::chrono::seconds>(deliveryTime)));
    engine::Console::Log("NotificationHandler.cs: Id: " + rt::EnumToString(id));
}

void NotificationHandler::CancelNotification(NotificationId id) {
    // Uses the same number that SendNotification scheduled under.
    platform::notifications::LocalNotifications::Cancel(static_cast<int>(id));
}

} // namespace VantorSDK::Scripts::Notifications
