#pragma once
// The base of configuration assets addressed by resource path: each concrete type names its path with
// VANTOR_RESOURCE_LOCATION, and code anywhere asks the type for its one asset, which is loaded on first
// use (at most one load at a time per type) and kept until Release.
//
//   class NotificationCenterConfig : public LazyScriptableObjectSingleton<NotificationCenterConfig> { ... };
//   VANTOR_RESOURCE_LOCATION(NotificationCenterConfig, "Notification Center Config")
//   auto* config = co_await NotificationCenterConfig::RetrieveAsync();
//
// Main thread only. The one-slot semaphore of a type is held while an asynchronous load or a release
// runs; a synchronous read meanwhile is refused rather than racing the load.
#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "SharedSDK/Scripts/General/ThreadHelper.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/ScriptableObject.h"
#include "engine/RunStatic.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/AsyncSemaphore.h"
#include "sdk/Scripts/General/ResourceLocationAttribute.h"

#include <exception>
#include <mutex>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::General {

class LazyScriptableObjectSingletonBase {
public:
    // The one-slot semaphore of a type: waiters get the slot in the order they asked.
    using CreationSemaphoreType = AsyncSemaphore;

protected:
    static void LogError(const std::string& text);
};

template <class T>
class LazyScriptableObjectSingleton : public engine::ScriptableObject, public LazyScriptableObjectSingletonBase {
public:
    // The asset, loading it once if needed; null when it cannot be found. Off the main thread the task
    // fails with the main-thread guard's failure. A miss is not remembered: the next call tries again.
    static rt::Task<T*> RetrieveAsync() {
        SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
        rt::Task<> slot = Semaphore().WaitAsync();
        co_await slot;
        std::exception_ptr failure;
        T* result = nullptr;
        try {
            if (!_instance) {
                const std::string& path = ResourceLocation();
                if (!path.empty()) {
                    _engineLoads += 1;
                    auto request = engine::Resources::LoadAsync<T>(path);
                    auto done = SharedSDK::Scripts::General::ThreadHelper::RunAsTask(request);
                    co_await done;
                    _instance = engine::Ref<T>(dynamic_cast<T*>(request->asset()));
                }
                if (!_instance) LogError("failed to find " + SimpleName() + " at location " + path);
            }
            result = _instance->Get();
        } catch (...) {
            failure = std::current_exception();
        }
        Semaphore().Release();
        if (failure) std::rethrow_exception(failure);
        co_return result;
    }

    // The asset synchronously, or null with an error line.
    static T* Retrieve() {
        T* instance = nullptr;
        if (!TryRetrieve(instance)) LogError("failed to find " + SimpleName() + " at location " + ResourceLocation());
        return instance;
    }

    // The cached asset, or a copy loaded now (not cached) when no asynchronous load or release is in
    // flight; false, silently, when nothing is found. During such a load: InvalidOperationException
    // "<type> already has a pending async retrieval".
    static bool TryRetrieve(T*& instance) {
        SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
        instance = nullptr;
        if (_instance) {
            instance = _instance->Get();
            return true;
        }
        if (Semaphore().CurrentCount() == 0)
            throw rt::InvalidOperationException(SimpleName() + " already has a pending async retrieval");
        const std::string& path = ResourceLocation();
        if (path.empty()) return false;
        _engineLoads += 1;
        instance = engine::Resources::Load<T>(path);
        return instance != nullptr;
    }

    // Starts RetrieveAsync without waiting; a miss logs "failed to initialize SO: <type>".
    static void EnsureCreated() { (void)EnsureCreatedAsync(); }
    // Starts the release of the cached asset (after any load in flight) without waiting.
    static void Release() { (void)ReleaseAsync(); }

    static bool IsLoaded() { return static_cast<bool>(_instance); }
    // The path from the type's mark, worked out once per run; without a mark the error line "invalid
    // resource attribute" and an empty path.
    static const std::string& ResourceLocation() {
        std::lock_guard lock(LocationLock());
        if (!_location->has_value()) {
            if constexpr (requires { detail::ResourceLocationOf<T>::Get(); }) {
                _location = detail::ResourceLocationOf<T>::Get().Location;
            } else {
                LogError("invalid resource attribute");
                _location = std::string();
            }
        }
        return **_location;
    }
    // Engine loads this type has started in the run (diagnostics).
    static int EngineLoadCount() { return _engineLoads; }

protected:
    LazyScriptableObjectSingleton() = default;

private:
    static rt::Task<> EnsureCreatedAsync() {
        rt::Task<T*> retrieval = RetrieveAsync();
        T* asset = co_await retrieval;
        if (!asset) LogError("failed to initialize SO: " + SimpleName());
    }

    static rt::Task<> ReleaseAsync() {
        rt::Task<> slot = Semaphore().WaitAsync();
        co_await slot;
        if (T* asset = _instance->Get()) engine::Resources::UnloadAsset(asset);
        _instance->Reset();
        Semaphore().Release();
    }

    static std::string SimpleName() { return rt::TypeName<T>().Name; }
    static CreationSemaphoreType& Semaphore() { return *_semaphore; }
    static std::mutex& LocationLock() {
        static std::mutex lock;
        return lock;
    }

    // The asset, its path, the loads and the load slot of the run.
    static inline engine::RunStatic<engine::Ref<T>> _instance;
    static inline engine::RunStatic<std::optional<std::string>> _location;
    static inline engine::RunStatic<int> _engineLoads{0};
    static inline engine::RunStatic<CreationSemaphoreType> _semaphore;
};

} // namespace VantorSDK::Scripts::General

RT_TYPE_NAME(VantorSDK::Scripts::General::LazyScriptableObjectSingletonBase,
             "VantorSDK.Scripts.General.LazyScriptableObjectSingleton")
