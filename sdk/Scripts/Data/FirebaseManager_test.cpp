/*
 * Exercises FirebaseManager against a scripted backend and a test engine: start-up, the signed
 * envelope of each call, terms consent, the advertising id, push tokens and the ways a call can
 * fail. A typical test boots with BootReady(), scripts a reply, starts a task on the manager,
 * waits with Settle or RunUntil, and then compares what the backend received, what was logged and
 * what the task holds. The backend, the advertising-id source and the engine come from the base
 * fixture, so whatever a test scripts must be in place before the step that uses it. Later checks
 * often build on calls made earlier in the same test.
 */
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"

#include "platform/backend/FirebaseMessage.h"
#include "platform/backend/FunctionsException.h"
#include "sdk/Scripts/FirebaseScripts/ServerResponse.h"
#include "platform/backend/RequestSignature.h"
#include "sdk/Scripts/Data/PrivacyManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUserExtensions.h"
#include "sdk/Scripts/UI/TermsBackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/TestLab/TestLoops.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include "sdk/Scripts/Measurement/TimingMeasurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <regex>

using namespace VantorSDK::Scripts::FirebaseScripts;
using VantorSDK::Scripts::Data::PrivacyManager;
using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Popups::AlertManager;
using engine::LogType;
using platform::adid::ScriptedAdvertisingId;
using platform::backend::FirebaseAnalytics;
using platform::backend::FirebaseCrashlytics;
using platform::backend::FirebaseMessaging;
using platform::backend::ScriptedBackend;
using Json = nlohmann::ordered_json;

namespace {
enum class PingCode : std::int32_t { Ok = 0, TooSoon = 1 };
} // namespace
// Ties each value to the text a reply carries, so that "Ok" under "code" can be read back as
// PingCode::Ok.
RT_ENUM_NAMES(PingCode, {PingCode::Ok, "Ok"}, {PingCode::TooSoon, "TooSoon"})

namespace {

// The smallest concrete response for the typed overload: the code is read from "code", the result
// from "value".
class PingResponse : public VantorSDK::Scripts::Data::Model::ServerResponse<std::string, PingCode> {
public:
    bool Success() const override { return ResponseCode() == PingCode::Ok; }

protected:
    std::string ResultCodeKeyName() const override { return "code"; }
    // at() throws when "value" is absent and get() throws when it is not text, so a malformed
    // reply cannot yield an empty result.
    std::string ParseResultFrom(const Json& data) const override { return data.at("value").get<std::string>(); }
};

// What the timing seam heard of the start-up's samplers: their names as they started, in order, and
// how many are still held.
struct SamplersHeard {
    // Taken by the probe on each event and again by StartUpSamplers for the final read.
    std::mutex lock;
    std::vector<std::string> started;
    // Goes up by one on a start and down by one on an end, so a name whose starts and ends balance
    // stays in the map with 0.
    std::map<std::string, int> held;
};

class FirebaseManagerTest : public backendtest::TermsBackendTestFixture {
protected:
    // The samplers' names as they started during a start-up, in order; none is left held.
    std::vector<std::string> StartUpSamplers(bool developmentBuild) {
        // Shared with the probe's closure, so the record lives as long as either side still holds
        // it.
        auto heard = std::make_shared<SamplersHeard>();
        // Installed before the engine is created, so that samplers started early in the boot are
        // heard too.
        VantorSDK::Scripts::Measurement::TimingMeasurement::SetSamplerProbeForTesting([heard](const std::string& name, bool started) {
            std::lock_guard guard(heard->lock);
            if (started) heard->started.push_back(name);
            heard->held[name] += started ? 1 : -1;
        });
        // The build kind has to be chosen before Create(), which starts the engine with these
        // options.
        fx.options().isDebugBuild = developmentBuild;
        fx.Create();
        BootReady();
        // The push token is requested only once the terms are agreed, so without this step the
        // wait below would not see a token and fcm.GetTokenAsync would not be heard.
        AgreeToTerms();
        EXPECT_TRUE(RunUntil([] { return !FirebaseManager::firebaseiid->empty(); }));
        // An empty function takes the probe out before the counts are read, so later samplers do
        // not change them.
        VantorSDK::Scripts::Measurement::TimingMeasurement::SetSamplerProbeForTesting({});
        std::lock_guard guard(heard->lock);
        for (const auto& [name, count] : heard->held) EXPECT_EQ(count, 0) << name << " is still held";
        return heard->started;
    }

