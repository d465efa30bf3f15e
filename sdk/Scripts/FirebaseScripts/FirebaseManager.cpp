/*
 * Brings up the backend connection and sends signed cloud-function calls through it. Awake leads
 * through the dependency check to the InitializeFirebase coroutine, which fills auth, functions
 * and messaging, waits for the server's remote config and then sets isReady, the flag
 * WaitForReadyAsync polls. A call goes from CallHttpsFunctionAsync to SendAsync, which waits for
 * the advertising identifier, has addAppInfo complete and sign the envelope, and passes the reply
 * through Guard to the caller's task. Auth events refresh the cached id token, and the messaging
 * callbacks move to the main thread before they touch shared state.
 */
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Measurement/TimingMeasurement.h"
#include "runtime/Guid.h"

#include "SharedSDK/Scripts/General/ThreadHelper.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseCrashlytics.h"
#include "platform/backend/FirebaseMessage.h"
#include "platform/backend/HttpsCallableResult.h"
#include "platform/backend/RequestSignature.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Crypto.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Attributes/LinkedSingletonAttribute.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "sdk/Scripts/FirebaseScripts/BackendHooks.h"
#include "sdk/Scripts/FirebaseScripts/EmulatorChecker.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUserExtensions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <cstdio>
#include <random>

namespace VantorSDK::Scripts::FirebaseScripts {

using Extensions::FirebaseUserExtensions;
using Logging::ULog;
using platform::backend::DependencyStatus;
using platform::backend::FirebaseAnalytics;
using platform::backend::FirebaseApp;
using platform::backend::FirebaseAuth;
using platform::backend::FirebaseCrashlytics;
using platform::backend::FirebaseMessaging;
using platform::backend::HttpsCallableResult;
using SharedSDK::Scripts::General::ThreadHelper;

namespace {

// Keeps cancellation apart from failure: a call stopped because play mode ended reaches the caller
// as cancelled, anything else as a fault.
void Fail(rt::TaskCompletionSource<CallableFunctionResult>& source, const std::exception_ptr& failure) {
    if (rt::ExceptionAs<rt::OperationCanceledException>(failure))
        source.TrySetCanceled(failure);
    else
        source.TrySetException(failure);
}

} // namespace

FirebaseManager::FirebaseManager() {
    // Service codes that have an alert of their own, matched as whole strings. Guard shows the
    // generic alert for a code that has no entry here.
    errorMapping = {{"quarvo/geofencing", ErrorType::Geofencing}, {"quarvo/vpn", ErrorType::VPN}};
}

// --- start-up -------------------------------------------------------------------------------------

void FirebaseManager::Awake() {
    Singleton<FirebaseManager>::Awake();
    // A duplicate stops here, before it can start a second check or subscribe to auth and
    // messaging.
    if (IsDuplicate() || _instance->Get() != this) return;
    ULog::Log("FirebaseManager: Checking to ensure Firebase dependencies are available...");
    IsCheckingDependencies = true;
    // The continuations below run later and test this Ref, since the manager may have been
    // destroyed by then.
    engine::Ref<FirebaseManager> self(this);
    if (!FirebaseApp::DefaultInstance()) {
        // The program (or a test) makes the app before start-up; without one the check fails, and, like
        // a real check, it answers on a later frame.
        rt::OnNextFrame([self] {
            if (!self) return;
            engine::Console::LogError("FirebaseManager: no backend app was created before start-up");
            self->OnDependenciesChecked(DependencyStatus::UnavailableOther);
        });
        return;
    }
    auto check = Measurement::TimingMeasurement::Profiled(FirebaseApp::CheckAndFixDependenciesAsync(),
                                                          "CheckAndFixDependenciesAsync");
    auto checked = check.ContinueWith(
        [self](rt::Task<DependencyStatus> done) {
            // Exception() is read only from a faulted task; for a cancelled one an exception is
            // made, so that the log call has something to report.
            if (!done.IsCompletedSuccessfully()) {
                // The check itself failed: the connection stays in its checking state.
                auto failure = done.IsFaulted() ? done.Exception()->InnerExceptions().front()
                                                : std::make_exception_ptr(rt::TaskCanceledException());
                ULog::Log(failure, "CheckAndFixDependenciesAsync", false, true);
                return;
            }
            if (self) self->OnDependenciesChecked(done.GetResult());
        },
        rt::TaskScheduler::MainThread);
    rt::Forget(checked, "FirebaseManager.OnDependenciesChecked");
}

// Starts the initialization only for Available. With any other status the error is logged and
// isReady is not set, so callers of WaitForReadyAsync wait until their time limit.
void FirebaseManager::OnDependenciesChecked(DependencyStatus status) {
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        engine::Console::LogError("Could not resolve all Firebase dependencies: " + rt::EnumToString(status));
    } else {
        engine::Console::Log("Dependencies found for firebase -- starting init");
        StartCoroutine(InitializeFirebase());
    }
    IsCheckingDependencies = false;
}

