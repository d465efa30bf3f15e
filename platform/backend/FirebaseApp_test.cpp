/*
 * Tests the default app and its service clients, and the asynchronous dependency check. The first
 * test compares the two ways of reaching a client, then drops the default app and looks again. The
 * second puts its own check in place, so that the answering thread, the status and a throwing
 * check can be observed.
 */
#include "platform/backend/FirebaseApp.h"

#include "platform/backend/BackendTestSupport.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseFunctions.h"
#include "platform/backend/FirebaseMessaging.h"
#include "platform/backend/FirebaseRemoteConfig.h"

#include <atomic>
#include <thread>

namespace platform::backend {
namespace {

using testing::BackendTest;

TEST_F(BackendTest, TheDefaultAppAndItsClients) {
    EXPECT_EQ(FirebaseApp::DefaultInstance(), app);
    EXPECT_EQ(FirebaseAuth::DefaultInstance(), FirebaseAuth::GetAuth(app));
    EXPECT_EQ(FirebaseFunctions::DefaultInstance(), FirebaseFunctions::GetInstance(app));
    EXPECT_EQ(FirebaseRemoteConfig::DefaultInstance(), FirebaseRemoteConfig::GetInstance(app));
    EXPECT_EQ(FirebaseMessaging::DefaultInstance(), FirebaseMessaging::GetInstance(app));

    // Without a default app the lookups give null; they neither throw nor make a new app.
    FirebaseApp::ResetForTesting();
    EXPECT_EQ(FirebaseApp::DefaultInstance(), nullptr);
    EXPECT_EQ(FirebaseAuth::DefaultInstance(), nullptr);
    EXPECT_EQ(FirebaseFunctions::DefaultInstance(), nullptr);
}

TEST_F(BackendTest, TheDependencyCheckAnswersOnAWorker) {
    std::atomic<bool> onWorker{false};
    std::atomic<bool> go{false};
    // The check waits until the continuation is in place.
    FirebaseApp::SetDependencyCheckForTesting([&] {
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return DependencyStatus::Available;
    });
    auto check = FirebaseApp::CheckAndFixDependenciesAsync();
    auto observed = check.ContinueWith([&](rt::Task<DependencyStatus>) { onWorker = rt::ThreadPool::IsPoolThread(); });
    go = true;
    // Waiting for the continuation, not just for the check, ensures that onWorker is written
    // before it is read and that no lambda still refers to this test's locals.
    Await(observed);
    EXPECT_EQ(check.GetResult(), DependencyStatus::Available);
    EXPECT_TRUE(onWorker);

    FirebaseApp::SetDependencyCheckForTesting([] { return DependencyStatus::UnavailableOther; });
    EXPECT_EQ(Await(FirebaseApp::CheckAndFixDependenciesAsync()), DependencyStatus::UnavailableOther);
    EXPECT_EQ(rt::EnumToString(DependencyStatus::UnavailableOther), "UnavailableOther");

    // An exception from the check must end up in the task as a fault, not escape from the call
    // that started it.
    FirebaseApp::SetDependencyCheckForTesting([]() -> DependencyStatus { throw rt::InvalidOperationException("no"); });
    EXPECT_TRUE(Settle(FirebaseApp::CheckAndFixDependenciesAsync()).IsFaulted());
}

} // namespace
} // namespace platform::backend