    // Calls a function that answers {"ok": true} and returns what the backend received.
    ScriptedBackend::RecordedCall CallAndReceive(FirebaseManager* manager, Json data = nullptr) {
        // EXPECT is used throughout because gtest's fatal ASSERT macros work only in functions
        // that return void.
        backend->SetReply("ping", Json{{"ok", true}});
        // Calls pile up over a test, so the count is compared with the one before: after two
        // earlier pings the backend must hold exactly three.
        size_t before = backend->CallsTo("ping").size();
        auto call = manager->CallHttpsFunctionAsync("ping", std::move(data));
        EXPECT_TRUE(Settle(call));
        EXPECT_TRUE(call.IsCompletedSuccessfully());
        auto calls = backend->CallsTo("ping");
        EXPECT_EQ(calls.size(), before + 1);
        return calls.back();
    }

    // ordered_json iterates in insertion order, so the result shows the order in which the keys
    // were written, not an alphabetical one.
    static std::vector<std::string> Keys(const Json& data) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : data.items()) keys.push_back(key);
        return keys;
    }

    // Every analytics text that left the device.
    static std::string AnalyticsText() {
        std::string all;
        // get_if gives null for a parameter that holds no text, which skips it. The line break
        // after each text keeps a search from matching across two neighbouring values.
        for (const auto& event : FirebaseAnalytics::Events())
            for (const auto& p : event.Parameters)
                if (auto* text = std::get_if<std::string>(&p.Value)) all += *text + "\n";
        return all;
    }
};

// Compares the whole key list while signed out, then repeats the call while signed in to see how
// the uid enters both the signature and "lastuid".
TEST_F(FirebaseManagerTest, EnvelopeHasItsKeysInOrderAndASignatureTheBackendAccepts) {
    auto* manager = BootReady();
    // 330 minutes east of UTC are 5.5 hours, which the envelope must carry as the text "5.5".
    engine::WallClock::SetLocalOffset(std::chrono::minutes(330));
    const std::vector<std::string> envelope = {"bundleid", "platform", "version", "sdkversion", "timezoneoffset",
                                               "language", "currenttimeutc", "lastuid", "appdeviceguid", "advertid",
                                               "advertidtracking"};

    auto signedOut = CallAndReceive(manager);
    auto expected = envelope;
    // The signature comes last, after the eleven envelope keys.
    expected.push_back("sig");
    EXPECT_EQ(Keys(signedOut.Data), expected);
    EXPECT_EQ(signedOut.Data["bundleid"], "com.tessary.game");
    EXPECT_EQ(signedOut.Data["platform"], "Android");
    EXPECT_EQ(signedOut.Data["sdkversion"], "9.8.7");
    EXPECT_EQ(signedOut.Data["timezoneoffset"], "5.5");
    EXPECT_EQ(signedOut.Data["language"], "English");
    EXPECT_EQ(signedOut.Data["lastuid"], "");
    EXPECT_EQ(signedOut.Data["advertidtracking"], "True");
    // The pattern is that of a random (version 4) GUID: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(signedOut.Data["appdeviceguid"].get<std::string>(),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    // An absent uid means the envelope was signed for nobody, which is what a signed-out call must
    // do.
    EXPECT_TRUE(platform::backend::VerifySignature(signedOut.Data, std::nullopt, kSigningKey));

    // Signed in: the caller's keys stay first, the uid is signed, and "lastuid" follows the calls.
    auto user = SignIn(manager);
    // The payload holds a nested object whose keys are neither sorted nor of one case; the
    // signature check below must still come out right for it.
    auto first = CallAndReceive(manager, Json{{"email", "a@b.c"}, {"appVersion", "1.0"}, {"remoteConfig", {{"b", "2"}, {"A", "1"}}}});
    EXPECT_EQ(Keys(first.Data)[0], "email");
    EXPECT_EQ(first.Uid, user->UserId());
    // The sign-in itself may already have called (the remote values are reported on UserSignin): the
    // earliest signed-in call carries no "lastuid", the ones after it carry the uid.
    std::vector<ScriptedBackend::RecordedCall> signedInCalls;
    for (const auto& call : backend->Calls())
        if (call.Uid == user->UserId()) signedInCalls.push_back(call);
    // front() on an empty vector is undefined, so the test has to stop here if no signed-in call
    // was recorded.
    ASSERT_FALSE(signedInCalls.empty());
    EXPECT_EQ(signedInCalls.front().Data["lastuid"], "");
    EXPECT_TRUE(platform::backend::VerifySignature(first.Data, user->UserId(), kSigningKey));
    // The same data must fail without the uid; this shows that the uid really takes part in the
    // signature rather than being ignored.
    EXPECT_FALSE(platform::backend::VerifySignature(first.Data, std::nullopt, kSigningKey));

    auto second = CallAndReceive(manager);
    EXPECT_EQ(second.Data["lastuid"], user->UserId());
    // The device id is created once and kept in the preferences, so calls before and after the
    // sign-in carry the same one.
    EXPECT_EQ(second.Data["appdeviceguid"], signedOut.Data["appdeviceguid"]);
    EXPECT_EQ(engine::PlayerPrefs::GetString("appDeviceGUID"), signedOut.Data["appdeviceguid"].get<std::string>());
}

