/*
 * Caches the API level and turns the platform's permission callbacks into a task.
 */
#include "sdk/Scripts/Android/AndroidUtil.h"

#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "engine/Application.h"
#include "engine/RunStatic.h"
#include "platform/android/AndroidNative.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"

#include <memory>
#include <optional>

namespace VantorSDK::Scripts::Android {

namespace {
// Empty means not read yet in this run.
engine::RunStatic<std::optional<int>> g_apiLevel;
} // namespace

int AndroidUtil::CurrentApiLevel() {
    if (!g_apiLevel->has_value()) {
        // Checked only while the cache is empty. The assignment below happens after SdkInt() has
        // returned, so a throw from either line leaves the cache empty.
        if (engine::Application::isEditor()) throw rt::InvalidOperationException("only valid on devices");
        *g_apiLevel = platform::android::AndroidNative::Current()->SdkInt();
    }
    return **g_apiLevel;
}

rt::Task<AndroidUtil::PermissionResult> AndroidUtil::RequestPermission(std::string permission) {
    SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
    auto native = platform::android::AndroidNative::Current();
    if (native->HasPermission(permission)) return rt::FromResult(PermissionResult::Granted);
    // The three callbacks share the source, which keeps it alive after this method returns.
    // TrySetResult lets the first answer win and ignores later ones, where SetResult would raise
    // on a second.
    auto source = std::make_shared<rt::TaskCompletionSource<PermissionResult>>();
    platform::android::IAndroidNative::PermissionCallbacks callbacks;
    callbacks.granted = [source](const std::string&) { source->TrySetResult(PermissionResult::Granted); };
    callbacks.denied = [source](const std::string&) { source->TrySetResult(PermissionResult::Denied); };
    callbacks.deniedAndDontAskAgain = [source](const std::string&) {
        source->TrySetResult(PermissionResult::DeniedAndDontAskAgain);
    };
    native->RequestPermission(permission, std::move(callbacks));
    return source->Task();
}

} // namespace VantorSDK::Scripts::Android
