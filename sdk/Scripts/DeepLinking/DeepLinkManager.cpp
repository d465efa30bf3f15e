/*
 * Takes links from the launch address and the platform's event, queues them and offers each to the
 * configured processor, then reports the outcome in the log and through LinkProcessed.
 * ProcessExternalDeepLink is the single path: it refuses a loop, waits for the semaphore, loads
 * the processor, parses the link and awaits the answer. Failures on the way are kept in a local
 * instead of thrown, so that control still reaches the release of the semaphore. The second half
 * wraps an Android launch intent in a command that can run once.
 */
#include "sdk/Scripts/DeepLinking/DeepLinkManager.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "platform/android/AndroidNative.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/DeepLinking/DeepLinkEventProcessorConfig.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"

namespace VantorSDK::Scripts::DeepLinking {

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get("DeepLinkManager"); }
std::string Shown(const std::string& link) { return Logging::LogRedaction::WithoutQueryValues(link); }
} // namespace

void DeepLinkManager::Initialize() {
    const std::string& launch = engine::Application::absoluteURL();
    if (!launch.empty()) {
        Log().LogVerbose("app was started with: " + Shown(launch));
        HandleIncomingExternalDeepLink(launch);
    }
    engine::Application::deepLinkActivated() += rt::Delegate<std::string>::Static<&DeepLinkManager::HandleIncomingExternalDeepLink>();
}

// The link is taken by value and moved on, because the coroutine may still be waiting in the queue
// long after the caller has returned.
void DeepLinkManager::HandleIncomingExternalDeepLink(std::string link) {
    rt::Forget(ProcessExternalDeepLink(std::move(link)), "DeepLinkManager.HandleIncomingExternalDeepLink");
}

rt::Task<bool> DeepLinkManager::ProcessExternalDeepLink(std::string link, std::shared_ptr<rt::EventArgs> args) {
    // The mark is empty while nothing is being processed, so without the first test an empty link
    // would count as a loop. It goes on instead and fails in Create with ArgumentNullException,
    // which is logged as a failure.
    if (!link.empty() && link == *_currentlyProcessing) {
        Log().LogError("loop detected - already processing '" + Shown(link) + "'");
        LinkProcessed->Raise(Shown(link), false);
        co_return false;
    }
    Log().Log("processing deep link: '" + Shown(link) + "'");
    *_currentlyProcessing = link;
    rt::Task<> slot = HandleQueueSemaphore->WaitAsync();
    co_await slot;

    bool handled = false;
    std::exception_ptr failure;
    auto processor = Config::DeepLinkEventProcessorConfig::RetrieveAsync();
    // Settle hands back a failed load as a value; an exception thrown here would skip the Release
    // below and block the links behind this one.
    auto loaded = co_await rt::Settle(processor);
    if (!loaded) {
        failure = loaded.Failure();
    } else if (!loaded.Value()) {
        // The loader has named the missing asset.
        failure = std::make_exception_ptr(rt::InvalidOperationException("no deep-link processor"));
    } else {
        std::optional<DeepLinkInfo> info;
        // A FormatException leaves both failure and handled unset, so the link ends in the plain
        // "not handled" line and is not reported as an error twice.
        try {
            info.emplace(DeepLinkInfo::Create(link));
        } catch (const rt::FormatException&) {
            // The parser has said so in its own line.
        } catch (...) {
            failure = std::current_exception();
        }
        if (info) {
            auto offered = loaded.Value()->Handle(*info, args ? args : rt::EventArgs::Empty());
            auto answer = co_await rt::Settle(offered);
            if (answer)
                handled = answer.Value();
            else
                failure = answer.Failure();
        }
    }
    if (failure)
        Log().Log(failure, "ProcessExternalDeepLink");
    else if (handled)
        Log().LogVerbose("received and handled deep link '" + Shown(link) + "'");
    else
        Log().Log("received deep link '" + Shown(link) + "' but it was not handled");

    HandleQueueSemaphore->Release();
    // The mark is cleared before the event is raised, so a listener can submit the same link again
    // without having it refused as a loop.
    _currentlyProcessing->clear();
    LinkProcessed->Raise(Shown(link), handled && !failure);
    co_return handled && !failure;
}

// --- launching other apps -------------------------------------------------------------------------

DeepLinkManager::AndroidAppLaunchCommand::AndroidAppLaunchCommand(std::string bundleId) : _bundleId(std::move(bundleId)) {
    auto native = platform::android::AndroidNative::Current();
    _currentActivity = native->CurrentActivity();
    try {
        _launchIntent = native->GetLaunchIntentForPackage(_currentActivity, _bundleId);
    } catch (...) {
        engine::Console::LogError("launch intent for '" + _bundleId + "' was null");
        // A platform failure is turned into a missing intent, so both cases leave the constructor
        // as NotInstalledException.
        _launchIntent = {};
    }
    if (!_launchIntent) {
        engine::Console::LogWarning("_launch internet was null");
        throw NotInstalledException(_bundleId);
    }
}

void DeepLinkManager::AndroidAppLaunchCommand::Execute() {
    if (_disposed) throw rt::InvalidOperationException("command was already disposed");
    engine::Console::Log("launching android bundle '" + _bundleId + "'");
    std::exception_ptr failure;
    try {
        platform::android::AndroidNative::Current()->StartActivity(_currentActivity, _launchIntent);
    } catch (...) {
        failure = std::current_exception();
    }
    // The exception is held back until the command is disposed, so a failed launch uses the
    // command up just like a successful one.
    Dispose();
    if (failure) std::rethrow_exception(failure);
}

void DeepLinkManager::AndroidAppLaunchCommand::Dispose() {
    if (_disposed) return;
    _launchIntent = {};
    _currentActivity = {};
    _disposed = true;
}

bool DeepLinkManager::CreateAppLaunchCommand(const std::string& bundleId, LaunchCommand& command) {
    // Clearing first means a failed call never leaves the caller holding the command of an earlier
    // one.
    command.reset();
    try {
        command = std::make_shared<AndroidAppLaunchCommand>(bundleId);
        return true;
    } catch (...) {
        engine::Console::Log("error creating launch command for " + bundleId + ": " + rt::ExceptionMessage(std::current_exception()));
        return false;
    }
}

} // namespace VantorSDK::Scripts::DeepLinking