// One function name is scripted three ways in turn: a good reply, a reply without its code and a
// backend failure. Each new script replaces the one before.
TEST_F(FirebaseManagerTest, TypedCallHandsTheReplyToItsResponse) {
    auto* manager = BootReady();
    backend->SetReply("typed", Json{{"code", "Ok"}, {"value", "pong"}});
    auto call = manager->CallHttpsFunctionAsync<PingResponse, std::string, PingCode>("typed");
    ASSERT_TRUE(Settle(call));
    EXPECT_EQ(call.GetResult()->Result(), "pong");

    backend->SetReply("typed", Json{{"value", "no code"}});
    auto broken = manager->CallHttpsFunctionAsync<PingResponse, std::string, PingCode>("typed");
    // Settle only tells that the call has ended, which holds for a failed one too; the failure
    // comes out of GetResult().
    ASSERT_TRUE(Settle(broken));
    EXPECT_THROW(broken.GetResult(), rt::KeyNotFoundException);

    // A failure reported by the backend reaches the caller as FunctionsException, unlike the
    // missing key above, which is an error in reading the reply.
    backend->SetFailure("typed", platform::backend::FunctionsErrorCode::NotFound, "missing");
    auto failed = manager->CallHttpsFunctionAsync<PingResponse, std::string, PingCode>("typed");
    ASSERT_TRUE(Settle(failed));
    EXPECT_THROW(failed.GetResult(), platform::backend::FunctionsException);
}

TEST_F(FirebaseManagerTest, NullRequestValueFailsTheCallAndNothingIsSent) {
    auto* manager = BootReady();
    // Only a null inside the payload is an error. A payload that is null as a whole means no data,
    // as CallAndReceive passes by default. The error sits in the returned task; the call itself
    // does not throw.
    auto call = manager->CallHttpsFunctionAsync("ping", Json{{"broken", nullptr}});
    ASSERT_TRUE(Settle(call));
    EXPECT_THROW(call.GetResult(), rt::NullReferenceException);
    EXPECT_TRUE(backend->CallsTo("ping").empty());
}

// The account's own id and the "user_id" claim of its id token disagree; the manager must sign
// with the claim.
TEST_F(FirebaseManagerTest, MalformedUserIdIsCorrectedFromTheIdTokenBeforeSigning) {
    auto* manager = BootReady();
    const std::string badUid = "12345678901234567890";
    const std::string goodUid = "AbCdEfGhIjKlMnOpQrStUvWxYz12";
    backend->Users().CreateUser({badUid, "digits@example.com", "", "", {}});
    // The account is known by the 20-digit id, while its token claims the 28-character one. This
    // is the mismatch that has to be corrected.
    backend->Users().SetExtraClaims(badUid, Json{{"user_id", goodUid}});
    auto signIn = manager->GetAuth()->SignInWithCustomTokenAsync(backend->Users().CreateCustomToken(badUid));
    ASSERT_TRUE(Settle(signIn));

    auto received = CallAndReceive(manager);
    EXPECT_TRUE(platform::backend::VerifySignature(received.Data, goodUid, kSigningKey));
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "CallHttpsFunc: corrected '" + badUid + "' -> '" + goodUid + "'"));
    // The corrected id is also the one stored, so the malformed one is not remembered as the last
    // user.
    EXPECT_EQ(engine::PlayerPrefs::GetString("lastUID"), goodUid);
}

