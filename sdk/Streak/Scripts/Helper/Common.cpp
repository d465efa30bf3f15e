/*
 * Runs one ordered sequence to bring up the streak window: wait out the splash and loading scenes,
 * wait for the backend, check sign-in, then hand the spawn to a loader found at that moment.
 * Sign-in is read only after the readiness wait, and the spawn itself is not awaited, so
 * completion does not prove that a window exists.
 */
#include "sdk/Streak/Scripts/Helper/Common.h"

#include "SharedSDK/Scripts/Extensions/GameObjectExtensions.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include <algorithm>

namespace VantorSDK::Streak::Scripts::Helper {

namespace {
using VantorSDK::Scripts::Loading::SceneChecker;
} // namespace

rt::Task<> Common::OpenStreakWindowAsync() {
    rt::CancellationToken exit = engine::Application::exitCancellationToken();
    while (!exit.IsCancellationRequested() && (SceneChecker::IsLoading() || SceneChecker::IsSplash())) {
        rt::Task<> frame = rt::NextFrame();
        co_await frame;
    }
    // The loop also ends when the application quits; this turns that case into a cancellation
    // instead of going on to the backend.
    exit.ThrowIfCancellationRequested();
    rt::Task<VantorSDK::Scripts::FirebaseScripts::FirebaseManager*> ready =
        VantorSDK::Scripts::FirebaseScripts::FirebaseManager::WaitForReadyAsync(false);
    co_await ready;
    if (!VantorSDK::Scripts::FirebaseScripts::FirebaseManager::IsSignedIn())
        throw rt::InvalidOperationException("user is not signed in");
    if (engine::Object::FindObjectOfType<UI::StreakWindow>()) co_return;
    std::vector<Loader::StreakWindowLoader*> loaders = engine::Object::FindObjectsOfType<Loader::StreakWindowLoader>();
    if (loaders.empty()) throw rt::InvalidOperationException("no streak window loaders found");
    // A scene's own loader before one kept across scenes.
    std::stable_partition(loaders.begin(), loaders.end(), [](const Loader::StreakWindowLoader* loader) {
        // With a persistent loader P found before scene loaders A and B, the order becomes A, B,
        // P, so A spawns.
        return !SharedSDK::Scripts::Extensions::GameObjectExtensions::IsDontDestroyOnLoad(loader->gameObject());
    });
    loaders.front()->SpawnFireAndForget();
    // Delay is in seconds: 3.0 is passed on as 3000 milliseconds.
    rt::Task<> delay = rt::Delay(Delay * 1000.0, exit);
    co_await delay;
}

} // namespace VantorSDK::Streak::Scripts::Helper
