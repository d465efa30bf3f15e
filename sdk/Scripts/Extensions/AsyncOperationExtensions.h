#pragma once
// Releasing the package's handles without caring whether they are still valid: a handle that was never
// set, or whose operation is gone, is left alone. Typed handles pass as they are.
#include "platform/addressables/AsyncOperationHandle.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Extensions {

class AsyncOperationExtensions {
public:
    AsyncOperationExtensions() = delete;

    // A plain release, for loaded assets.
    static void ReleaseLoadedAsset(const platform::addressables::AsyncOperationHandle<>& handle);
    // An instance release, destroying the object.
    static void ReleaseInstantiatedAsset(const platform::addressables::AsyncOperationHandle<>& handle);
};

} // namespace VantorSDK::Scripts::Extensions

RT_TYPE_NAME(VantorSDK::Scripts::Extensions::AsyncOperationExtensions,
             "VantorSDK.Scripts.Extensions.AsyncOperationExtensions")