// A reply that holds nothing but a service code raises an alert and leaves the caller's task
// pending, so code waiting on it does not go on behind the alert.
TEST_F(FirebaseManagerTest, BlockedServiceRepliesShowTheBlockingAlertAndNeverComplete) {
    auto* manager = BootReady();
    struct Case {
        Json reply;
        const char* title;     // nullptr: the reply passes through
        const char* errorLine; // logged for an unknown code
    };
    // The last case has the same code as the first but also "points": with a second key the reply
    // counts as ordinary data and reaches the caller whole.
    const std::vector<Case> cases = {
        {Json{{"serviceUnavailableCode", "quarvo/vpn"}}, "VPN Detected", nullptr},
        {Json{{"serviceUnavailableCode", "quarvo/geofencing"}}, "Access Error", nullptr},
        {Json{{"serviceUnavailableCode", "quarvo/other"}}, "Oops!",
         "Function error response code: quarvo/other is unhandled! Showing generic error"},
        {Json{{"serviceUnavailableCode", "quarvo/vpn"}, {"points", 3}}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        backend->SetReply("blocked", c.reply);
        // Before the first alert there may be no manager yet, which counts as an empty queue.
        auto shown = AlertManager::IsCreated() ? AlertManager::Instance()->Queue().size() : 0;
        auto call = manager->CallHttpsFunctionAsync("blocked");
        // The outcome is not checked here, since for a blocked reply the condition cannot come
        // true: the wait then runs to its limit of 120, which gives the task time to complete
        // wrongly.
        RunUntil([&] { return backend->CallsTo("blocked").size() > 0 && call.IsCompleted(); }, 120);
        if (!c.title) {
            ASSERT_TRUE(call.IsCompletedSuccessfully()) << c.reply.dump();
            EXPECT_EQ(call.GetResult().Data(), c.reply);
        } else {
            EXPECT_FALSE(call.IsCompleted()) << c.reply.dump();
            auto* alerts = AlertManager::Instance();
            // An alert that has to wait makes the queue longer and is its last entry; one that is
            // shown at once leaves the length unchanged and is the current alert.
            auto latest = alerts->Queue().size() > shown ? alerts->Queue().back() : alerts->CurrentAlert();
            ASSERT_TRUE(latest);
            EXPECT_EQ(latest->Title, c.title);
            ASSERT_TRUE(latest->PositiveButton);
            EXPECT_EQ(latest->PositiveButton->Title, "Okay");
        }
        if (c.errorLine) {
            EXPECT_TRUE(fx.HasLine(LogType::Error, c.errorLine));
        }
        // Starts the next case with no recorded calls, so that its wait cannot be satisfied by
        // this one's.
        backend->ClearCalls();
    }
    // The alert's only way out quits the application.
    AlertManager::Instance()->CurrentAlert()->PositiveButton->Handler();
    // The quit asked for by the handler is looked for after one more frame.
    fx.Frame();
    EXPECT_FALSE(engine::Application::isPlaying());
}

// With no answer from the advertising-id source the call is held back, then sent with the all-zero
// id, and a late answer still takes effect afterwards.
TEST_F(FirebaseManagerTest, CallsWaitForTheAdvertisingIdWhichFallsBackToAllZeroAfter7500ms) {
    adid->SetAnswer(ScriptedAdvertisingId::Answer::Never);
    auto* manager = BootReady();
    backend->SetReply("ping", Json{{"ok", true}});
    auto early = manager->CallHttpsFunctionAsync("ping");
    const double start = rt::Timers().NowMs();
    ASSERT_TRUE(RunUntil([&] { return !backend->CallsTo("ping").empty(); }, 1000));
    const double waited = rt::Timers().NowMs() - start;
    // The accepted window runs from 7480 to 7550 ms, because the timeout is noticed on a frame and
    // not at the exact millisecond.
    EXPECT_GE(waited, 7500 - 20);
    EXPECT_LE(waited, 7500 + 50);
    auto sent = backend->CallsTo("ping").back().Data;
    EXPECT_EQ(sent["advertid"], "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(sent["advertidtracking"], "False");
    EXPECT_TRUE(fx.HasLine(LogType::Error, "timed out waiting for advertising id after 7500 ms"));
    ASSERT_TRUE(Settle(early));

    // The late identifier still replaces the untracked one.
    adid->ReleaseHeld("38400000-8cf0-11bd-b23e-10b96e40000d");
    // The late answer is taken in asynchronously, so the next call must wait until tracking has
    // turned on; sent earlier, it could still carry zeros.
    RunUntil([] { return UserDataManager::Instance()->GetAdvertiserIDTracking(); }, 200);
    auto late = CallAndReceive(manager);
    EXPECT_EQ(late.Data["advertid"], "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(late.Data["advertidtracking"], "True");
}

// The call goes with the id token of whoever is signed in when it is sent, and its signature must name
// that account: a call that waited across a sign-out is signed as a signed-out one.
TEST_F(FirebaseManagerTest, ACallThatWaitsAcrossASignOutIsSignedForWhoeverIsSignedInWhenItGoes) {
    // Withholding the advertising id is what keeps the call waiting long enough to sign out
    // underneath it.
    adid->SetAnswer(ScriptedAdvertisingId::Answer::Never);
    auto* manager = BootReady();
    auto user = SignIn(manager);
    backend->SetReply("ping", Json{{"ok", true}});
    auto call = manager->CallHttpsFunctionAsync("ping");
    // The order matters: the call starts while signed in, the account goes, and only then does the
    // id arrive and let the call leave.
    manager->GetAuth()->SignOut();
    adid->ReleaseHeld("38400000-8cf0-11bd-b23e-10b96e40000d");
    ASSERT_TRUE(Settle(call));
    ASSERT_EQ(backend->CallsTo("ping").size(), 1u);
    auto sent = backend->CallsTo("ping").back();
    EXPECT_FALSE(sent.HadIdToken);
    EXPECT_TRUE(platform::backend::VerifySignature(sent.Data, std::nullopt, kSigningKey));
    // A signature computed when the call was started would name the old user and pass here, so
    // this check separates the two moments.
    EXPECT_FALSE(platform::backend::VerifySignature(sent.Data, user->UserId(), kSigningKey));
}

// An all-zero id is a valid answer meaning no tracking and logs nothing; an empty answer or an
// error ends in the same zeros but is logged as a failed fetch.
TEST_F(FirebaseManagerTest, AdvertisingIdAnswersThatAreNotRealIdsAreUntracked) {
    struct Case {
        ScriptedAdvertisingId::Answer answer;
        bool errorLogged;
    };
    platform::backend::FirebaseApp::Create(backend);
    for (const auto& c : {Case{ScriptedAdvertisingId::Answer::AllZero, false}, Case{ScriptedAdvertisingId::Answer::Empty, true},
                          Case{ScriptedAdvertisingId::Answer::Error, true}}) {
        adid->SetAnswer(c.answer);
        // Each case gets a restarted engine, so that the manager created next asks for the id
        // again and meets the answer just set.
        fx.Restart();
        FirebaseManager::Instance();
        auto* userData = UserDataManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return !userData->GetAdvertiserID().empty(); }));
        EXPECT_EQ(userData->GetAdvertiserID(), "00000000-0000-0000-0000-000000000000");
        EXPECT_FALSE(userData->GetAdvertiserIDTracking());
        EXPECT_EQ(fx.HasLine(LogType::Error, "failed to fetch advertising id!"), c.errorLogged) << static_cast<int>(c.answer);
        // Without this the Error case would pass on the line left behind by the Empty case.
        fx.ClearLines();
    }
}

