/*
 * Drives the user data manager against a scripted backend and checks what it announces, which
 * backend functions it calls and what it keeps afterwards. Most tests start from Ready or
 * SignedInWithConfig, which clear the recorded events on their way out, so a comparison of the
 * whole list covers just what the test provokes. A test scripts a reply, a failure or a hold,
 * triggers the manager, waits with RunUntil or Settle, and then compares events, calls and stored
 * values. The table-driven tests run their cases in one fixture, so a round has to reset whatever
 * the round before it left in the events, the preferences, the clock or the backend.
 */
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManagerTestFixture.h"

#include "engine/PlayerPrefs.h"
#include "platform/backend/FunctionsException.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Data/BattleResult.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/General/GameLifecycleEvents.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace VantorSDK::Scripts;
using Data::UserDataManager;
using engine::LogType;
using engine::PlayerPrefs;
using Game::GameLifecycleEvents;
using platform::backend::FunctionsErrorCode;
using Json = nlohmann::ordered_json;

namespace {

// Letters and digits mixed, unlike the digits-only uid that SignInNumeric uses, so the manager
// accepts it when the token names it.
constexpr const char* kGoodUid = "AbCdEfGhIjKlMnOpQrStUvWxYz12";

using Data::testing::LevelReply;
using Data::testing::UrcReply;
using Data::testing::UserDataManagerTest;

// --- the road of a finished level ---

TEST_F(UserDataManagerTest, FinishedLevelIsReportedAndAnnouncedInOrder) {
    // One finished level: the backend's answer and the preferences expected afterwards. The period
    // maximum is stored as the text "True" or "False", not as a number, and shownKept says whether
    // the "has shown" key survives.
    struct Case {
        bool won;
        int pointsAwarded;
        bool periodMax;
        const char* storedPeriodMax;
        bool shownKept;
    };
    // With periodMax true the "has shown" key is removed, so the key is absent after the first
    // case; with false it stays as it was.
    const Case cases[] = {
        {true, 40, true, "True", false},
        {false, 0, false, "False", true}, // a lost level goes the same way
    };
    auto* udm = SignedInWithConfig();
    ASSERT_NE(udm->UserRewardConfig, nullptr);
    EXPECT_EQ(udm->UserRewardConfig->VantorPoints, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        backend->ClearCalls();
        events.clear();
        // The reply to the level call carries a configuration of its own, here with 1040 points.
        // That is where the later UserRewardConfigUpdated(1040) comes from, without a separate
        // configuration call.
        backend->SetReply(kLevelFunc, LevelReply(c.pointsAwarded, c.periodMax, 1040));
        // Planted anew in each round: the won case removes the key, and without this line the lost
        // case would not find it and shownKept could not hold.
        PlayerPrefs::SetString(Constants::Prefs::HAS_SHOWN_EARNED_PERIOD_MAX, "True");

        backend->SetHold(kLevelFunc, true); // so that the call is surely in flight when looked at
        if (c.won) GameLifecycleEvents::OnGameWin->Raise(); // as the lifecycle component reports a won level
        else GameLifecycleEvents::OnGameLose->Raise();
        // Checked before any waiting: the flag is up as soon as the event has been raised, not
        // first when the call reaches the backend.
        EXPECT_TRUE(udm->IsFetchingLevelComplete());
        ASSERT_TRUE(RunUntil([&] { return backend->HeldCount(kLevelFunc) == 1; }));
        EXPECT_TRUE(udm->IsFetchingLevelComplete());
        // The hold is lifted before the release, so that only the call already waiting is affected
        // and a later one is answered directly.
        backend->SetHold(kLevelFunc, false);
        backend->ReleaseHeld(kLevelFunc);
        ASSERT_TRUE(RunUntil([&] { return !udm->IsFetchingLevelComplete(); }));

        // The order is part of the contract. The null fetch event marks the start, the level
        // result comes next, and the configuration that came with it is announced last.
        EXPECT_EQ(events, (std::vector<std::string>{"OnLevelFetchReward(null)",
                                                    "OnLevelComplete(" + std::to_string(c.pointsAwarded) + ")",
                                                    "UserRewardConfigUpdated(1040)"}));
        EXPECT_EQ(backend->CallsTo(kLevelFunc).size(), 1u);
        EXPECT_EQ(udm->WonLastLevelPlayed, c.won);
        EXPECT_EQ(udm->UserRewardConfig->VantorPoints, 1040);
        ASSERT_NE(udm->GetLastLevelCompletedResult(), nullptr);
        EXPECT_EQ(udm->GetLastLevelCompletedResult()->PointsAwarded, c.pointsAwarded);
        EXPECT_EQ(PlayerPrefs::GetString(Constants::Prefs::HAS_EARNED_PERIOD_MAX), c.storedPeriodMax);
        EXPECT_EQ(PlayerPrefs::HasKey(Constants::Prefs::HAS_SHOWN_EARNED_PERIOD_MAX), c.shownKept);
    }
}

// With nobody signed in there is no report to wait for, so the closing OnLevelComplete(null) comes
// inside Raise itself: the events are compared before a single frame has run.
TEST_F(UserDataManagerTest, SignedOutLevelEndsAtOnceWithoutACall) {
    auto* udm = Ready();
    backend->ClearCalls();
    GameLifecycleEvents::OnGameWin->Raise();
    EXPECT_EQ(events, (std::vector<std::string>{"OnLevelComplete(null)"}));
    EXPECT_TRUE(udm->WonLastLevelPlayed);
    // The frames give a call that was merely delayed the chance to show up, so that the empty list
    // below means something.
    fx.Frames(5);
    EXPECT_TRUE(backend->CallsTo(kLevelFunc).empty());
    EXPECT_FALSE(udm->IsFetchingLevelComplete());
}

// A report that fails still completes as a task, so a caller learns of the failure only from the
// missing OnLevelComplete and from the log. The in-flight flag must come down all the same.
TEST_F(UserDataManagerTest, FailedLevelCallRaisesNothingFurther) {
    // The case holds a function rather than data because the three failures are set up in
    // different ways: an error code, an incomplete reply and a dropped connection.
    struct Case {
        const char* name;
        std::function<void(platform::backend::ScriptedBackend&)> script;
    };
    const Case cases[] = {
        {"backend error",
         [](auto& b) { b.SetFailure(kLevelFunc, FunctionsErrorCode::Internal, "level store unavailable"); }},
        {"malformed reply", [](auto& b) { b.SetReply(kLevelFunc, Json{{"pointsAwarded", 5}}); }}, // no ad unit ids
        {"lost connection", [](auto& b) { b.SetOffline(true); }},
    };
    auto* udm = SignedInWithConfig();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Undoes the previous case before the next one is scripted. The order matters: run after
        // c.script, these lines would wipe out the failure under test.
        backend->SetOffline(false);
        backend->ClearFailure(kLevelFunc);
        backend->SetReply(kLevelFunc, LevelReply(40, false, 1040));
        c.script(*backend);
        auto report = udm->ReportLevelCompleted();
        ASSERT_TRUE(Settle(report));
        EXPECT_TRUE(report.IsCompletedSuccessfully()) << "a failed report is swallowed";
        // The start event has gone out before the call can fail, so it stands alone here, with no
        // result and no configuration event after it.
        EXPECT_EQ(events, (std::vector<std::string>{"OnLevelFetchReward(null)"}));
        EXPECT_FALSE(udm->IsFetchingLevelComplete());
        // Still the 100 points fetched at sign-in: a failed report leaves the configuration in
        // memory untouched.
        EXPECT_EQ(udm->UserRewardConfig->VantorPoints, 100);
        EXPECT_TRUE(AnyLine("ReportLevelCompleted"));
    }
    backend->SetOffline(false);
}

