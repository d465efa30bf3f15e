/*
 * Checks a handle's validity before passing it to Addressables, so cleanup code can call these
 * without a check of its own. Loaded assets and instances take different release calls.
 */
#include "sdk/Scripts/Extensions/AsyncOperationExtensions.h"

#include "platform/addressables/Addressables.h"

namespace VantorSDK::Scripts::Extensions {

void AsyncOperationExtensions::ReleaseLoadedAsset(const platform::addressables::AsyncOperationHandle<>& handle) {
    if (handle.IsValid()) platform::addressables::Addressables::Release(handle);
}

void AsyncOperationExtensions::ReleaseInstantiatedAsset(const platform::addressables::AsyncOperationHandle<>& handle) {
    if (handle.IsValid()) platform::addressables::Addressables::ReleaseInstance(handle);
}

} // namespace VantorSDK::Scripts::Extensions