// A failed fetch must not block start-up: both ready lines appear, and a value that was never
// fetched reads as 0.
TEST_F(FirebaseManagerTest, ReadyEvenWhenTheFirstFetchFails) {
    backend->SetRemoteConfigFailure(true);
    auto* manager = BootReady();
    EXPECT_TRUE(manager->IsReady());
    EXPECT_TRUE(fx.HasLine(LogType::Log, "RemoteConfig: Remote Config is ready!"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "FirebaseManager.InitializeFirebase() - Ready!"));
    EXPECT_EQ(manager->GetRemoteConfigs()->InterstitialRate(), 0.0f);
}

// Those of the started samplers that are among the names, in the order they started.
std::vector<std::string> Among(const std::vector<std::string>& started, const std::vector<std::string>& names) {
    // Repeats are kept, so comparing the result with the list of names checks presence, order and
    // number at once: a second "createApp" would give five entries against four.
    std::vector<std::string> found;
    for (const auto& name : started)
        if (std::find(names.begin(), names.end(), name) != names.end()) found.push_back(name);
    return found;
}

// Covers a build that is not a development build: the named steps are sampled, but the tasks they
// wait for are not.
TEST_F(FirebaseManagerTest, TheStartUpHoldsItsNamedSamplersAndTheProductionBuildProfilesNoTask) {
    auto started = StartUpSamplers(false);
    // Each start-up's steps once each, in its own order (the two start-ups run side by side).
    const std::vector<std::string> backend{"createApp", "initFirebaseAuth", "initFirebaseFunctions", "waitForRemoteConfig"};
    const std::vector<std::string> remote{"remoteConfigWaitForFirebaseReady", "remoteConfigGetInstance",
                                          "remoteConfigWaitForDefaultRemoteConfig"};
    EXPECT_EQ(Among(started, backend), backend);
    EXPECT_EQ(Among(started, remote), remote);
    for (const char* profiled : {"CheckAndFixDependenciesAsync", "remoteConfigSetDefaultsAsync", "fcm.GetTokenAsync"})
        EXPECT_EQ(std::count(started.begin(), started.end(), profiled), 0) << profiled;
}