// Fills auth, functions and messaging before its first yield, then waits frame by frame for the
// remote config. CallHttpsFunctionAsync tests functions and not isReady, so calls can already go
// out while this coroutine is still waiting.
engine::Routine FirebaseManager::InitializeFirebase() {
    using Measurement::SamplerScope;
    std::shared_ptr<FirebaseApp> app;
    {
        // The braces end the sampler together with the step it measures, so app has to be declared
        // outside them.
        SamplerScope sampler("createApp");
        app = FirebaseApp::DefaultInstance();
        if (!app) ULog::LogError("init Firebase: Firebase default instance is null");
    }
    if (!app) throw rt::NullReferenceException("init Firebase: Firebase default instance is null");
    // Nothing is collected before the consent is known.
    FirebaseAnalytics::SetAnalyticsCollectionEnabled((*BackendHooks::IsTrackingAllowed)());
    FirebaseCrashlytics::SetCrashlyticsCollectionEnabled((*BackendHooks::IsTrackingAllowed)());
    {
        SamplerScope sampler("initFirebaseAuth");
        ULog::Log("FirebaseManager.InitializeFirebase() - Auth");
        auth = app->Auth();
    }
    {
        SamplerScope sampler("initFirebaseFunctions");
        ULog::Log("FirebaseManager.InitializeFirebase() - Functions");
        functions = app->Functions();
    }
    // Only fetched here. SetUpMessaging subscribes and registers once the terms are agreed, and
    // does nothing when this is null.
    _messaging = app->Messaging();
    // Both handlers are bound to this manager, so OnDestroy must remove the same two; otherwise
    // auth, which is shared, could call into a destroyed object.
    auth->IdTokenChanged += FirebaseAuth::Handler::Member<&FirebaseManager::OnIdTokenChanged>(this);
    auth->StateChanged += FirebaseAuth::Handler::Member<&FirebaseManager::OnAuthStateChanged>(this);

    ULog::Log("FirebaseManager.InitializeFirebase() - Remote Config");
    remoteConfig = RemoteConfig::Instance();

    // The terms may be agreed long after this point, even after the manager is gone, so the action
    // holds a Ref and not a bare pointer.
    engine::Ref<FirebaseManager> self(this);
    (*BackendHooks::WhenTermsAgreed)([self] {
        if (self) self->SetUpMessaging();
    });

    {
        SamplerScope sampler("waitForRemoteConfig");
        while (!remoteConfig || !remoteConfig->IsServerRemoteConfigInitialized) {
            // When the config singleton has gone, the reference is dropped, so the loop condition
            // stops at its null test and does not read the flag through it. The coroutine then
            // goes on yielding and isReady is not set.
            if (!RemoteConfig::IsCreated()) remoteConfig = nullptr;
            co_yield nullptr;
        }
    }

    ULog::Log("FirebaseManager.InitializeFirebase() - Ready!");
    isReady = true;
    ULog::LogVerbose("FirebaseManager.InitializeFirebase() - Verbose logging enabled!");
    FollowTrackingConsent();
}

// Reads the consent again, because it may have changed during the remote-config wait, and applies
// it to both collectors. Only when it is still missing is an action left with the gate to switch
// them on later. That action captures nothing, so it does not depend on the manager still
// existing.
void FirebaseManager::FollowTrackingConsent() {
    const bool allowed = (*BackendHooks::IsTrackingAllowed)();
    FirebaseCrashlytics::SetCrashlyticsCollectionEnabled(allowed);
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(allowed);
    if (allowed) return;
    (*BackendHooks::WhenTrackingAllowed)([] {
        FirebaseCrashlytics::SetCrashlyticsCollectionEnabled(true);
        FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
        ULog::LogTagged("tracking is permitted, enabled crashlytics and analytics", "InitializeFirebase");
    });
}