// Walks through three overlaps in turn: a refresh during a level call, a refresh during another
// refresh, and a refresh after a sign-out. Holding the replies keeps the first call open for as
// long as the second request needs to make its choice.
TEST_F(UserDataManagerTest, RefreshFoldsIntoACallInFlight) {
    auto* udm = SignedInWithConfig();

    // While a level-complete call runs, a refresh waits for it and adds nothing of its own.
    backend->SetHold(kLevelFunc, true);
    auto report = udm->ReportLevelCompleted();
    ASSERT_TRUE(RunUntil([&] { return backend->HeldCount(kLevelFunc) == 1; }));
    auto folded = udm->UpdateUserRewardConfig(false);
    // Time enough for the refresh to finish or to send a call of its own if it did not wait. It
    // does neither, yet it already counts as an update in flight.
    fx.Frames(3);
    EXPECT_FALSE(folded.IsCompleted());
    EXPECT_TRUE(udm->IsUserRewardConfigUpdateInFlight());
    backend->ReleaseHeld(kLevelFunc);
    ASSERT_TRUE(Settle(folded));
    ASSERT_TRUE(Settle(report));
    // The refresh gets its configuration from the level reply, so the configuration function is
    // not called and the 1040 points are announced once, not once for each waiter.
    EXPECT_TRUE(backend->CallsTo(kUrcFunc).empty());
    EXPECT_EQ(Count("UserRewardConfigUpdated(1040)"), 1u);

    // A refresh asked while another runs shares it: one call, one event.
    events.clear();
    backend->ClearCalls();
    backend->SetReply(kUrcFunc, UrcReply(200));
    // This hold stays on until the last part of the test. ReleaseHeld lets out only the calls
    // waiting at that moment, so the call started after the sign-out section begins is held again.
    backend->SetHold(kUrcFunc, true);
    auto first = udm->UpdateUserRewardConfig(true);
    ASSERT_TRUE(RunUntil([&] { return backend->HeldCount(kUrcFunc) == 1; }));
    auto second = udm->GetUserRewardConfig(false);
    fx.Frames(3);
    backend->ReleaseHeld(kUrcFunc);
    ASSERT_TRUE(Settle(first));
    ASSERT_TRUE(Settle(second));
    EXPECT_EQ(backend->CallsTo(kUrcFunc).size(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"UserRewardConfigUpdated(200)"}));
    ASSERT_NE(second.GetResult(), nullptr);
    EXPECT_EQ(second.GetResult()->VantorPoints, 200);

    // After a sign-out in between the state differs from the running call's: a call of its own.
    backend->ClearCalls();
    auto running = udm->UpdateUserRewardConfig(true);
    ASSERT_TRUE(RunUntil([&] { return backend->HeldCount(kUrcFunc) == 1; }));
    // The sign-out drops the configuration at once, which the next line checks without running a
    // frame. The call already under way belongs to the old state, so the following refresh may not
    // join it.
    udm->SignoutUser();
    EXPECT_EQ(udm->UserRewardConfig, nullptr);
    auto afterSignout = udm->UpdateUserRewardConfig(false);
    // Two held calls at the same time prove that the second refresh sent its own request instead
    // of waiting for the first to end.
    ASSERT_TRUE(RunUntil([&] { return backend->HeldCount(kUrcFunc) == 2; }));
    backend->SetHold(kUrcFunc, false);
    backend->ReleaseHeld(kUrcFunc);
    ASSERT_TRUE(Settle(running));
    ASSERT_TRUE(Settle(afterSignout));
    EXPECT_EQ(backend->CallsTo(kUrcFunc).size(), 2u);
}