TEST_F(FirebaseManagerTest, ADevelopmentBuildAlsoProfilesTheStartUpsTasks) {
    auto started = StartUpSamplers(true);
    // Gives the position of the first start. A name that was not heard gives started.size(), so a
    // position below the size means it was.
    auto at = [&](const char* name) { return std::find(started.begin(), started.end(), name) - started.begin(); };
    for (const char* name : {"CheckAndFixDependenciesAsync", "remoteConfigSetDefaultsAsync", "remoteConfigFetchAsync",
                             "remoteConfigActivateAsync", "fcm.GetTokenAsync", "createApp"})
        EXPECT_LT(at(name), static_cast<long>(started.size())) << name;
    // These comparisons rely on the loop above: an absent name on the right-hand side would count
    // as latest and satisfy them.
    EXPECT_LT(at("CheckAndFixDependenciesAsync"), at("createApp"));
    EXPECT_LT(at("remoteConfigSetDefaultsAsync"), at("remoteConfigFetchAsync"));
    EXPECT_LT(at("remoteConfigFetchAsync"), at("remoteConfigActivateAsync"));
}

// Checks the same switches before and after consent: push registration, the token handler,
// analytics and crash collection, and the "instanceId" in the envelope.
TEST_F(FirebaseManagerTest, PushRegistrationWaitsForTheTermsAndCollectionFollowsConsent) {
    auto* manager = BootReady();
    auto messaging = FirebaseMessaging::DefaultInstance();
    EXPECT_FALSE(messaging->TokenRegistrationOnInitEnabled());
    EXPECT_EQ(messaging->TokenReceived.Count(), 0u);
    EXPECT_TRUE(FirebaseManager::firebaseiid->empty());
    EXPECT_FALSE(FirebaseAnalytics::IsAnalyticsCollectionEnabled());
    EXPECT_FALSE(FirebaseCrashlytics::IsCrashlyticsCollectionEnabled());
    // The key is left out altogether while there is no token, rather than sent empty.
    EXPECT_FALSE(CallAndReceive(manager).Data.contains("instanceId"));

    AgreeToTerms();
    EXPECT_TRUE(messaging->TokenRegistrationOnInitEnabled());
    EXPECT_EQ(messaging->TokenReceived.Count(), 1u);
    EXPECT_TRUE(FirebaseAnalytics::IsAnalyticsCollectionEnabled());
    EXPECT_TRUE(FirebaseCrashlytics::IsCrashlyticsCollectionEnabled());
    EXPECT_TRUE(fx.HasLine(LogType::Log, "[InitializeFirebase] tracking is permitted, enabled crashlytics and analytics"));
    // The token arrives some time after consent. The test stops if it does not, since the next
    // call must carry it.
    ASSERT_TRUE(RunUntil([] { return !FirebaseManager::firebaseiid->empty(); }));
    auto received = CallAndReceive(manager);
    EXPECT_EQ(received.Data["instanceId"], *FirebaseManager::firebaseiid);

    // Agreeing again hooks nothing twice.
    AgreeToTerms();
    // A second handler would process each token twice, so the count has to stay at 1.
    EXPECT_EQ(messaging->TokenReceived.Count(), 1u);
}

