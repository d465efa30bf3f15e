/*
 * Serves version strings and the build number from two lazily loaded records plus the engine's own
 * version. The record getters go through a LazyRecord, whose Get either runs the loader on the
 * main thread or, on another thread, posts that work to the main-thread queue and waits for it. A
 * missing shared record is kept as a stored exception, while a missing Vantor record is kept as an
 * empty value and turned into an exception by the getter that needs it.
 */
#include "SharedSDK/Scripts/General/AppVersionInfo.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/RunStatic.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/Text.h"
#include "runtime/Threading.h"

#include <chrono>
#include <exception>
#include <functional>
#include <mutex>

namespace SharedSDK::Scripts::General {

using Build::Version;

namespace {

// One record, loaded once on the main thread; the outcome is kept, failures included.
class LazyRecord {
public:
    using Loader = std::function<std::optional<Version>()>;
    explicit LazyRecord(Loader load) : _load(std::move(load)) {}

    const std::optional<Version>& Get() {
        std::unique_lock lock(_mutex);
        if (!_done) {
            if (rt::IsMainThread()) {
                // The loader runs without the lock, so other threads can still enter Get and line
                // up as waiters in the meantime.
                lock.unlock();
                std::optional<Version> value;
                std::exception_ptr error;
                try {
                    value = _load();
                } catch (...) {
                    error = std::current_exception();
                }
                lock.lock();
                // The lock was open during the load, so an outcome stored meanwhile is kept and
                // this one dropped.
                if (!_done) Store(std::move(value), error);
            } else {
                // Several waiting threads share a single posted load.
                if (!_posted) {
                    _posted = true;
                    rt::MainQueue().Post([this] {
                        try {
                            Get();
                        } catch (...) {
                            // kept in the record: the reader that asked gets it
                        }
                    });
                }
                // A task's wait sets this worker aside while the main thread loads the record.
                auto loaded = _loaded.Task();
                // Waiting with the lock held would block the main thread in Get, and the load
                // could not be stored.
                lock.unlock();
                // A timeout is not stored as the outcome, so a later read can still succeed once
                // the main thread has done the load.
                if (!loaded.Wait(30000)) throw rt::TimeoutException("The version record was not loaded in time.");
                lock.lock();
            }
        }
        if (_error) std::rethrow_exception(_error);
        // The reference stays usable after the lock is released because Store runs once and
        // nothing changes _value afterwards.
        return _value;
    }

private:
    void Store(std::optional<Version> value, std::exception_ptr error) {
        _value = std::move(value);
        _error = error;
        _done = true;
        _loaded.TrySetResult();
    }

    Loader _load;
    std::mutex _mutex;
    rt::TaskCompletionSource<> _loaded;
    bool _done = false, _posted = false;
    std::optional<Version> _value;
    std::exception_ptr _error;
};

std::optional<Version> LoadRecord(const char* resource) {
    auto* text = engine::Resources::Load<engine::TextAsset>(resource);
    if (!text) return std::nullopt;
    return Version::FromJson(text->text());
}

// Loaded once per run.
engine::RunStatic<LazyRecord> g_sharedRecord{LazyRecord::Loader([]() -> std::optional<Version> {
    auto version = LoadRecord(AppVersionInfo::kSHARED_SDK_VERSION);
    if (!version) throw rt::InvalidOperationException("Shared SDK is not present");
    return version;
})};
engine::RunStatic<LazyRecord> g_vantorRecord{LazyRecord::Loader([] { return LoadRecord(AppVersionInfo::kVANTOR_SDK_VERSION); })};

LazyRecord& SharedRecord() { return *g_sharedRecord; }
LazyRecord& VantorRecord() { return *g_vantorRecord; }

} // namespace

// Dereferenced unchecked because the shared loader throws instead of returning an empty record.
const Version& AppVersionInfo::SharedVersion() { return *SharedRecord().Get(); }

const std::optional<Version>& AppVersionInfo::VantorVersion() { return VantorRecord().Get(); }

std::string AppVersionInfo::AppVersion() { return engine::Application::version(); }

std::int32_t AppVersionInfo::BuildNumber() { return SharedVersion().buildNumber; }

std::string AppVersionInfo::SharedSdkVersion() { return SharedVersion().SDKversion; }

std::string AppVersionInfo::VantorSdkVersion() {
    const auto& version = VantorVersion();
    if (!version) throw rt::InvalidOperationException("Vantor SDK is not present");
    return version->SDKversion;
}

std::string AppVersionInfo::FullVersion() {
    return rt::Format("{0} ({1}){2}", AppVersion(), BuildNumber(), Build::EnvironmentHelper::IsProduction() ? "" : " [STAGING]");
}

} // namespace SharedSDK::Scripts::General