// --- fetch failures and repair ---

TEST_F(UserDataManagerTest, FailedFetchKeepsTheConfigurationAndStillAnnouncesIt) {
    // Whatever goes wrong, the fetch task completes and one UserRewardConfigUpdated goes out, so
    // listeners are not left waiting. What differs between the cases is which configuration that
    // event carries.
    auto* udm = SignedInWithConfig();
    auto repaired = std::make_shared<Data::Model::UserRewardConfig>();
    repaired->VantorPoints = 7;
    // The reply is used only when fail is false. The handler receives the pending completion and
    // the exception, and can put a replacement configuration into the former.
    struct Case {
        const char* name;
        Json reply;
        bool fail;
        UserDataManager::UserRewardConfigExceptionHandler handler;
        const char* expected;
    };
    // A repaired configuration replaces the old one, so 100 becomes 7, while a null from the
    // handler counts as no repair and 100 stays. In the last case a number stands where the
    // conversion does not accept one: the reply's 5 points are discarded with the rest of it, and
    // the handler's 7 is not used either.
    const Case cases[] = {
        {"network error, no handler", nullptr, true, nullptr, "UserRewardConfigUpdated(100)"},
        {"network error, handler repairs", nullptr, true,
         [repaired](auto pending, std::exception_ptr) { pending.TrySetResult(UserDataManager::UserRewardConfigPtr(repaired)); },
         "UserRewardConfigUpdated(7)"},
        {"network error, handler gives null", nullptr, true,
         [](auto pending, std::exception_ptr) { pending.TrySetResult(UserDataManager::UserRewardConfigPtr()); },
         "UserRewardConfigUpdated(100)"},
        {"invalid cast, handler not consulted", [] { auto r = UrcReply(5); r["vantorPointsBTCValue"] = 12; return r; }(),
         false, [repaired](auto pending, std::exception_ptr) { pending.TrySetResult(UserDataManager::UserRewardConfigPtr(repaired)); },
         "UserRewardConfigUpdated(100)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the starting value back, since the repairing case leaves 7 behind. It comes before
        // events.clear(), so that nothing the replacement may announce is counted in the round.
        UserDataManager::ReplaceCurrentUserRewardConfig([] {
            auto urc = std::make_shared<Data::Model::UserRewardConfig>();
            urc->VantorPoints = 100;
            return urc;
        }());
        events.clear();
        // The log is emptied for each round, so the "invalid cast" line looked for below can only
        // come from this fetch.
        fx.ClearLines();
        if (c.fail) backend->SetFailure(kUrcFunc, FunctionsErrorCode::Unavailable, "offline");
        else backend->SetReply(kUrcFunc, c.reply);
        auto fetch = udm->GetUserRewardConfig(true, c.handler);
        ASSERT_TRUE(Settle(fetch));
        EXPECT_TRUE(fetch.IsCompletedSuccessfully());
        EXPECT_EQ(events, (std::vector<std::string>{c.expected}));
        if (!c.fail) {
            EXPECT_TRUE(fx.HasLine(LogType::Error, "UserDataManager: UpdateUserRewardConfig() => invalid cast "));
        }
        // Without this the last case, which expects a reply, would still run under the scripted
        // failure.
        backend->ClearFailure(kUrcFunc);
    }
}

// The age is the wall clock now minus the time the configuration was received, and the limit is
// inclusive. The test moves the clock instead of waiting.
TEST_F(UserDataManagerTest, CachedConfigurationAnswersWithinItsAge) {
    auto* udm = SignedInWithConfig();
    auto calls = [&] { return backend->CallsTo(kUrcFunc).size(); };
    const auto t0 = engine::WallClock::UtcNow();
    struct Case {
        float maxAge;
        int ageSeconds; // how long ago the configuration arrived
        bool fetches;
    };
    const Case cases[] = {
        {0, 10, true},     // no limit: always a fetch
        {9.5f, 10, true},  // older than the limit
        {10, 10, false},   // exactly the limit answers from memory
        {60, 10, false},
        {7200, -3600, true}, // received "in the future": a fetch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxAge);
        // Each round starts from the same moment, because the round before has shifted the clock,
        // in one direction or the other.
        engine::WallClock::SetUtcNow(t0);
        auto stamp = udm->GetUserRewardConfig(true);
        ASSERT_TRUE(Settle(stamp));
        // The clock ran on with the frames the fetch took: the stamp is the time it is now.
        const auto received = engine::WallClock::UtcNow();
        // Sets the clock relative to the arrival: 10 makes the configuration ten seconds old,
        // while -3600 puts the clock an hour before it arrived. That negative age is below the
        // 7200 limit, but it is fetched again rather than taken as fresh.
        engine::WallClock::SetUtcNow(received + std::chrono::seconds(c.ageSeconds));
        // Counted after the stamping fetch, so that the difference below holds only what the
        // cached request itself caused.
        auto before = calls();
        auto cached = udm->GetUserRewardConfigCached(c.maxAge);
        ASSERT_TRUE(Settle(cached));
        EXPECT_EQ(calls() - before, c.fetches ? 1u : 0u);
        EXPECT_NE(cached.GetResult(), nullptr);
    }
}

// --- terms ---

TEST_F(UserDataManagerTest, LevelWaitsForTheTermsAndIsReportedOnceAfterAgreeing) {
    // Signed in but without an agreement, the one condition that keeps a won level from being
    // reported here.
    auto* udm = SignedInWithConfig(/*agreeToTerms=*/false);
    GameLifecycleEvents::OnGameWin->Raise();
    fx.Frames(3);
    EXPECT_TRUE(backend->CallsTo(kLevelFunc).empty());
    // Not even OnLevelFetchReward(null) has been raised: the level is parked before the report
    // starts, not in the middle of it.
    EXPECT_TRUE(events.empty());
    auto alert = Popups::AlertManager::Instance()->CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "Accept Terms & Privacy");
    ASSERT_TRUE(alert->PositiveButton);
    EXPECT_EQ(alert->PositiveButton->Title, "I Agree");

    // Calls the handler directly, as a press of the button would. The agreement is what sets the
    // parked level going, with no second OnGameWin.
    alert->PositiveButton->Handler();
    ASSERT_TRUE(RunUntil([&] { return Count("OnLevelComplete(40)") == 1 && !udm->IsFetchingLevelComplete(); }));
    EXPECT_EQ(backend->CallsTo(kLevelFunc).size(), 1u);

    // A later agreement does not report the same level again.
    General::TermsAgreement::Instance()->RecordTermsAgreement();
    fx.Frames(10);
    EXPECT_EQ(backend->CallsTo(kLevelFunc).size(), 1u);
}