TEST_F(FirebaseManagerTest, TermsAgreedInAnEarlierRunRegisterDuringStartUp) {
    // The engine is created first so that the stored agreement can be written before the manager
    // starts and reads it.
    fx.Create();
    engine::PlayerPrefs::SetString("termsAgreementTimestamp", "1700000000000");
    // The stored version must be the current one: the agreement consists of the time together with
    // the version agreed to.
    engine::PlayerPrefs::SetString("termsAgreementVersion", VantorSDK::Scripts::General::TermsAgreement::TermsAgreementVersion);
    BootReady();
    EXPECT_TRUE(FirebaseMessaging::DefaultInstance()->TokenRegistrationOnInitEnabled());
    EXPECT_TRUE(FirebaseAnalytics::IsAnalyticsCollectionEnabled());
    // That line belongs to consent given during the run, so a start with an earlier agreement does
    // not log it.
    EXPECT_FALSE(fx.HasLine(LogType::Log, "tracking is permitted"));
}

// Puts an id token, a push token, an email address and a private link into play, then searches the
// analytics texts for each of them.
TEST_F(FirebaseManagerTest, SecretsAndPushPayloadsNeverReachAnalytics) {
    fx.Create();
    engine::PlayerPrefs::SetString("termsAgreementTimestamp", "1700000000000");
    engine::PlayerPrefs::SetString("termsAgreementVersion", VantorSDK::Scripts::General::TermsAgreement::TermsAgreementVersion);
    auto* manager = BootReady();
    auto user = SignIn(manager, "secret.person@example.com");
    auto token = manager->FetchFirebaseIdToken(false);
    ASSERT_TRUE(Settle(token));
    // An empty text is found at position 0 of every string, so the searches below mean something
    // only with a real token.
    ASSERT_FALSE(token.GetResult().empty());
    EXPECT_EQ(manager->CachedIdToken(), token.GetResult());
    ASSERT_TRUE(RunUntil([] { return !FirebaseManager::firebaseiid->empty(); }));

    auto message = std::make_shared<platform::backend::FirebaseMessage>();
    message->From = "sender";
    message->Data = {{"action", "ncPushDeepLink"}, {"link", "https://pay.example.com/lnurl-secret-code"}};
    FirebaseMessaging::DefaultInstance()->DeliverMessage(message);
    // The log tells only how many entries the payload has, here "action" and "link", and not what
    // they contain.
    ASSERT_TRUE(RunUntil([&] { return fx.HasLine(LogType::Log, "Message: 2 data entries"); }));
    VantorSDK::Scripts::Extensions::FirebaseUserExtensions::LogAnomalies(user, "test");

    const std::string sent = AnalyticsText();
    // A text that must be there, proving that the message was recorded at all; otherwise the
    // absence checks would also pass on empty output.
    EXPECT_NE(sent.find("Received a new message from: sender"), std::string::npos);
    EXPECT_EQ(sent.find("lnurl-secret-code"), std::string::npos);
    EXPECT_EQ(sent.find(token.GetResult()), std::string::npos);
    EXPECT_EQ(sent.find(FirebaseManager::firebaseiid), std::string::npos);
    EXPECT_EQ(sent.find("secret.person@example.com"), std::string::npos);
    // The log lines are searched for the two tokens as well.
    for (const auto& line : fx.Messages()) {
        EXPECT_EQ(line.find(token.GetResult()), std::string::npos);
        EXPECT_EQ(line.find(FirebaseManager::firebaseiid), std::string::npos);
    }

    // Signing out clears the cached token.
    manager->GetAuth()->SignOut();
    // The condition is never true, so this merely lets the engine run to the limit of 10 and gives
    // the sign-out time to be handled.
    RunUntil([] { return false; }, 10);
    EXPECT_THROW(manager->CachedIdToken(), rt::InvalidOperationException);
}