void FirebaseManager::SetUpMessaging() {
    // The flag keeps a second call from subscribing the handlers twice, and tells OnDestroy
    // whether there are any to remove.
    if (_messagingHooked || !_messaging) return;
    _messagingHooked = true;
    ULog::Log("FirebaseManager.InitializeFirebase() - Cloud Messaging - Terms Agreed");
    // Listening first, so that the token announced by turning registration on is not missed.
    _messaging->TokenReceived += FirebaseMessaging::TokenHandler::Static<&FirebaseManager::OnTokenReceived>();
    _messaging->MessageReceived += FirebaseMessaging::MessageHandler::Static<&FirebaseManager::OnMessageReceived>();
    _messaging->SetTokenRegistrationOnInitEnabled((*BackendHooks::AreTermsAgreed)());
    // The device registers for push only once the player has agreed to the terms.
    GetFirebaseIID();
}

void FirebaseManager::OnDestroy() {
    // A duplicate must skip this block. It subscribed nothing itself, and the messaging handlers
    // are static, so removing them would silence the live manager.
    if (_instance->Get() == this) {
        if (auth) {
            auth->IdTokenChanged -= FirebaseAuth::Handler::Member<&FirebaseManager::OnIdTokenChanged>(this);
            auth->StateChanged -= FirebaseAuth::Handler::Member<&FirebaseManager::OnAuthStateChanged>(this);
        }
        if (_messaging && _messagingHooked) {
            _messaging->TokenReceived -= FirebaseMessaging::TokenHandler::Static<&FirebaseManager::OnTokenReceived>();
            _messaging->MessageReceived -=
                FirebaseMessaging::MessageHandler::Static<&FirebaseManager::OnMessageReceived>();
        }
    }
    Singleton<FirebaseManager>::OnDestroy();
}

// --- push messaging -------------------------------------------------------------------------------

void FirebaseManager::OnTokenReceived(FirebaseMessaging*, const FirebaseMessaging::TokenReceivedEventArgs& args) {
    // Copied out because args is only a reference, which the queued lambda may outlive. The write
    // to firebaseiid then happens on the main thread.
    std::string token = args.Token;
    auto noted = ThreadHelper::RunOnMainThread(std::function<void()>([token] {
        ULog::Log("FirebaseManager.OnTokenReceived() - Received a registration token");
        firebaseiid = token;
    }));
    rt::Forget(noted, "FirebaseManager.OnTokenReceived");
}

void FirebaseManager::OnMessageReceived(FirebaseMessaging*, const FirebaseMessaging::MessageReceivedEventArgs& args) {
    auto message = args.Message;
    auto noted = ThreadHelper::RunOnMainThread(std::function<void()>([message] {
        if (!message) return;
        ULog::LogLong("FirebaseManager.OnMessageReceived() - Received a new message from: " + message->From);
        // The payload may hold links, codes and personal data: only its size reaches the log.
        if (!message->Data.empty())
            ULog::LogLong(rt::Format("FirebaseManager.OnMessageReceived() - Message: {0} data entries",
                                     message->Data.size()));
    }));
    rt::Forget(noted, "FirebaseManager.OnMessageReceived");
}

// A failure to get the token is logged by GetTokenAsync itself. Starting it fails only without a messaging
// client, which is checked here, where that failure is handled: silent in a test-lab run, an error elsewhere.
void FirebaseManager::GetFirebaseIID() {
    if (!FirebaseMessaging::DefaultInstance()) {
        if (TestScenarios::TestLoops::IsTestScenario) {
            firebaseiid->clear();
            return;
        }
        ULog::LogErrorFormat("FirebaseManager: GetFirebaseIID() error - {0}", {"the messaging client does not exist"});
        return;
    }
    rt::Forget(GetTokenAsync(), "FirebaseManager.GetTokenAsync");
}