// The configuration reply carries the server's record of the agreement, and the manager compares
// it with the one in the preferences. Sending depends on the time and on the version: a stored
// 2000 against the server's 1000 is quiet with equal versions, but is sent when 1.0.2 meets 1.0.3.
TEST_F(UserDataManagerTest, TermsCheckSendsWhenTheServerIsBehind) {
    // The stored time is text, as the preferences keep it, and sentTime is the number expected in
    // the call. It is a double because a fraction such as 1999.5 must arrive whole.
    struct Case {
        const char* storedTime;
        const char* storedVersion;
        int64_t serverTime;
        std::optional<std::string> serverVersion;
        bool sends;
        double sentTime;
    };
    const Case cases[] = {
        {"2000", "1.0.3", 1000, "1.0.3", false, 0},   // stored later than the server: nothing
        {"1000", "1.0.3", 2000, "1.0.3", true, 1000}, // stored earlier: the stored time is sent
        {"2000", "1.0.2", 1000, "1.0.3", true, 2000}, // other version
        {"2000", "1.0.3", 1000, std::nullopt, true, 2000}, // the server has no version
        {"1999.5", "1.0.3", 2000, "1.0.3", true, 1999.5},  // the point is the decimal separator
        {"", "1.0.3", 2000, "1.0.2", false, 0},            // nothing stored
    };
    auto* udm = SignedInWithConfig();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.storedTime) + " " + c.storedVersion);
        backend->ClearCalls();
        PlayerPrefs::SetString(Constants::Prefs::TERMS_AGREEMENT_TIMESTAMP, c.storedTime);
        PlayerPrefs::SetString(Constants::Prefs::TERMS_AGREEMENT_VERSION, c.storedVersion);
        Json reply = UrcReply(100);
        reply["termsAgreedAt"] = c.serverTime;
        // A case without a server version removes the field altogether, so the manager meets a
        // missing key and not an empty one.
        if (c.serverVersion) reply["termsVersion"] = *c.serverVersion;
        else reply.erase("termsVersion");
        backend->SetReply(kUrcFunc, reply);
        auto fetch = udm->GetUserRewardConfig(true);
        ASSERT_TRUE(Settle(fetch));
        // The fetch being settled does not mean the terms call has gone out. The extra frames let
        // it be sent, and in the quiet cases they show that none follows.
        fx.Frames(10);
        auto sent = backend->CallsTo(kTermsFunc);
        // Must be fatal: the checks below read sent[0], which does not exist when nothing was
        // sent.
        ASSERT_EQ(sent.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_DOUBLE_EQ(sent[0].Data.at("termsAgreedAt").get<double>(), c.sentTime);
            EXPECT_EQ(sent[0].Data.at("termsAgreedVersion"), c.storedVersion);
            EXPECT_TRUE(RunUntil([&] { return fx.HasLine(LogType::Log, "successfully upgraded users terms of agreement"); }));
        }
    }
}