TEST_F(FirebaseManagerTest, WithoutABackendAppTheWaitsEndAtTheirLimitOrAtQuit) {
    Boot(false);
    // Shortened so that the timeout is reached within the wait of 200 below.
    FirebaseManager::ReadyWaitLimitMs = 1000;
    auto* manager = FirebaseManager::Instance();
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Could not resolve all Firebase dependencies: UnavailableOther"));
    // The flag has to drop on failure as well, or the check would seem to be running still.
    EXPECT_FALSE(FirebaseManager::IsCheckingDependencies);

    auto ready = FirebaseManager::WaitForReadyAsync(false);
    ASSERT_TRUE(Settle(ready, 200));
    ASSERT_TRUE(ready.IsFaulted());
    EXPECT_THROW(ready.GetResult(), rt::TimeoutException);
    EXPECT_FALSE(manager->IsReady());
    // No client yet: a failed call, never a null task.
    auto early = manager->CallHttpsFunctionAsync("ping");
    ASSERT_TRUE(early);
    // No frame has run since the call, so the task must come back already failed.
    ASSERT_TRUE(early.IsFaulted());
    EXPECT_THROW(early.GetResult(), rt::InvalidOperationException);

    // Zero switches the limit off: taken as a duration it would have run out within the five
    // frames below, yet the wait is still open.
    FirebaseManager::ReadyWaitLimitMs = 0;
    auto endless = FirebaseManager::WaitForReadyAsync(true);
    fx.Frames(5);
    EXPECT_FALSE(endless.IsCompleted());
    fx.Quit();
    ASSERT_TRUE(endless.IsCompleted());
    // Quitting cancels the wait rather than failing it, so a waiter can tell shutdown from a
    // timeout.
    EXPECT_TRUE(endless.IsCanceled());
}

TEST_F(FirebaseManagerTest, WakeCreatesTheLinkedServicesInOrder) {
    Boot();
    FirebaseManager::Instance();
    std::vector<std::string> made;
    // rfind with position 0 looks only at the start of the line, which makes it a prefix test.
    for (const auto& line : fx.Messages(LogType::Log))
        if (line.rfind("Making ", 0) == 0) made.push_back(line);
    std::vector<std::string> expected = {"Making LocalNotificationManager persistent", "Making NotificationHandler persistent",
                                         "Making NotificationEventManager persistent", "Making QueuedLogMessages persistent",
                                         "Making EmulatorChecker persistent"};
    std::vector<std::string> linked;
    // Other services may be created in between; they are dropped here, and only the relative order
    // of the five is compared.
    for (const auto& line : made)
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) linked.push_back(line);
    EXPECT_EQ(linked, expected);
}

TEST_F(FirebaseManagerTest, HashIsBase64OfSha1) {
    // The 20 raw digest bytes are encoded, not their hex text: seven groups of four characters
    // make 28, with one "=" because the last group holds two bytes.
    EXPECT_EQ(FirebaseManager::hash("abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    EXPECT_EQ(FirebaseManager::hash(""), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
}

// Starting the push token request fails only without a messaging client: an error naming it, or nothing
// and no token in a test-lab run; never the task's own failure line.
TEST(FirebaseManagerTokenTest, WithoutAMessagingClientTheTokenRequestIsAnErrorOrSilentInATestRun) {
    // Without an app there is no messaging client, so an app left by another test has to go first.
    platform::backend::FirebaseApp::ResetForTesting();
    for (bool testRun : {false, true}) {
        engine::testing::EngineFixture fx;
        fx.Create();
        VantorSDK::Scripts::TestScenarios::TestLoops::IsTestScenario = testRun;
        // A recognisable old value shows what happens to the token: the error path leaves it
        // alone, while a test run replaces it with an empty one.
        FirebaseManager::firebaseiid = std::string("stale");
        FirebaseManager::GetFirebaseIID();
        EXPECT_EQ(fx.HasLine(LogType::Error, "FirebaseManager: GetFirebaseIID() error - the messaging client does not exist"),
                  !testRun);
        EXPECT_FALSE(fx.HasLine(LogType::Error, "[in FirebaseManager.GetTokenAsync]"));
        EXPECT_EQ(*FirebaseManager::firebaseiid, testRun ? "" : "stale") << testRun;
    }
}

} // namespace
