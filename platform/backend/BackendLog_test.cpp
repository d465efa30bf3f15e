/*
 * Checks that log lines reach the sink with their level, and that passwords, tokens and addresses
 * stay out of them. The first test collects each secret as it arises while it drives the clients,
 * then searches the captured lines for all of them. The second test sets its own sink without the
 * fixture.
 */
#include "platform/backend/BackendLog.h"

#include "platform/backend/BackendTestSupport.h"
#include "platform/backend/FacebookAuthProvider.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseFunctions.h"
#include "platform/backend/FirebaseMessaging.h"
#include "platform/backend/FirebaseRemoteConfig.h"
#include "platform/backend/FirebaseUser.h"
#include "platform/backend/HttpsCallableResult.h"

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using testing::BackendTest;

// Drives every client through successes and failures, then looks for any secret in the log.
TEST_F(BackendTest, SecretsNeverReachTheLog) {
    const std::string password = "Pw-SECRET-4711!";
    const std::string wrongPassword = "Wrong-SECRET-0815";
    const std::string email = "secret.person@example.com";
    std::vector<std::string> secrets{password, wrongPassword, email};

    auto auth = FirebaseAuth::DefaultInstance();
    auto user = Await(auth->CreateUserWithEmailAndPasswordAsync(email, password));
    // The returned failure is not examined; waiting for it makes sure the failing path has run and
    // logged.
    FailureOf(auth->SignInWithEmailAndPasswordAsync(email, wrongPassword));
    FailureOf(auth->CreateUserWithEmailAndPasswordAsync(email, password));
    user = Await(auth->SignInWithEmailAndPasswordAsync(email, password));
    // Both the token in use and the one from a forced refresh are collected, since either could
    // turn up in a line.
    secrets.push_back(Await(user->TokenAsync(false)));
    secrets.push_back(Await(user->TokenAsync(true)));

    auto facebookToken = minter.Mint("facebook.com", "fb-secret", "", "");
    secrets.push_back(facebookToken);
    Await(user->LinkWithCredentialAsync(FacebookAuthProvider::GetCredential(facebookToken)));
    FailureOf(user->LinkWithCredentialAsync(FacebookAuthProvider::GetCredential(facebookToken)));

    auto customToken = backend->Users().CreateCustomToken(user->UserId());
    secrets.push_back(customToken);
    Await(auth->SignInWithCustomTokenAsync(customToken));
    FailureOf(auth->SignInWithCustomTokenAsync(customToken + "tampered"));

    backend->SetHandler("customAuthToken", [&](const Json&, const ScriptedBackend::CallContext& c) {
        // Uid is dereferenced unchecked, so this function may only be called while a user is
        // signed in.
        return Json{{"token", backend->Users().CreateCustomToken(*c.Uid)}};
    });
    // The password travels in the call's arguments, so a logged request body would be found.
    auto reply = Await(FirebaseFunctions::DefaultInstance()->GetHttpsCallable("customAuthToken").CallAsync(Json{{"password", password}}));
    secrets.push_back(reply.Data()["token"].get<std::string>());
    backend->SetFailure("fails", FunctionsErrorCode::PermissionDenied, "denied");
    FailureOf(FirebaseFunctions::DefaultInstance()->GetHttpsCallable("fails").CallAsync(Json{{"password", password}}));
    // Outlasts the one-hour id token, so the next call starts with an expired one.
    AdvanceClock(2h);
    Await(FirebaseFunctions::DefaultInstance()->GetHttpsCallable("customAuthToken").CallAsync());

    auto messaging = FirebaseMessaging::DefaultInstance();
    messaging->SetTokenRegistrationOnInitEnabled(true);
    secrets.push_back(Await(messaging->GetTokenAsync()));
    messaging->RefreshToken();
    secrets.push_back(Await(messaging->GetTokenAsync()));

    Await(FirebaseRemoteConfig::DefaultInstance()->FetchAsync(0ms));
    auth->SignOut();
    // Lets work still in flight finish and log before the lines are copied.
    Frame();
    auto lines = LogLines();
    // Guards against an empty or nearly empty log, in which the search below would find nothing
    // and prove nothing.
    ASSERT_GT(lines.size(), 10u);
    for (const auto& line : lines)
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST(BackendLog, TheSinkReceivesLinesWithTheirLevelAndCanBeRemoved) {
    std::vector<std::pair<BackendLog::Level, std::string>> got;
    // The sink refers to a local variable, so it has to be removed before the test returns.
    BackendLog::SetSink([&](BackendLog::Level level, const std::string& line) { got.emplace_back(level, line); });
    BackendLog::Info("a");
    BackendLog::Warning("b");
    BackendLog::Error("c");
    BackendLog::SetSink(nullptr);
    BackendLog::Info("dropped");
    // Three lines, not four: the one written after the removal did not arrive.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], (std::pair<BackendLog::Level, std::string>{BackendLog::Level::Warning, "b"}));
    EXPECT_EQ(got[2].first, BackendLog::Level::Error);
}

} // namespace
} // namespace platform::backend