// Only a task that ended with a result counts as success; a cancelled or failed one gives false.
// The kinds of failure differ in what they log, so the log lines are checked along with the return
// value.
TEST_F(UserDataManagerTest, TermsCallOutcomeIsJudged) {
    using Result = FirebaseScripts::CallableFunctionResult;
    fx.Boot();
    // Completion sources give tasks already in the wanted end state, so the method can be judged
    // without a sign-in or a backend call.
    rt::TaskCompletionSource<Result> cancelled, failedFunctions, failedOther, done;
    cancelled.TrySetCanceled();
    failedFunctions.TrySetException(platform::backend::FunctionsException(FunctionsErrorCode::PermissionDenied, "no"));
    failedOther.TrySetException(rt::InvalidOperationException("other"));
    done.TrySetResult(Result(Json{{"ok", true}}));
    EXPECT_FALSE(UserDataManager::HandleTaskCompletion(cancelled.Task()));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Task canceled."));
    EXPECT_FALSE(UserDataManager::HandleTaskCompletion(failedFunctions.Task()));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Failed to update terms agreement. Error: PermissionDenied]\n Message: no"));
    // Taken after the functions error has logged its line. An equal count afterwards shows that an
    // exception of another type adds no error line.
    auto errors = fx.CountLines(LogType::Error);
    EXPECT_FALSE(UserDataManager::HandleTaskCompletion(failedOther.Task()));
    EXPECT_EQ(fx.CountLines(LogType::Error), errors);
    EXPECT_TRUE(UserDataManager::HandleTaskCompletion(done.Task()));
}

// --- sign-in and uid recovery ---

