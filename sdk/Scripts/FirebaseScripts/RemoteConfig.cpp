/*
 * Brings remote settings up in stages and serves typed reads of them. Start launches a coroutine
 * that waits for the backend app, stores the client, sets the defaults and then fetches; a
 * successful fetch is activated, and newly activated values are reported through a cloud function
 * if a user is signed in. A sign-in empties the report cache and repeats both fetch and report.
 * The two initialized flags are the state that waiters poll: one follows the defaults, the other a
 * finished fetch. The readers at the end go through GetConfigValue and so depend on the client
 * stored by the coroutine.
 */
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Measurement/TimingMeasurement.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "platform/backend/FunctionsException.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/FirebaseScripts/BackendHooks.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

namespace VantorSDK::Scripts::FirebaseScripts {

using Logging::ULog;
using platform::backend::FetchFailureReason;
using platform::backend::FirebaseRemoteConfig;
using platform::backend::LastFetchStatus;
using SharedSDK::Scripts::Build::EnvironmentHelper;
using SharedSDK::Scripts::Build::EnvironmentType;
using Json = nlohmann::ordered_json;

namespace {

std::string TimeText(std::chrono::system_clock::time_point time) {
    // Cut to whole seconds first, because the seconds field would otherwise print the clock's
    // fractional digits as well.
    return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", std::chrono::time_point_cast<std::chrono::seconds>(time));
}

// Gives -1 for anything that is not a hex digit; ParseHtmlColor uses that to reject a text before
// it does arithmetic on its digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Keys are lower case, so a lookup has to lower its text first. Channels run from 0 to 1, which is
// why byte values are divided by 255.
const std::map<std::string, RemoteConfig::Color>& NamedColors() {
    static const std::map<std::string, RemoteConfig::Color> colors = {
        {"red", {1, 0, 0, 1}},        {"cyan", {0, 1, 1, 1}},        {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 160 / 255.f, 1}}, {"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
        {"purple", {128 / 255.f, 0, 128 / 255.f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},    {"white", {1, 1, 1, 1}},       {"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f, 1}},
        {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},        {"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
        {"black", {0, 0, 0, 1}},      {"orange", {1, 165 / 255.f, 0, 1}}, {"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f, 1}},
        {"maroon", {128 / 255.f, 0, 0, 1}}, {"green", {0, 128 / 255.f, 0, 1}}, {"olive", {128 / 255.f, 128 / 255.f, 0, 1}},
        {"navy", {0, 0, 128 / 255.f, 1}}, {"teal", {0, 128 / 255.f, 128 / 255.f, 1}}, {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
    };
    return colors;
}

// Accepts a colour name in any letter case, or # followed by 3, 4, 6 or 8 hex digits. On false the
// colour is left as it was, and ParseColorFromStr then fills in its fallback.
bool ParseHtmlColor(const std::string& text, RemoteConfig::Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        auto found = NamedColors().find(rt::ToLowerInvariant(text));
        if (found == NamedColors().end()) return false;
        color = found->second;
        return true;
    }
    std::string digits = text.substr(1);
    for (char c : digits)
        if (HexDigit(c) < 0) return false;
    std::vector<float> channels;
    if (digits.size() == 3 || digits.size() == 4) {
        // Multiplying by 17 doubles the digit: 8 becomes 136, which is hex 88, and f becomes 255.
        // So #8bf means the same as #88bbff.
        for (char c : digits) channels.push_back(static_cast<float>(HexDigit(c) * 17) / 255.f);
    } else if (digits.size() == 6 || digits.size() == 8) {
        // Two digits make one channel: 8B929F gives 8 * 16 + 11 = 139, then 146 and 159, each
        // divided by 255.
        for (size_t i = 0; i < digits.size(); i += 2)
            channels.push_back(static_cast<float>(HexDigit(digits[i]) * 16 + HexDigit(digits[i + 1])) / 255.f);
    } else {
        return false;
    }
    // Other lengths have already returned, so there are three or four channels and the indexing
    // stays in range. A missing fourth one means opaque.
    color = {channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : 1.f};
    return true;
}

// Whole-text numbers in the invariant format, whatever the device's locale.
template <class T>
bool ParseNumber(const std::string& raw, T& value) {
    std::string text = rt::Trim(raw);
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    auto [end, error] = std::from_chars(first, last, value);
    // Parsing has to consume the whole text: "12abc" fails, and so does "5.0" when an integer is
    // wanted. A number too large for T fails through the error code.
    return error == std::errc() && end == last;
}

} // namespace

RemoteConfig::DefaultAddresses RemoteConfig::DevelopmentAddresses() {
    DefaultAddresses addresses;
    addresses.notificationCenterOrigin = "https://nc.dev.tessary.invalid";
    addresses.webViewOrigins = {
        "https://nc.dev.tessary.invalid",       "https://www.dev.tessary.invalid",
        "https://accounts.stage.tessary.invalid", "https://app.dev.tessary.invalid",
        "https://accounts.stage.tessary.invalid", "https://accounts.dev.tessary.invalid",
        "https://app2.stage.tessary.invalid",   "https://cdn1.dev.tessary.invalid",
        "https://cdn2.dev.tessary.invalid",
    };
    addresses.productionAppleAuthUrl = "https://app.dev.tessary.invalid";
    addresses.stagingAppleAuthUrl = "https://app.stage.tessary.invalid";
    return addresses;
}

// --- lifecycle ------------------------------------------------------------------------------------

void RemoteConfig::Awake() {
    Singleton<RemoteConfig>::Awake();
    // Asked after the base class has run; a duplicate stops here and takes no manager pointer.
    if (IsDuplicate()) return;
    engine::Console::Log("RemoteConfig: Awake()");
    _firebaseManager = FirebaseManager::Instance();
}

void RemoteConfig::Start() {
    ULog::Log("RemoteConfig: Start()");
    (*BackendHooks::StartUserData)();
    // Subscribed before the client exists, so a sign-in may arrive early. That does no damage:
    // UpdateConfigs skips its work until the defaults are set, and SendData returns when there is
    // no client.
    if (auto* signin = (*BackendHooks::UserSignin)())
        *signin += BackendHooks::UserEventDelegate::Member<&RemoteConfig::OnUserSignin>(this);
    StartCoroutine(InitializeFirebase());
}

void RemoteConfig::OnDestroy() {
    Singleton<RemoteConfig>::OnDestroy();
    // Names the same method and object as Start did, so exactly that subscription is removed. The
    // hook may yield null, hence the check.
    if (auto* signin = (*BackendHooks::UserSignin)())
        *signin -= BackendHooks::UserEventDelegate::Member<&RemoteConfig::OnUserSignin>(this);
}

rt::Task<RemoteConfig*> RemoteConfig::WaitForReadyAsync() {
    // Either flag is enough here, so callers may go on with defaults before any fetch has
    // finished. The 0 means no time limit; shutdown and a missing instance end the wait too.
    auto wait = FirebaseUtil::WaitWhileAsync(
        [] {
            if (IsShuttingDown()) return false;
            auto* self = Instance();
            return self && !self->IsServerRemoteConfigInitialized && !self->IsDefaultRemoteConfigInitialized;
        },
        0);
    return wait.ContinueWith([](rt::Task<bool> done) -> RemoteConfig* {
        // Passes on a cancelled wait before the instance is read, so a caller sees the
        // cancellation and not a pointer.
        done.GetResult();
        return IsShuttingDown() ? nullptr : Instance();
    });
}

engine::Routine RemoteConfig::InitializeFirebase() {
    using Measurement::SamplerScope;
    {
        // The braces end the sampler's life with the loop, so each stage of the start-up is
        // measured on its own.
        SamplerScope sampler("remoteConfigWaitForFirebaseReady");
        while (FirebaseManager::IsCheckingDependencies || !FirebaseManager::IsAppCreated()) co_yield nullptr;
    }
    {
        SamplerScope sampler("remoteConfigGetInstance");
        // Has to be stored before InitializeDefaults runs, which otherwise turns the missing
        // client into a failed task.
        _fbRemoteConfig = FirebaseRemoteConfig::DefaultInstance();
    }
    // Started without being awaited; the loop below watches its flag frame by frame. Because the
    // flag is set even when setting the defaults fails, the loop cannot hang on such a failure.
    rt::Forget(InitializeDefaults(), "RemoteConfig.InitializeDefaults");
    {
        SamplerScope sampler("remoteConfigWaitForDefaultRemoteConfig");
        while (!IsDefaultRemoteConfigInitialized) co_yield nullptr;
    }
    // Comes after the flag is set, since UpdateConfigs does nothing before that.
    UpdateConfigs();
}

// --- defaults -------------------------------------------------------------------------------------

Json RemoteConfig::DefaultsTable() const {
    Json table = Json::object();
    table[kLATEST_LIVE_BUILD] = engine::Application::version();
    // Below zero, so InterstitialRate answers 0 with a warning until the server supplies a rate.
    table[kINTERSTITIAL_RATE] = -1.0f;
    table[kMAX_AUTH_ATTEMPTS] = 5;
    table[kAUTH_WAIT_TIME_MINUTES] = 2;
    table[kENABLE_ATT_STARTUP] = false;
    table[kENABLE_VERBOSE_LOGGING] = false;
    table[kINVALID_UID_RECOVERY_STYLE] = 1;
    table[kINVALID_UID_RECOVERY_ATTEMPTS] = 3;
    table[kENABLE_LEVEL_CHANGER] = false;
    table[kENABLE_GAME_CHEATS] = false;
    table[kFRESH_INSTALL_FREE_PLAYS] = 3;
    table[kENABLE_REFERRALS] = false;
    table[kAD_METRIC_REPORT_INTERVAL] = 168;
    table[kAD_METRIC_LOAD_WARN_THRESHOLD] = 360;
    table[kTHRESHOLD_CONSECUTIVE_NOT_READY_REWARDED] = 10;
    table[kTHRESHOLD_CONSECUTIVE_NOT_READY_INTERSTITIAL] = 10;
    table[kTHRESHOLD_CONSECUTIVE_AD_NOT_READY] = 20;
    table[kTHRESHOLD_CONSECUTIVE_LOAD_FAILURES_REWARDED] = 10;
    table[kTHRESHOLD_CONSECUTIVE_LOAD_FAILURES_INTERSTITIAL] = 10;
    table[kTHRESHOLD_CONSECUTIVE_LOAD_FAILURES] = 20;
    table[kSPLASH_TO_DASH_HANG_THRESHOLD] = 15.0;
    table[kNC_UPDATE_INTERVAL] = 300;
    table[kNC_URI] = Addresses->notificationCenterOrigin;
    // Joined with commas because WebViewWhitelistedDomains splits on them again; an origin that
    // contained a comma would come back as two entries.
    table[kWEB_VIEW_DOMAIN_WHITELIST] = rt::Join(Addresses->webViewOrigins, ",");
    table[kNC_BACKGROUND_COLOR] = "#8B929F";
    table[kNC_WINDOW_COLOR_MULTIPLIER] = "#FFFFFF";
    // 10 * 1024 * 1024.
    table[kCACHE_SIZE_BYTES] = 10485760;
    table[kCACHE_CLEAR_VERSION_CHANGE] = false;
    switch (EnvironmentHelper::Environment()) {
    case EnvironmentType::PROD: table[kLUMENY_APPLE_AUTH_URL] = Addresses->productionAppleAuthUrl; break;
    case EnvironmentType::STAGE: table[kLUMENY_APPLE_AUTH_URL] = Addresses->stagingAppleAuthUrl + "/"; break;
    // Outside PROD and STAGE the key enters the table for one publisher only, as a placeholder;
    // for others it stays absent. Test scenarios get the placeholder without the error line.
    default:
        if (Data::GameConfig::Publisher() == "Lumeny") {
            if (!TestScenarios::TestLoops::IsTestScenario)
                engine::Console::LogError(rt::Format("There is no Lumeny apple auth site for {0}, so siwa will not work",
                                                     rt::EnumToString(EnvironmentHelper::Environment())));
            table[kLUMENY_APPLE_AUTH_URL] = "NOT-SET";
        }
        break;
    }
    return table;
}

rt::Task<void> RemoteConfig::InitializeDefaults() {
    ULog::Log("RemoteConfig: InitializeDefaults() - Initializing...");
    // The object may be destroyed while the call is running. The continuation holds this reference
    // and tests it before it touches the flag.
    engine::Ref<RemoteConfig> self(this);
    // A missing client becomes a failed task, not an early return, so the same continuation runs
    // in both cases and still releases the coroutine that waits for the flag.
    auto set = _fbRemoteConfig ? Measurement::TimingMeasurement::Profiled(_fbRemoteConfig->SetDefaultsAsync(DefaultsTable()),
                                                                           "remoteConfigSetDefaultsAsync")
                               : rt::FromException(rt::InvalidOperationException("no remote-configuration client"));
    // The outcome is not examined: the flag is set whatever it was.
    return set.ContinueWith(
        [self](rt::Task<void> done) {
            (void)done.Exception();
            ULog::Log("RemoteConfig: InitializeDefaults() - RemoteConfig defaults are set.");
            if (self) self->IsDefaultRemoteConfigInitialized = true;
        },
        rt::TaskScheduler::MainThread);
}

void RemoteConfig::UpdateConfigs() {
    ULog::Log("RemoteConfig: UpdateConfigs()");
    // A request made before the defaults are set is dropped, but not lost: InitializeFirebase
    // calls this method itself once they are.
    if (IsDefaultRemoteConfigInitialized) rt::Forget(FetchDataAsync(), "RemoteConfig.FetchDataAsync");
}

// --- fetch ----------------------------------------------------------------------------------------

rt::BoundTask<void> RemoteConfig::FetchDataAsync() {
    engine::Ref self(this);
    std::exception_ptr failure;
    try {
        ULog::Log("RemoteConfig: FetchDataAsync() - Fetching data...");
        const std::string version = engine::Application::version();
        const std::string last = engine::PlayerPrefs::GetString(kLAST_APPLICATION_VERSION_PREF, "");
        // Caught below and logged. FetchComplete does not run in that case, so the server flag
        // keeps its value.
        if (!self->_fbRemoteConfig) throw rt::InvalidOperationException("no remote-configuration client");
        rt::Task<void> fetch;
        if (last != version) {
            // A new version takes the server's values, whatever is cached.
            self->IsUpdatedVersion = true;
            fetch = self->_fbRemoteConfig->FetchAsync(std::chrono::milliseconds(0));
        } else {
            // Without an argument the client applies its own cache age and may answer from cached
            // values.
            fetch = self->_fbRemoteConfig->FetchAsync();
        }
        fetch = Measurement::TimingMeasurement::Profiled(std::move(fetch), "remoteConfigFetchAsync");
        engine::PlayerPrefs::SetString(kLAST_APPLICATION_VERSION_PREF, version);
        engine::PlayerPrefs::Save();
        // A continuation receives the task whatever its outcome, so FetchComplete also sees
        // cancelled and failed fetches. Awaiting the fetch directly would throw past it, and
        // waiters on the server flag would not be released.
        auto completed = fetch.ContinueWith(
            [self](rt::Task<void> done) {
                if (self) self->FetchComplete(done);
            },
            rt::TaskScheduler::MainThread);
        co_await completed;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ULog::Log(failure, "RemoteConfig::FetchDataAsync", false, true);
}

void RemoteConfig::FetchComplete(const rt::Task<void>& fetchTask) {
    // This block only logs. What happens next is decided by the status that the client reports
    // below, not by the task.
    if (fetchTask.IsCanceled())
        ULog::Log("RemoteConfig: FetchComplete() - Fetch canceled.");
    else if (fetchTask.IsFaulted() && fetchTask.Exception())
        ULog::Log("RemoteConfig: FetchComplete() - Fetch encountered an error. Timespan may not be done.");
    else
        ULog::Log("RemoteConfig: FetchComplete() - Fetch completed successfully!");

    auto info = _fbRemoteConfig->Info();
    // Only a success activates anything; the other statuses leave the active values alone and
    // merely log.
    switch (info.LastFetchStatus) {
    case LastFetchStatus::Success: ActivateAndRecord(info); break;
    case LastFetchStatus::Failure:
        // Throttling and a general error have their own lines; any other reason passes without
        // one.
        if (info.LastFetchFailureReason == FetchFailureReason::Throttled)
            ULog::LogLong("RemoteConfig: FetchComplete() - Fetch throttled until " + TimeText(info.ThrottledEndTime));
        else if (info.LastFetchFailureReason == FetchFailureReason::Error)
            ULog::Log("RemoteConfig: FetchComplete() - Fetch failed for unknown reason");
        break;
    case LastFetchStatus::Pending: ULog::Log("RemoteConfig: FetchComplete() - Latest Fetch call still pending."); break;
    default:
        ULog::Log("RemoteConfig: FetchComplete() - Default case - remote config status: " +
                  rt::EnumToString(info.LastFetchStatus));
        break;
    }
    // Ready after every fetch, a failed one too: the defaults (or earlier values) stay active.
    ULog::Log("RemoteConfig: Remote Config is ready!");
    IsServerRemoteConfigInitialized = true;
}

void RemoteConfig::ActivateAndRecord(const FirebaseRemoteConfig::ConfigInfo& info) {
    engine::Ref<RemoteConfig> self(this);
    auto activation = Measurement::TimingMeasurement::Profiled(_fbRemoteConfig->ActivateAsync(), "remoteConfigActivateAsync");
    // info is captured by value because the parameter is a reference to a local of FetchComplete,
    // which has returned by the time this runs.
    auto recorded = activation.ContinueWith(
        [self, info](rt::Task<bool> done) {
            if (!self) return;
            self->IsServerRemoteConfigInitialized = true;
            // GetResult is asked only after success, so a failed activation counts as "not
            // activated" and does not throw here.
            bool activated = done.IsCompletedSuccessfully() && done.GetResult();
            if (!done.IsCompletedSuccessfully()) (void)done.Exception();
            // False also covers a fetch that brought nothing new to activate, so no report is made
            // then. The report after a sign-in does not depend on this, since OnUserSignin calls
            // SendData itself.
            if (activated) {
                ULog::Log("RemoteConfig: ActivateAndRecord() - Recording");
                self->SendData();
            } else {
                ULog::Log("RemoteConfig: ActivateAndRecord() - Activate failed or have already activated configs");
            }
            ULog::LogLong(rt::Format("RemoteConfig:FetchComplete: Remote data loaded and ready (last fetch {0}).",
                                     TimeText(info.FetchTime)));
        },
        rt::TaskScheduler::MainThread);
    rt::Forget(recorded, "RemoteConfig.ActivateAndRecord");
}

// --- report ---------------------------------------------------------------------------------------

void RemoteConfig::SendData() {
    ULog::Log("RemoteConfig: SendData()");
    // Returns before the cache is touched, so values that could not be reported now are still seen
    // as changed on a later call.
    if (!(*BackendHooks::IsUserSignedIn)() || !_fbRemoteConfig) return;
    std::map<std::string, std::string> values;
    for (const auto& key : _fbRemoteConfig->Keys()) values[key] = _fbRemoteConfig->GetValue(key).StringValue();
    if (doesDictMatchCache(values)) {
        engine::Console::Log("RemoteConfig.SendData() no changes to remotes detected");
        return;
    }
    engine::Console::Log("RemoteConfig.SendData() changes being sent");
    // Values travel as text whatever their type, in key order because they come from a std::map: a
    // setting of 5 is sent as "5" inside the "remoteConfig" object.
    Json remote = Json::object();
    for (const auto& [key, value] : values) remote[key] = value;
    Json request = Json::object();
    request["remoteConfig"] = std::move(remote);
    // Shutdown is asked about first, so the manager's Instance is not called while it is going
    // away.
    if (auto* manager = FirebaseManager::IsShuttingDown() ? nullptr : FirebaseManager::Instance()) {
        auto call = manager->CallHttpsFunctionAsync(kRECORD_REMOTE_CONFIG_FUNC, std::move(request));
        // The reply, and any failure, do not matter here.
        auto ignored = call.ContinueWith([](rt::Task<CallableFunctionResult> done) { (void)done.Exception(); });
        rt::Forget(ignored, "RemoteConfig.SendData");
    }
    // Cached at once, whatever becomes of the call: the same values are not sent again.
    _cachedRemoteData = std::move(values);
}

// The cache is emptied first so that the new user gets a report even when the values equal those
// sent for the previous one. SendData reports the values active now; the fetch started just before
// it reports again later if it activates something different.
void RemoteConfig::OnUserSignin(std::shared_ptr<const UserEventArgs>) {
    _cachedRemoteData.clear();
    UpdateConfigs();
    SendData();
}

bool RemoteConfig::doesDictMatchCache(const std::map<std::string, std::string>& data) const {
    // With equal sizes a search in one direction is enough: if each key here is found in the
    // cache, the cache has no room for extra ones. Two empty maps match, so a client without keys
    // sends nothing.
    if (data.size() != _cachedRemoteData.size()) {
        engine::Console::Log("RemoteConfig.doesDictMatchCache() count mismatch");
        return false;
    }
    for (const auto& [key, value] : data) {
        auto cached = _cachedRemoteData.find(key);
        if (cached == _cachedRemoteData.end()) {
            engine::Console::Log("RemoteConfig.doesDictMatchCache() value missing");
            return false;
        }
        if (cached->second != value) {
            engine::Console::Log("RemoteConfig.doesDictMatchCache() value mismatch");
            return false;
        }
    }
    return true;
}

// --- values ---------------------------------------------------------------------------------------

platform::backend::ConfigValue RemoteConfig::GetConfigValue(const std::string& key) const {
    // Readers may be called before the coroutine has stored the client; they then convert a
    // default-constructed value.
    return _fbRemoteConfig ? _fbRemoteConfig->GetValue(key) : platform::backend::ConfigValue();
}
std::string RemoteConfig::GetConfigString(const std::string& key) const { return GetConfigValue(key).StringValue(); }
bool RemoteConfig::GetConfigBool(const std::string& key) const { return GetConfigValue(key).BooleanValue(); }
std::int64_t RemoteConfig::GetConfigLong(const std::string& key) const { return GetConfigValue(key).LongValue(); }

double RemoteConfig::GetConfigDouble(const std::string& key) const {
    auto value = GetConfigValue(key);
    try {
        return value.DoubleValue();
    } catch (const rt::FormatException&) {
        engine::Console::LogError("could not get double from '" + value.StringValue() +
                                  "' - do you have a default set for " + key + "?");
        throw;
    }
}

std::string RemoteConfig::GetLatestLiveBuild() const { return GetConfigString(kLATEST_LIVE_BUILD); }

float RemoteConfig::InterstitialRate() const {
    // Ends up between 0 and 100: "12.5" stays 12.5, "-1" becomes 0 and "150" becomes 100.
    // Unparsable text also gives 0, so only the log tells it from a real zero.
    const std::string text = GetConfigString(kINTERSTITIAL_RATE);
    float rate = 0;
    if (!ParseNumber(text, rate)) {
        ULog::LogError("failed to parse interstitial rate from '" + text + "'");
        return 0;
    }
    if (rate < 0) {
        ULog::LogWarning("interstitial rate is under bounds, setting interstitial rate to 0%");
        return 0;
    }
    if (rate > 100) {
        ULog::LogWarning("interstitial rate is over bounds, setting interstitial rate to 100%");
        return 100;
    }
    return rate;
}

bool RemoteConfig::PromptAttImmediately() const { return GetConfigBool(kENABLE_ATT_STARTUP); }
bool RemoteConfig::VerboseLoggingEnabled() const { return GetConfigBool(kENABLE_VERBOSE_LOGGING); }

FirebaseUtil::BadUserIdRecoveryStyle RemoteConfig::BadUidRecoveryStyle() const {
    using Style = FirebaseUtil::BadUserIdRecoveryStyle;
    // Declared outside the try so that the handler can quote it; it is still empty there if the
    // read itself threw.
    std::string text;
    try {
        text = GetConfigString(kINVALID_UID_RECOVERY_STYLE);
        std::int32_t number = 0;
        // Text that is no whole number, a number without a case and an exception all end in
        // SIGN_USER_OUT, so callers always receive a usable style.
        if (!ParseNumber(text, number)) {
            ULog::LogWarning("UDM:AttemptUidRecovery/Recovery: couldn't parse '" + text + "'");
            return Style::SIGN_USER_OUT;
        }
        switch (number) {
        case 0: return Style::NORMAL_SIGN_IN;
        case 1: return Style::WARN_USER;
        case 2: return Style::SIGN_USER_OUT;
        default:
            ULog::LogWarning(rt::Format("UDM:AttemptUidRecovery/Recovery: value of '{0}' unrecognized", number));
            return Style::SIGN_USER_OUT;
        }
    } catch (...) {
        ULog::LogError("UDM:AttemptUidRecovery/Recovery: couldn't parse config '" + text + "', assuming default");
        return Style::SIGN_USER_OUT;
    }
}

// A negative setting counts as no attempts: -2 gives 0, while the default 3 passes unchanged.
std::int32_t RemoteConfig::BadUidRecoveryAttempts() const { return std::max(0, GetConfigInt(kINVALID_UID_RECOVERY_ATTEMPTS)); }
bool RemoteConfig::LevelChangerEnabled() const { return GetConfigBool(kENABLE_LEVEL_CHANGER); }

bool RemoteConfig::IsAnswered() {
    // Each IsCreated check stands before the matching Instance call, so merely asking does not
    // reach for an object that does not exist yet. Both objects must be ready.
    return IsCreated() && Instance()->IsReady() && FirebaseManager::IsCreated() && FirebaseManager::Instance()->IsReady();
}
bool RemoteConfig::GameCheatsEnabled() const { return GetConfigBool(kENABLE_GAME_CHEATS); }
std::int32_t RemoteConfig::NumFreePlays() const { return GetConfigInt(kFRESH_INSTALL_FREE_PLAYS); }
bool RemoteConfig::ReferralsEnabled() const { return GetConfigBool(kENABLE_REFERRALS); }
std::int32_t RemoteConfig::AdMetricReportIntervalHours() const { return GetConfigInt(kAD_METRIC_REPORT_INTERVAL); }
float RemoteConfig::AdLoadTimeWarnThreshold() const {
    // Read as a double and then narrowed. Text that is not a number makes GetConfigDouble throw,
    // and the exception passes through to the caller; the splash threshold below behaves the same
    // way.
    return static_cast<float>(GetConfigDouble(kAD_METRIC_LOAD_WARN_THRESHOLD));
}
std::int32_t RemoteConfig::ConsecutiveNotReadyThresholdRewarded() const {
    return GetConfigInt(kTHRESHOLD_CONSECUTIVE_NOT_READY_REWARDED);
}
std::int32_t RemoteConfig::ConsecutiveNotReadyThresholdInterstitial() const {
    return GetConfigInt(kTHRESHOLD_CONSECUTIVE_NOT_READY_INTERSTITIAL);
}
std::int32_t RemoteConfig::ConsecutiveNotReadyThreshold() const { return GetConfigInt(kTHRESHOLD_CONSECUTIVE_AD_NOT_READY); }
std::int32_t RemoteConfig::ConsecutiveLoadFailureThresholdRewarded() const {
    return GetConfigInt(kTHRESHOLD_CONSECUTIVE_LOAD_FAILURES_REWARDED);
}
std::int32_t RemoteConfig::ConsecutiveLoadFailureThresholdInterstitial() const {
    return GetConfigInt(kTHRESHOLD_CONSECUTIVE_LOAD_FAILURES_INTERSTITIAL);
}
std::int32_t RemoteConfig::ConsecutiveLoadFailureThreshold() const {
    return GetConfigInt(kTHRESHOLD_CONSECUTIVE_LOAD_FAILURES);
}
float RemoteConfig::SplashToDashHangThreshold() const {
    return static_cast<float>(GetConfigDouble(kSPLASH_TO_DASH_HANG_THRESHOLD));
}
std::int32_t RemoteConfig::NotificationCenterConfigUpdateIntevalSeconds() const { return GetConfigInt(kNC_UPDATE_INTERVAL); }
std::string RemoteConfig::NotificationCenterUri() const { return GetConfigString(kNC_URI); }

std::vector<std::string> RemoteConfig::WebViewWhitelistedDomains() const {
    std::vector<std::string> domains;
    // Empty pieces are dropped, so "a,,b," gives a and b. Pieces are not trimmed: a blank after a
    // comma stays part of the domain.
    for (auto& piece : rt::Split(GetConfigString(kWEB_VIEW_DOMAIN_WHITELIST), ','))
        if (!piece.empty()) domains.push_back(std::move(piece));
    return domains;
}

RemoteConfig::Color RemoteConfig::NotificationCenterBackgroundColor() const {
    Color color;
    // The result can be ignored because the colour is set either way; unreadable text gives a
    // medium grey.
    ParseColorFromStr(GetConfigString(kNC_BACKGROUND_COLOR), color, Color{0.5f, 0.5f, 0.5f, 1});
    return color;
}

RemoteConfig::Color RemoteConfig::NotificationCenterWindowColorMultiplier() const {
    Color color;
    // White is the neutral fallback, since multiplying a channel by 1 leaves it unchanged.
    ParseColorFromStr(GetConfigString(kNC_WINDOW_COLOR_MULTIPLIER), color, Color{1, 1, 1, 1});
    return color;
}

// Read as 64 bits, so sizes of 2 GiB and more, which a 32-bit integer cannot hold, still fit.
std::int64_t RemoteConfig::CacheSizeBytes() const { return GetConfigLong(kCACHE_SIZE_BYTES); }
bool RemoteConfig::ClearCacheOnNewVersion() const { return GetConfigBool(kCACHE_CLEAR_VERSION_CHANGE); }
std::string RemoteConfig::LumenyAppleAuthUrl() const { return GetConfigString(kLUMENY_APPLE_AUTH_URL); }
bool RemoteConfig::AdTimerEnabled() const { return GetConfigBool(kENABLE_AD_TIMER); }

// Writes the colour on both paths, parsed or fallback, so callers may pass an uninitialised one.
// The result only tells which of the two it was.
bool RemoteConfig::ParseColorFromStr(const std::string& text, Color& color, const Color& fallback) {
    if (ParseHtmlColor(text, color)) return true;
    engine::Console::LogError("failed to parse color from '" + text + "'");
    color = fallback;
    return false;
}

} // namespace VantorSDK::Scripts::FirebaseScripts
