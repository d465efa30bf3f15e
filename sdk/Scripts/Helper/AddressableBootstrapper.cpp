/*
 * Runs the start-up sequence as a coroutine: initialise the package, ask for the boot group's
 * download size, then download unless the size is zero. Initialize wraps Run and turns anything it
 * throws into a log line. Each step settles its task instead of letting it throw, judges the
 * outcome by the handle's status, and releases the handle once it has been read.
 */
#include "sdk/Scripts/Helper/AddressableBootstrapper.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "SharedSDK/Scripts/Extensions/TaskExtensions.h"
#include "engine/Console.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <cstdint>

namespace VantorSDK::Scripts::Helper {

using Logging::ULog;
using platform::addressables::Addressables;
using platform::addressables::AsyncOperationHandle;
using platform::addressables::AsyncOperationStatus;

namespace {
// The override is used when one is set; an empty function falls back to the environment helper.
bool Staging() {
    return AddressableBootstrapper::IsStagingBuild ? AddressableBootstrapper::IsStagingBuild()
                                                   : SharedSDK::Scripts::Build::EnvironmentHelper::IsStaging();
}
void Info(const std::string& text) { ULog::LogLongThreadSafeQueued(text); }
} // namespace

// The handle has to be still unreleased here, since the details are read from it; an invalid
// handle or one without an exception leaves just the message.
void AddressableBootstrapper::LogFailure(const std::string& message, const AsyncOperationHandle<>& handle) {
    ULog::LogErrorThreadSafeQueued(message);
    if (handle.IsValid())
        if (auto failure = handle.OperationException())
            ULog::LogErrorThreadSafeQueued("details: " + rt::ExceptionMessage(failure));
}

rt::Task<> AddressableBootstrapper::Initialize() {
    rt::Task<> run = Run();
    // Settling captures the failure as a value, so the task returned to the caller completes
    // normally even when Run throws.
    rt::Settled<void> ran = co_await rt::Settle(run);
    if (!ran) ULog::LogErrorThreadSafeQueued("failed to initialize addressables: " + rt::ExceptionMessage(ran.Failure()));
}

rt::Task<> AddressableBootstrapper::Run() {
    // The rest runs after the start-up hooks have returned.
    rt::Task<> yielded = rt::NextFrame();
    co_await yielded;
    engine::Console::Log("Initializing addressables");

    // Each operation's status tells how it ended; its task's failure is read from the handle.
    _handle = Addressables::InitializeAsync(false);
    AsyncOperationHandle<bool>& initialization = *_handle;
    rt::Task<> initializing =
        SharedSDK::Scripts::Extensions::TaskExtensions::MeasureTime(initialization.Task(), "AddressableBootstrapper.Initialize");
    // Awaiting the task directly would throw on failure and skip the release below.
    rt::Settled<void> initialized = co_await rt::Settle(initializing);
    (void)initialized;
    if (initialization.Status() != AsyncOperationStatus::Succeeded) {
        LogFailure("failed to initialize addressables", initialization);
        Addressables::Release(initialization);
        co_return;
    }
    Addressables::Release(initialization);
    Info("addressables initialized");

    // -1 stands for an unknown size and is kept apart from 0, which means cached: when the query
    // fails, the download is still attempted.
    std::int64_t size = -1;
    auto sizeHandle = Addressables::GetDownloadSizeAsync(kBOOT_KEY);
    rt::Task<std::int64_t> sizing = sizeHandle.Task();
    rt::Settled<std::int64_t> sized = co_await rt::Settle(sizing);
    (void)sized;
    if (sizeHandle.Status() != AsyncOperationStatus::Succeeded) {
        LogFailure(rt::Format("failed to get download size for {0}", kBOOT_KEY), sizeHandle);
    } else {
        size = sizeHandle.Result();
        if (Staging()) Info(rt::Format("download size for {0}: {1} bytes", kBOOT_KEY, size));
    }
    // The size has been copied and any failure logged by now, so the handle is no longer needed.
    Addressables::Release(sizeHandle);

    if (size == 0) {
        Info("boot assets cached, skipping download");
        co_return;
    }
    if (size > 0) Info(rt::Format("must download {0} bytes for {1}", size, kBOOT_KEY));

    // The false turns off automatic release, because the status and the failure are read after
    // completion; the release at the end covers both outcomes.
    auto download = Addressables::DownloadDependenciesAsync(kBOOT_KEY, false);
    rt::Task<> downloading = download.Task();
    rt::Settled<void> downloaded = co_await rt::Settle(downloading);
    (void)downloaded;
    if (download.Status() != AsyncOperationStatus::Succeeded)
        LogFailure(rt::Format("failed to download {0} addressables", kBOOT_KEY), download);
    else if (Staging())
        Info("downloaded boot addressables");
    Addressables::Release(download);
}

} // namespace VantorSDK::Scripts::Helper