class UserDataManagerUidTest : public UserDataManagerTest {
protected:
    // Signs in an account whose uid is only digits (untrustworthy).
    void SignInNumeric(const Json& extraClaims) {
        // Twenty digits and no letter. The account is signed in with a custom token because that
        // way the test chooses the uid. The ASSERT at the end leaves only this helper on failure,
        // not the test that called it.
        const std::string uid = "12345678901234567890";
        backend->Users().CreateUser({uid, "n@example.com", "", "", {}});
        // With null no claims are added, so the token offers no better uid and recovery has to
        // fail.
        if (!extraClaims.is_null()) backend->Users().SetExtraClaims(uid, extraClaims);
        auto* manager = FirebaseScripts::FirebaseManager::Instance();
        auto signIn = manager->GetAuth()->SignInWithCustomTokenAsync(backend->Users().CreateCustomToken(uid));
        ASSERT_TRUE(Settle(signIn));
    }
};

TEST_F(UserDataManagerUidTest, TrustedUidSignsInDirectly) {
    auto* udm = Ready();
    SignIn(FirebaseScripts::FirebaseManager::Instance());
    ASSERT_TRUE(RunUntil([&] { return Count("UserLoginStatusChanged(true)") == 1; }));
    // Checked fatally before events[0] is read. The two entries are the sign-in with its uid and
    // the status change, and the sign-in comes first.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "UserSignin(" + udm->GetFirebaseUser()->UserId() + ")");
    auto uid = udm->GetUserId();
    ASSERT_TRUE(Settle(uid));
    EXPECT_EQ(uid.GetResult(), udm->GetFirebaseUser()->UserId());

    events.clear();
    udm->SignoutUser();
    ASSERT_TRUE(RunUntil([&] { return Count("UserLoginStatusChanged(false)") == 1; }));
    EXPECT_EQ(events, (std::vector<std::string>{"UserSignout(null)", "UserLoginStatusChanged(false)"}));
}

TEST_F(UserDataManagerUidTest, TokenUidRepairsAnUntrustworthyUid) {
    auto* udm = Ready();
    // The account keeps its digits-only uid, but the token's user_id claim names a good one, and
    // that is the uid the manager goes on with.
    SignInNumeric(Json{{"user_id", kGoodUid}});
    ASSERT_TRUE(RunUntil([&] { return Count(std::string("UserSignin(") + kGoodUid + ")") == 1; }));
    EXPECT_EQ(Count("UserLoginStatusChanged(true)"), 1u);
    // The untrustworthy uid must not reach listeners, not even for a moment before the repaired
    // one is announced.
    EXPECT_EQ(Count("UserSignin(12345678901234567890)"), 0u);
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "UDM:AuthStateChanged: attempting uid recovery..."));
    EXPECT_TRUE(udm->IsSignedIn());
    auto uid = udm->GetUserId();
    ASSERT_TRUE(Settle(uid));
    EXPECT_EQ(uid.GetResult(), std::optional<std::string>(kGoodUid));
}

// The client tells a new listener its current state and then every change: a sign-in that lands between
// the manager's subscription and that first report arrives twice, and is one sign-in all the same.
TEST_F(UserDataManagerUidTest, ASignInReportedTwiceSignsInOnce) {
    // Ready() is not used here, because it waits until the manager has made its first report, and
    // this test has to act before that point.
    Boot();
    RecordEvents();
    auto* manager = FirebaseScripts::FirebaseManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return manager->isReady; }));
    auto auth = manager->GetAuth();
    // Holds the account creation back, so that it cannot complete before the manager has
    // subscribed.
    backend->SetAuthHold(true);
    auto signIn = auth->CreateUserWithEmailAndPasswordAsync("twice@example.com", "correct horse 1");
    auto* udm = UserDataManager::Instance();
    // The subscription is recognised by the number of listeners going up, so the count is taken
    // before any frame has run for the new manager.
    const size_t listeners = auth->StateChanged.Count();
    ASSERT_TRUE(RunUntil([&] { return auth->StateChanged.Count() > listeners; }));
    // Subscribed; its first report is due in the next frame. The sign-in completes before it.
    backend->SetAuthHold(false);
    ASSERT_EQ(backend->ReleaseHeldAuth(), 1u);
    // The identity service answers on a worker: no frame runs meanwhile. The bound is far from any loaded
    // machine.
    ASSERT_TRUE(signIn.Wait(60000));
    ASSERT_TRUE(auth->CurrentUser());
    // Both reports raise the status event, but only one of them raises UserSignin. The doubled
    // report is told apart by its uid being the one already signed in.
    ASSERT_TRUE(RunUntil([&] { return Count("UserLoginStatusChanged(true)") >= 2; }));
    const std::string uid = udm->GetFirebaseUser()->UserId();
    EXPECT_EQ(Count("UserSignin(" + uid + ")"), 1u);

    // Another report of the same user changes nothing; a different user signs in anew.
    udm->AuthStateChanged(auth.get(), {auth->CurrentUser()});
    EXPECT_EQ(Count("UserSignin(" + uid + ")"), 1u);
    EXPECT_EQ(Count("UserLoginStatusChanged(true)"), 3u);
    udm->SignoutUser();
    ASSERT_TRUE(RunUntil([&] { return Count("UserSignout(null)") == 1; }));
    SignIn(manager, "other@example.com");
    // Waits for the new user first, because the event name searched for next is built from that
    // user's uid.
    ASSERT_TRUE(RunUntil([&] { return udm->GetFirebaseUser() && udm->GetFirebaseUser()->UserId() != uid; }));
    ASSERT_TRUE(RunUntil([&] { return Count("UserSignin(" + udm->GetFirebaseUser()->UserId() + ")") == 1; }));
    // The status events are taken out of the sum because their number depends on how many reports
    // arrive. What remains must be exactly the sign-in and sign-out events.
    EXPECT_EQ(events.size() - std::count(events.begin(), events.end(), "UserLoginStatusChanged(true)") -
                  std::count(events.begin(), events.end(), "UserLoginStatusChanged(false)"),
              3u); // the first user, its sign-out, the second user
}