rt::Task<void> FirebaseManager::GetTokenAsync() {
    auto messaging = FirebaseMessaging::DefaultInstance();
    if (!messaging) throw rt::InvalidOperationException("the messaging client does not exist");
    auto request = Measurement::TimingMeasurement::Profiled(messaging->GetTokenAsync(), "fcm.GetTokenAsync");
    std::string token;
    std::exception_ptr failure;
    try {
        auto received = co_await request;
        token = received;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed request is only logged: the task ends normally and firebaseiid keeps the value it
    // had, which may be one that OnTokenReceived stored.
    if (failure) {
        ULog::LogErrorFormat("FirebaseManager: GetTokenAsync() error - {0}", {rt::ExceptionMessage(failure)});
        co_return;
    }
    ULog::Log("FirebaseManager.GetTokenAsync() - Obtained the registration token");
    firebaseiid = token;
}

// --- id tokens ------------------------------------------------------------------------------------

// A plain task: a caller whose request waits for the token still gets it when the manager has gone
// meanwhile.
rt::Task<std::string> FirebaseManager::FetchFirebaseIdToken(bool forceRefresh) {
    // After each co_await the manager is reached through this Ref, as it may have been destroyed
    // during the wait.
    engine::Ref<FirebaseManager> self(this);
    auto ready = WaitForReadyAsync(false);
    co_await ready;
    // An empty string stands for "no token": the manager is gone, play is stopping or nobody is
    // signed in. A timeout of the wait above, or a failure of the token request below, reaches the
    // caller as an exception instead.
    if (!self || IsShuttingDown() || !IsSignedIn() || !self->auth) co_return std::string();
    auto user = self->auth->CurrentUser();
    if (!user) co_return std::string();
    auto request = Measurement::TimingMeasurement::Profiled(user->TokenAsync(forceRefresh), "tokenAsync");
    auto token = co_await request;
    if (!self) co_return token;
    if (self->_idToken != token) self->_idToken = token;
    co_return self->_idToken;
}

// The flag tells the two auth events apart. A changed id token makes the cached one stale, so it
// is cleared before the fetch; a changed auth state keeps it until the new one arrives, unless
// nobody is signed in. FetchFirebaseIdToken answers with an empty string after a sign-out during
// the wait, and storing that clears the cache too.
rt::BoundTask<void> FirebaseManager::RefreshIdTokenAsync(bool clearFirst) {
    if (clearFirst) _idToken.clear();
    if (!clearFirst && !IsSignedIn()) {
        _idToken.clear();
        co_return;
    }
    auto fetch = FetchFirebaseIdToken(false);
    auto token = co_await fetch;
    _idToken = token;
}

void FirebaseManager::OnAuthStateChanged(FirebaseAuth*, const FirebaseAuth::EventArgs&) {
    rt::Forget(RefreshIdTokenAsync(false), "FirebaseManager.RefreshIdTokenAsync");
}

void FirebaseManager::OnIdTokenChanged(FirebaseAuth*, const FirebaseAuth::EventArgs&) {
    rt::Forget(RefreshIdTokenAsync(true), "FirebaseManager.RefreshIdTokenAsync");
}

RemoteConfig* FirebaseManager::GetRemoteConfigs() const { return remoteConfig.Get(); }

// Throws when nobody is signed in. A signed-in player can still get an empty string here, in the
// time between OnIdTokenChanged clearing the token and the fetch storing the new one.
const std::string& FirebaseManager::CachedIdToken() const {
    if (!IsSignedIn()) throw rt::InvalidOperationException("user is not signed in");
    return _idToken;
}

// --- state surface --------------------------------------------------------------------------------

bool FirebaseManager::IsSignedIn() {
    // Goes through IsCreated and _instance, not Instance(), so that merely asking does not bring
    // the manager into being.
    if (IsShuttingDown() || !IsCreated()) return false;
    auto* self = _instance->Get();
    return self->auth && self->auth->CurrentUser() != nullptr;
}

bool FirebaseManager::IsAppCreated() { return FirebaseApp::DefaultInstance() != nullptr; }

// Answers at once when the connection is ready, otherwise polls until it is or until
// ReadyWaitLimitMs has passed. With dontCreate the wait leaves it to others to make the manager;
// without it, the predicate calls Instance() on each poll. A stop of play mode surfaces as
// TaskCanceledException and the limit as TimeoutException.
rt::Task<FirebaseManager*> FirebaseManager::WaitForReadyAsync(bool dontCreate) {
    auto ready = [dontCreate] {
        if (IsShuttingDown()) return true; // stops the wait; reported below
        if (dontCreate && !IsCreated()) return false;
        auto* instance = Instance();
        return instance && instance->isReady;
    };
    // The predicate is also true during shutdown, so shutdown is tested separately before the
    // manager is handed out.
    if (ready() && !IsShuttingDown()) return rt::FromResult(Instance());
    auto wait = FirebaseUtil::WaitWhileAsync([ready] { return !ready(); }, ReadyWaitLimitMs);
    return wait.ContinueWith([](rt::Task<bool> done) -> FirebaseManager* {
        bool finished = done.GetResult();
        // Must be tested as well as the result: a shutdown ends the wait as if the connection had
        // become ready, and finished alone could not tell the two apart.
        if (IsShuttingDown()) throw rt::TaskCanceledException("play mode stopped");
        if (!finished)
            throw rt::TimeoutException(
                rt::Format("the backend connection did not become ready within {0} ms", ReadyWaitLimitMs));
        return Instance();
    });
}

// --- the gateway ----------------------------------------------------------------------------------

FirebaseManager::CallTask FirebaseManager::CallHttpsFunctionAsync(std::string functionName) {
    // addAppInfo turns the null into an empty map, so a call without arguments still carries the
    // whole envelope.
    return CallHttpsFunctionAsync(std::move(functionName), nullptr);
}

FirebaseManager::CallTask FirebaseManager::CallHttpsFunctionAsync(std::string functionName, Json data) {
    // Before start-up has made the functions client: a failed call, never a null task.
    if (!functions)
        return rt::FromException<CallableFunctionResult>(rt::InvalidOperationException("the backend connection is not started"));
    auto reference = functions->GetHttpsCallable(functionName);
    // The user at the time of the call. SendAsync compares it with whoever is signed in after its
    // wait. Auth, user and error mapping are handed over as arguments, so the send does not have
    // to read them from a manager that may be gone by then.
    auto user = auth ? auth->CurrentUser() : nullptr;
    rt::TaskCompletionSource<CallableFunctionResult> source;
    // Every way out of the send ends the source.
    rt::Forget(SendAsync(source, std::move(reference), auth, std::move(user), std::move(data), errorMapping),
               "FirebaseManager.SendAsync");
    return source.Task();
}

// The order matters. The advertising identifier comes first, because addAppInfo cancels the call
// when there is none; then the uid is settled, because both the envelope and the signature use it;
// only then is the request signed and sent.
rt::Task<void> FirebaseManager::SendAsync(rt::TaskCompletionSource<CallableFunctionResult> source,
                                          platform::backend::HttpsCallableReference reference,
                                          std::shared_ptr<platform::backend::FirebaseAuth> auth,
                                          std::shared_ptr<platform::backend::FirebaseUser> user, Json data,
                                          std::map<std::string, ErrorType> errors) {
    std::exception_ptr failure;
    try {
        auto advertisingId = (*BackendHooks::WaitForAdvertisingId)();
        // No task means that no user data manager can be made, so the call ends as cancelled and
        // not as failed.
        if (!advertisingId) throw rt::TaskCanceledException("play mode stopped");
        co_await *advertisingId;

        std::optional<std::string> uid;
        if (user) uid = user->UserId();
        if (user && !FirebaseUserExtensions::HasValidUid(user)) {
            // A malformed uid would put an untrustworthy id into the envelope and its signature.
            const std::string oldUid = *uid;
            auto decode = FirebaseUserExtensions::UserIdFromJwtAsync(user, false);
            // Settling turns a fault or cancellation of the decode into a value that can be
            // tested, so a failed correction is logged below and does not end the send.
            auto decoded = co_await rt::Settle(decode);
            // The decoded id has to pass the same validity check before it may replace the old
            // one.
            if (decoded && decoded.Value() && FirebaseUserExtensions::IsValidUserId(*decoded.Value())) {
                ULog::LogWarning("CallHttpsFunc: corrected '" + oldUid + "' -> '" + *decoded.Value() + "'");
                uid = decoded.Value();
            } else {
                if (decoded.IsCanceled())
                    ULog::LogError("CallHttpsFunc: fetch uid task was canceled");
                else if (!decoded)
                    ULog::Log(decoded.Failure(), "CallHttpsFunc", false, true);
                ULog::LogError("CallHttpsFunc: failed to correct '" + oldUid + "'!");
            }
        }
        // The player may have signed out (or in) while the call waited: the call goes with the id token of
        // whoever is signed in now, so the signature names that account.
        if (auto now = auth ? auth->CurrentUser() : nullptr; now != user)
            uid = now ? std::optional<std::string>(now->UserId()) : std::nullopt;
        // Comes after the last change to uid. The map is this coroutine's own copy, so the added
        // fields do not show up in the caller's data.
        addAppInfo(data, uid);
        auto call = reference.CallAsync(data);
        // The caller's task ends as the guarded call does (it stays pending after a blocked-service reply).
        source.TrySetFrom(Guard(call, std::move(errors)));
    } catch (...) {
        failure = std::current_exception();
    }
    // Covers what was thrown before Guard took over; failures of the call itself travel through
    // the task that Guard returns.
    if (failure) Fail(source, failure);
}

// Completes the request in place. A null becomes an empty map, and anything else that is not a map
// is refused. Entries of the caller's that use one of the envelope's names are overwritten. The
// signature is computed once the other fields are in, so a new field belongs above that line.
FirebaseManager::Json& FirebaseManager::addAppInfo(Json& data, const std::optional<std::string>& userId) {
    if (data.is_null()) data = Json::object();
    if (!engine::Application::isPlaying()) throw rt::TaskCanceledException("play mode stopped");
    if (!data.is_object()) throw rt::InvalidCastException("the request must be a map");
    const auto advertisingId = (*BackendHooks::CurrentAdvertisingId)();
    if (!advertisingId) throw rt::TaskCanceledException("play mode stopped");

    // The offset is turned from seconds into hours and keeps its fraction: 19800 seconds give 5.5,
    // and -12600 give -3.5.
    const double offsetHours = static_cast<double>(engine::WallClock::LocalOffset().count()) / 3600.0;
    // Milliseconds since the clock's epoch, as a double: 1.5 seconds after it gives 1500.
    const double nowMs = std::chrono::duration<double, std::milli>(
                             engine::WallClock::UtcNow().time_since_epoch())
                             .count();
    data["bundleid"] = engine::Application::identifier();
    data["platform"] = "Android";
    data["version"] = engine::Application::version();
    data["sdkversion"] = Data::GameConfig::SDKversion();
    data["timezoneoffset"] = rt::FormatDouble(offsetHours);
    data["language"] = engine::ToString(engine::Application::systemLanguage());
    data["currenttimeutc"] = rt::FormatDouble(nowMs);
    // Reading also records the current uid for next time, so this may run only once for each
    // envelope.
    data["lastuid"] = readRecordUID(userId);
    data["appdeviceguid"] = getAppDeviceGUID();
    data["advertid"] = advertisingId->id;
    // Sent as the words "True" and "False", not as a JSON boolean, and it is this text that the
    // signature function receives.
    data["advertidtracking"] = advertisingId->tracking ? "True" : "False";
    // The key is left out while no registration token is known, so calls early in a run may lack
    // it.
    if (!firebaseiid->empty()) data["instanceId"] = firebaseiid;
    // The one shared signature: a fixed key order, whatever the device's locale.
    data["sig"] = platform::backend::ComputeSignature(data, userId, SigningKey());
    return data;
}

// Asked for at each signature and not kept in a member, so the key follows whichever settings are
// current.
std::string FirebaseManager::SigningKey() { return platform::deployment::DeploymentSettings::Current()->SigningKey(); }

// Returns the uid stored by an earlier call, then stores the current one for the next. With "a"
// stored, a call for "b" returns "a", and the call after it returns "b". The read has to come
// before the write. Without a uid, or with an empty one, the stored value stays, so a signed-out
// call still reports the last player.
std::string FirebaseManager::readRecordUID(const std::optional<std::string>& currentUID) {
    std::string last = engine::PlayerPrefs::GetString(kLAST_UID_PREF, "");
    if (currentUID && !currentUID->empty()) {
        engine::PlayerPrefs::SetString(kLAST_UID_PREF, *currentUID);
        engine::PlayerPrefs::Save();
    }
    return last;
}

// Made on first need and saved at once, so later calls and later runs send the same identifier for
// as long as the preference is kept.
std::string FirebaseManager::getAppDeviceGUID() {
    std::string guid = engine::PlayerPrefs::GetString(kAPP_DEVICE_GUID_PREF, "");
    if (guid.empty()) {
        guid = rt::NewGuid();
        engine::PlayerPrefs::SetString(kAPP_DEVICE_GUID_PREF, guid);
        engine::PlayerPrefs::Save();
    }
    return guid;
}

std::string FirebaseManager::hash(const std::string& input) { return rt::Base64Encode(rt::Sha1(input)); }

// Gives a task the caller already holds the same reply handling that SendAsync uses. Guard
// receives its own copy of the mapping, so it does not depend on this object afterwards.
FirebaseManager::CallTask FirebaseManager::CheckForErrors(rt::Task<HttpsCallableResult> task) const {
    return Guard(std::move(task), errorMapping);
}

// Turns the raw call into the caller's task, on the main thread because it may show an alert.
// Cancellation and faults pass through; a null reply or an ordinary map becomes the result; any
// other type fails with InvalidCastException. A reply that is only a service code shows an alert
// and leaves the task pending, so code awaiting it does not resume.
FirebaseManager::CallTask FirebaseManager::Guard(rt::Task<HttpsCallableResult> task, std::map<std::string, ErrorType> errors) {
    rt::TaskCompletionSource<CallableFunctionResult> source;
    auto guarded = task.ContinueWith(
        [source, errors = std::move(errors)](rt::Task<HttpsCallableResult> done) mutable {
            if (done.IsCanceled()) {
                source.TrySetCanceled();
                return;
            }
            if (done.IsFaulted()) {
                // Hands on the whole list of inner exceptions, not just the first.
                source.TrySetException(done.Exception()->InnerExceptions());
                return;
            }
            try {
                // The reply is shared, never copied, on its way to the caller.
                const HttpsCallableResult reply = done.GetResult();
                // Refers into reply, which therefore has to stay alive for the rest of this block.
                const Json& data = reply.Data();
                if (data.is_null()) {
                    source.TrySetResult(CallableFunctionResult(reply.SharedData()));
                    return;
                }
                if (!data.is_object())
                    throw rt::InvalidCastException(rt::Format("Unable to cast a reply of type '{0}' to a dictionary.",
                                                              std::string(data.type_name())));
                // The code must be the only key. A map that holds it beside other entries counts
                // as an ordinary result and goes to the caller.
                if (Extensions::DictionaryExtensions::HasExactKeys(data, {kSERVICE_UNAVAILABLE_CODE})) {
                    const Json& value = data.at(kSERVICE_UNAVAILABLE_CODE);
                    // A null code is read as empty text and then looked up like any other.
                    std::string code = value.is_null() ? std::string() : Extensions::DictionaryExtensions::ValueText(value);
                    auto found = errors.find(code);
                    if (found != errors.end()) {
                        HandleErrorType(found->second);
                    } else {
                        ULog::LogError(rt::Format("Function error response code: {0} is unhandled! Showing generic error", code));
                        HandleErrorType(ErrorType::Unknown);
                    }
                    // The alert's only way out quits the application: the caller's request never ends.
                    return;
                }
                source.TrySetResult(CallableFunctionResult(reply.SharedData()));
            } catch (...) {
                // Without this, a throw while reading the reply or building the alert would leave
                // the caller's task unfinished.
                source.TrySetException(std::current_exception());
            }
        },
        rt::TaskScheduler::MainThread);
    rt::Forget(guarded, "FirebaseManager.Guard");
    return source.Task();
}

// Shows the alert that belongs to the code, with quitting the application as its action.
// Geofencing and VPN share the button set up at the end; Unknown returns early, because its
// ready-made alert takes the quit action directly.
void FirebaseManager::HandleErrorType(ErrorType code) {
    auto quit = [] { engine::Application::Quit(); };
    std::shared_ptr<Popups::Alert> alert;
    switch (code) {
    case ErrorType::Geofencing:
        alert = std::make_shared<Popups::Alert>("Access Error", "Unable to access services due to an error.", true);
        break;
    case ErrorType::VPN:
        alert = std::make_shared<Popups::Alert>(
            "VPN Detected", "Access through VPNs is not allowed. Please disable your VPN and try again.", true);
        break;
    case ErrorType::Unknown: Popups::Alert::SomethingWentWrong(quit)->Show(); return;
    }
    // Reached without an alert only for a value that no case above handles, such as a number cast
    // to the type. It is logged by number and the application keeps running.
    if (!alert) {
        engine::Console::LogError(rt::Format("Unhandled error type {0}", static_cast<int>(code)));
        return;
    }
    alert->SetPositiveButton("Okay", quit, true);
    alert->Show();
}

} // namespace VantorSDK::Scripts::FirebaseScripts
