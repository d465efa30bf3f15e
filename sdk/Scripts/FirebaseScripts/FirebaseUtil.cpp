/*
 * Digs the backend's general error out of nested failures, translates web sign-in error texts, and
 * suspends callers until a condition holds. The two exception lookups share the same inner-failure
 * helpers and differ in whether the failure itself counts. The readiness waits hand a condition
 * and a getter to WaitForThingAsync, which polls through WaitWhileAsync, which in turn gives up
 * one frame at a time in NextFrameOrExitAsync. The network wait runs on its own delay instead and
 * takes its verdict and its probe page from replaceable hooks.
 */
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "SharedSDK/Scripts/Extensions/WebRequestExtensions.h"
#include "engine/WebRequest.h"
#include "platform/backend/FunctionsException.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Text.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <limits>
#include <map>

namespace VantorSDK::Scripts::FirebaseScripts {

using platform::backend::FirebaseException;
using platform::backend::FunctionsErrorCode;
using platform::backend::FunctionsException;

namespace {
// Searches one level only: a member that is itself an aggregate is not opened, and the first match
// in member order wins.
const FirebaseException* FirstInAggregate(const std::exception_ptr& e) {
    const auto* aggregate = rt::ExceptionAs<rt::AggregateException>(e);
    if (!aggregate) return nullptr;
    for (const auto& member : aggregate->InnerExceptions())
        if (const auto* found = rt::ExceptionAs<FirebaseException>(member)) return found;
    return nullptr;
}

// The failure's own inner failure when it is one of ours; foreign failures carry none.
std::exception_ptr InnerOf(const std::exception_ptr& e) {
    const auto* outer = rt::AsException(e);
    return outer ? outer->InnerException() : nullptr;
}
} // namespace

bool FirebaseUtil::TryGetFirebaseException(const std::exception_ptr& e, const FirebaseException*& fe) {
    // Cleared first, so a false return leaves the caller with null and not with the hit of an
    // earlier lookup.
    fe = nullptr;
    if (!e) return false;
    if ((fe = rt::ExceptionAs<FirebaseException>(e))) return true;
    auto inner = InnerOf(e);
    if (!inner) return false;
    if ((fe = rt::ExceptionAs<FirebaseException>(inner))) return true;
    fe = FirstInAggregate(inner);
    return fe != nullptr;
}

const FirebaseException* FirebaseUtil::GetFirebaseException(const std::exception_ptr& e) {
    // The type name follows the parentheses without a separator, and the unit test matches that
    // exact line. The null check keeps ExceptionTypeName from being asked about no failure.
    Logging::ULog::Log("FirebaseUtil: GetFirebaseException()" + (e ? rt::ExceptionTypeName(e) : std::string()));
    auto inner = InnerOf(e);
    if (!inner) return nullptr;
    if (const auto* found = rt::ExceptionAs<FirebaseException>(inner)) return found;
    return FirstInAggregate(inner);
}

bool FirebaseUtil::WebErrorCodeToFirebaseErrorCode(const std::string& webErrorCode, int& code) {
    static const std::map<std::string, int> kCodes = {
        {"auth/account-exists-with-different-credential", 6},
        {"auth/credential-already-in-use", 10},
        {"auth/email-already-in-use", 8},
        {"auth/custom-token-mismatch", 3},
        {"auth/invalid-custom-token", 2},
        {"auth/network-request-failed", 19},
        {"auth/provider-already-linked", 15},
    };
    // Written before the lookup, so an unknown text yields 1 together with false. Keys match
    // exactly, case included: "auth/network-request-failed" gives 19 and true, the same text in
    // capitals gives 1 and false.
    code = 1;
    auto found = kCodes.find(webErrorCode);
    if (found == kCodes.end()) return false;
    code = found->second;
    return true;
}

bool FirebaseUtil::IsOffline(const FunctionsException& fe) {
    // Both parts must match; the same message under another error code is not counted as offline.
    return fe.ErrorCode() == FunctionsErrorCode::Internal &&
           fe.Message() == "The Internet connection appears to be offline.";
}

namespace {
// With this default the early return of the network wait rests on reachability alone.
bool AssumeConnected() { return true; }
std::string DeployedSiteToCheck() { return platform::deployment::DeploymentSettings::Current()->SiteToCheck(); }
bool Reachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }
} // namespace

engine::RunStatic<std::function<bool()>> NetworkHooks::IsConnected{&AssumeConnected};
engine::RunStatic<std::function<std::string()>> NetworkHooks::SiteToCheck{&DeployedSiteToCheck};