// A sign-out followed at once by a sign-in of the same player (no frame between): the two changes are
// handled in their order, each with its own state, so the player is signed out and in again and the
// remote values are reported for the new session.
TEST_F(UserDataManagerUidTest, ASignOutAndAnImmediateSignInOfTheSamePlayerAreBothHandled) {
    auto* udm = Ready();
    auto* manager = FirebaseScripts::FirebaseManager::Instance();
    const auto user = SignIn(manager);
    // The first session's report has to be in before the second begins; otherwise the final count
    // of two could not be tied to the new session.
    ASSERT_TRUE(RunUntil([&] { return backend->CallsTo("recordRemoteConfig").size() == 1; }));
    events.clear();

    auto auth = manager->GetAuth();
    // Only queues the change, since no frame runs before the next sign-in has completed. By the
    // time the manager handles the sign-out, the client already has the player signed in again.
    udm->SignoutUser();
    auto again = auth->SignInWithEmailAndPasswordAsync("player@example.com", "correct horse 1");
    // The identity service answers on a worker: no frame runs meanwhile. The bound is far from any
    // loaded machine.
    ASSERT_TRUE(again.Wait(60000));
    ASSERT_EQ(again.GetResult()->UserId(), user->UserId());
    ASSERT_TRUE(RunUntil([&] { return Count("UserSignin(" + user->UserId() + ")") == 1; }));
    // Had the manager looked only at the client's current user, it would have seen the same player
    // throughout and the first two events would be missing.
    EXPECT_EQ(events, (std::vector<std::string>{"UserSignout(null)", "UserLoginStatusChanged(false)",
                                                "UserSignin(" + user->UserId() + ")", "UserLoginStatusChanged(true)"}));
    EXPECT_TRUE(udm->IsSignedIn());
    EXPECT_TRUE(RunUntil([&] { return backend->CallsTo("recordRemoteConfig").size() == 2; }));
}

// One remote style with the outcome expected after a failed uid recovery. A null alertTitle also
// leaves alertMessage unread.
struct RecoveryCase {
    const char* style; // the remote value
    bool signedOut;
    const char* alertTitle; // null: no alert
    const char* alertMessage;
};

class UserDataManagerRecoveryTest : public UserDataManagerUidTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(UserDataManagerRecoveryTest, FailedRecoveryFollowsTheRemoteStyle) {
    const auto& c = GetParam();
    // Set before Ready(), so that the style is in place before the client boots and the manager
    // reads it.
    backend->SetRemoteConfig(Json{{"invalid_uid_recovery_style", c.style}});
    auto* udm = Ready();
    SignInNumeric(nullptr); // the token names the same untrustworthy uid
    ASSERT_TRUE(RunUntil([&] { return AnyLine("UDM:AttemptUidRecovery: recovery style is"); }));
    // The log line comes before the consequences; these frames let the sign-out and the alert
    // follow.
    fx.Frames(5);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "UDM:AttemptUidRecovery: uid recovery FAILED! uid cannot be trusted!"));
    EXPECT_EQ(udm->IsSignedIn(), !c.signedOut);
    // When the player is signed out, the bad uid is never announced. In the other styles the
    // sign-in goes ahead with it, exactly once.
    if (c.signedOut) {
        EXPECT_GE(Count("UserSignout(null)"), 1u);
        EXPECT_EQ(Count("UserSignin(12345678901234567890)"), 0u);
    } else {
        EXPECT_EQ(Count("UserSignin(12345678901234567890)"), 1u);
    }
    // Asks whether the alert manager exists before using it, because in the style without an alert
    // nothing need have created one.
    auto alert = Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    if (c.alertTitle) {
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->Title, c.alertTitle);
        EXPECT_EQ(alert->Message, c.alertMessage);
        ASSERT_TRUE(alert->PositiveButton);
        EXPECT_EQ(alert->PositiveButton->Title, "Okay");
    } else {
        EXPECT_EQ(alert, nullptr);
    }
}

