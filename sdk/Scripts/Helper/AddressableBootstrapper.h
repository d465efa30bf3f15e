#pragma once
// The start-up hook that initialises the addressable-asset package and makes sure the content group
// "boot" is on the device, downloading it when needed. Fire and forget: every failure is logged and the
// game goes on; nothing waits for it. Its lines go through the log's thread-safe queued entries.
#include "engine/RunStatic.h"
#include "platform/addressables/Addressables.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>

namespace VantorSDK::Scripts::Helper {

class AddressableBootstrapper {
public:
    AddressableBootstrapper() = delete;

    static constexpr const char* kBOOT_KEY = "boot";

    // The hook (after the first scene has loaded).
    static rt::Task<> Initialize();
    // The message as an error, then "details: <failure>" when the handle carries a failure.
    static void LogFailure(const std::string& message, const platform::addressables::AsyncOperationHandle<>& handle);

    // Whether this is a staging build (tests may say so).
    static inline std::function<bool()> IsStagingBuild;

private:
    static rt::Task<> Run();
    // The initialisation while it runs, for the run.
    static inline engine::RunStatic<platform::addressables::AsyncOperationHandle<bool>> _handle;
};

} // namespace VantorSDK::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Scripts::Helper::AddressableBootstrapper, "VantorSDK.Scripts.Helper.AddressableBootstrapper")