rt::Task<void> FirebaseUtil::WaitForNetworkAccessAsync(std::string source) {
    std::exception_ptr failure;
    try {
        bool connected = Reachable() && (*NetworkHooks::IsConnected)();
        if (connected) {
            Logging::ULog::LogVerbose(source + ":WaitForNetworkAccess: already have network access");
            co_return;
        }
        Logging::ULog::Log(source + ":WaitForNetworkAccess: waiting for network access");
        // Only a successful probe ends this loop. When the device is reachable but the hook said
        // "not connected", the inner loop is skipped and a probe goes out at once.
        while (!connected) {
            while (!Reachable()) {
                if (!engine::Application::isPlaying()) co_return;
                auto pause = rt::Delay(50);
                co_await pause;
            }
            auto probe = engine::WebRequest::Get((*NetworkHooks::SiteToCheck)());
            auto send = SharedSDK::Scripts::Extensions::WebRequestExtensions::SendWebRequestAsync(probe);
            // A probe that answers false leads back to the reachability check; one that throws
            // leaves the loop through the handler below.
            connected = co_await send;
        }
        Logging::ULog::Log("UDM:WaitForNetworkAccess: network access restored");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) Logging::ULog::Log(failure, "WaitForNetworkAccessAsync", false, true);
}

rt::Task<void> FirebaseUtil::NextFrameOrExitAsync() {
    rt::TaskCompletionSource<> turn;
    // The next frame and the exit token race to finish the same turn. TrySetResult lets the loser
    // arrive second without an error, and each callback holds its own copy of the source because
    // the frame callback can run after this coroutine has ended.
    rt::OnNextFrame([turn]() mutable { turn.TrySetResult(); });
    auto registration = engine::Application::exitCancellationToken().Register([turn]() mutable { turn.TrySetResult(); });
    auto done = turn.Task();
    co_await done;
    // Without this, a long wait would leave one more registration on the exit token for each frame
    // it polled.
    registration.Unregister();
}

rt::Task<bool> FirebaseUtil::WaitWhileAsync(std::function<bool()> continueWaiting, double limitMs) {
    auto exitToken = engine::Application::exitCancellationToken();
    // Zero or less becomes an infinite deadline, which the comparison below never reaches.
    const double deadline =
        limitMs > 0 ? rt::Timers().NowMs() + limitMs : std::numeric_limits<double>::infinity();
    for (;;) {
        // Tested before the condition, so a stopped application throws even if the condition has
        // just cleared.
        if (exitToken.IsCancellationRequested() || !engine::Application::isPlaying())
            throw rt::TaskCanceledException("play mode stopped");
        if (!continueWaiting()) co_return true;
        // Tested after the condition, so clearing on the last frame still counts as success. The
        // limit is looked at once per frame: with 100 ms and frames of 40 ms, the wait gives up at
        // about 120 ms.
        if (rt::Timers().NowMs() >= deadline) co_return false;
        auto turn = NextFrameOrExitAsync();
        co_await turn;
    }
}

void FirebaseUtil::LogWaitFailure(const std::string& typeName, const std::exception_ptr& failure) {
    engine::Console::LogError("WaitForThingAsync<" + typeName + ">: " + rt::ExceptionToString(failure));
}

rt::Task<FirebaseManager*> FirebaseUtil::WaitForFirebaseAsync(int timeoutMs) {
    return WaitForThingAsync<FirebaseManager*>(
        [] {
            // IsCreated is asked before Instance, so polling does not request the manager before
            // it exists. Shutdown ends the wait as readiness does.
            return engine::Application::isPlaying() && !FirebaseManager::IsShuttingDown() &&
                   (!FirebaseManager::IsCreated() || !FirebaseManager::Instance()->isReady);
        },
        []() -> FirebaseManager* { return engine::Application::isPlaying() ? FirebaseManager::Instance() : nullptr; },
        timeoutMs);
}

rt::Task<RemoteConfig*> FirebaseUtil::WaitForRemoteConfigAsync(int timeoutMs) {
    return WaitForThingAsync<RemoteConfig*>(
        [] {
            if (!engine::Application::isPlaying() || RemoteConfig::IsShuttingDown()) return false;
            auto* config = RemoteConfig::Instance();
            // A null instance also ends the wait, so the result may be null. Defaults alone do not
            // satisfy this condition, unlike the one in RemoteConfig::WaitForReadyAsync.
            return config && !config->IsServerRemoteConfigInitialized;
        },
        []() -> RemoteConfig* { return engine::Application::isPlaying() ? RemoteConfig::Instance() : nullptr; },
        timeoutMs);
}

} // namespace VantorSDK::Scripts::FirebaseScripts