// Style "2" signs the player out and shows code 100, "1" keeps the player in but shows code 101,
// and "0" keeps the player in silently.
INSTANTIATE_TEST_SUITE_P(Styles, UserDataManagerRecoveryTest,
                         ::testing::Values(RecoveryCase{"2", true, "Error Code: 100", "An error has occurred. Please sign back in."},
                                           RecoveryCase{"1", false, "Error Code: 101", "Please sign out and back in again."},
                                           RecoveryCase{"0", false, nullptr, nullptr}),
                         // Stable names: CTest finds each case by the name it had when the tests were listed.
                         [](const ::testing::TestParamInfo<RecoveryCase>& info) {
                             // Gives names such as RemoteStyle2. GoogleTest accepts only letters,
                             // digits and underscores here, so a new style value must keep to
                             // them.
                             return "RemoteStyle" + std::string(info.param.style);
                         });

// --- small operations ---

TEST_F(UserDataManagerTest, MultiplierCountsOnlyWhenSignedInAndNotOne) {
    auto* udm = SignedInWithConfig();
    struct Case {
        float multiplier;
        bool has;
    };
    // 1.0000005f is a float different from 1, about four steps above it, so a plain comparison
    // would call it a multiplier. It must count as 1, which needs a tolerance. Values below 1,
    // such as 0.5, count as well.
    const Case cases[] = {{1.0f, false}, {1.0000005f, false}, {1.5f, true}, {0.5f, true}, {2.0f, true}};
    for (const auto& c : cases) {
        auto urc = std::make_shared<Data::Model::UserRewardConfig>();
        urc->Multiplier = c.multiplier;
        UserDataManager::ReplaceCurrentUserRewardConfig(urc);
        EXPECT_EQ(udm->HasMultiplier(), c.has) << c.multiplier;
    }
    UserDataManager::ReplaceCurrentUserRewardConfig(nullptr);
    EXPECT_FALSE(udm->HasMultiplier()) << "no configuration counts as 1";
    // A multiplier of 2 is in place before the sign-out, so the false that follows is due to the
    // sign-out and not to a configuration that never had one.
    auto urc = std::make_shared<Data::Model::UserRewardConfig>();
    urc->Multiplier = 2;
    UserDataManager::ReplaceCurrentUserRewardConfig(urc);
    udm->SignoutUser();
    ASSERT_TRUE(RunUntil([&] { return !udm->IsSignedIn(); }));
    EXPECT_FALSE(udm->HasMultiplier());
    EXPECT_EQ(udm->GetLastLevelCompletedResult(), nullptr);
}

// A battle result brings its level result along, so it is stored and announced without a backend
// call. The configuration inside it replaces the current one silently: OnLevelComplete(12) is the
// only event, though the points are now 555.
TEST_F(UserDataManagerTest, BattleResultStoresWithoutAConfigurationEvent) {
    auto* udm = SignedInWithConfig();
    auto level = std::make_shared<Data::Model::LevelCompletedResult>();
    level->PointsAwarded = 12;
    // Starts as the opposite of the battle's outcome, so that the overwriting can be seen. The
    // manager writes into the object passed in, which the caller still shares.
    level->EarnedLoyaltyPoints = true;
    auto urc = std::make_shared<Data::Model::UserRewardConfig>();
    urc->VantorPoints = 555;
    level->RewardConfig = urc;
    udm->OnBattleResultReceived(Game::BattleResult(false, level));
    EXPECT_EQ(events, (std::vector<std::string>{"OnLevelComplete(12)"}));
    EXPECT_FALSE(level->EarnedLoyaltyPoints) << "overwritten with the battle's outcome";
    EXPECT_FALSE(udm->WonLastLevelPlayed);
    EXPECT_EQ(udm->UserRewardConfig->VantorPoints, 555);
    // Compares pointers: the manager keeps the very object it was given, not a copy.
    EXPECT_EQ(udm->GetLastLevelCompletedResult(), level);

    // A battle without a level result changes nothing.
    events.clear();
    // The outcome is a win on purpose, yet without a level result it raises nothing and the
    // earlier result stays the last one.
    udm->OnBattleResultReceived(Game::BattleResult(true, nullptr));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(udm->GetLastLevelCompletedResult(), level);
}

} // namespace
