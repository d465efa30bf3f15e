/*
 * Opens the streak window for a signed-in player and removes it on request, on its close button,
 * or when an excluded scene is loaded. The base class queues the request and calls DoSpawnAsync,
 * which builds the window inside an inactive holder, sets it up and then moves it out into the
 * loader's scene. The handle is the shared state: it is stored when loading starts and cleared
 * when the window is released. Listeners hear onLoading, then onVisible, then onUnloading for a
 * window that opens and closes normally.
 */
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"

#include "SharedSDK/Scripts/Framework/Command.h"
#include "engine/rendering/Camera.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/AssetLoading/AddressableHelper.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Extensions/AsyncOperationExtensions.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

namespace VantorSDK::Streak::Scripts::Loader {

namespace {

using VantorSDK::Scripts::Extensions::AsyncOperationExtensions;

VantorSDK::Scripts::Logging::LogPrefixer& Log() {
    return VantorSDK::Scripts::Logging::LogPrefixer::Get<StreakWindowLoader>();
}

} // namespace

void StreakWindowLoader::OnEnable() {
    StreakLoader::OnEnable();
    engine::SceneManager::sceneUnloaded() += rt::Delegate<engine::Scene>::Member<&StreakWindowLoader::OnSceneUnloaded>(this);
}

void StreakWindowLoader::OnDisable() {
    // Undoes OnEnable in reverse order, with an equal delegate so that the subscription is found.
    engine::SceneManager::sceneUnloaded() -= rt::Delegate<engine::Scene>::Member<&StreakWindowLoader::OnSceneUnloaded>(this);
    StreakLoader::OnDisable();
}

// Which scene went does not matter; the check looks at the excluded scenes that are loaded now.
void StreakWindowLoader::OnSceneUnloaded(engine::Scene) { DespawnIfNoValidScene(); }

// The handle is stored before the window arrives, so a valid handle alone does not mean there is a
// window.
bool StreakWindowLoader::Spawned() const { return _streakWindowHandle.IsValid() && _streakWindowHandle.Result() != nullptr; }

UI::StreakWindow* StreakWindowLoader::Window() const { return Spawned() ? _streakWindowHandle.Result() : nullptr; }

rt::Task<> StreakWindowLoader::DoSpawnAsync(UserRewardConfigPtr, rt::CancellationToken token) {
    return OpenAsync(engine::Ref<StreakWindowLoader>(this), token);
}

// A plain task: a window that arrives after its loader went is released here.
rt::Task<> StreakWindowLoader::OpenAsync(engine::Ref<StreakWindowLoader> self, rt::CancellationToken token) {
    auto* users = VantorSDK::Scripts::Data::UserDataManager::Instance();
    // Asked again although SpawnFireAndForget has checked: the player may have signed out while
    // the request waited for the slot or the reward config.
    if (!users || !users->IsSignedIn()) {
        auto alert = std::make_shared<VantorSDK::Scripts::Popups::Alert>("Error", "Only available while signed in!", true);
        alert->SetPositiveButton("Okay", nullptr, true);
        alert->Show();
        co_return;
    }
    // The window is made inside a switched-off holder, so it wakes only once it is set up.
    engine::Ref<engine::GameObject> holder(engine::GameObject::Create("Streak Window Inactive.Temp"));
    holder->SetHideFlags(engine::HideFlags::HideAndDontSave);
    holder->SetActive(false);
    engine::SceneManager::MoveGameObjectToScene(holder.Get(), self->gameObject()->scene());
    platform::addressables::AsyncOperationHandle<UI::StreakWindow*> handle;
    std::exception_ptr failure;
    try {
        // Raised inside the try, so a listener that throws ends in the failure path below and the
        // holder is still destroyed.
        self->onLoading.Raise();
        handle = VantorSDK::Scripts::AssetLoading::AddressableHelper::InstantiateAsyncT<UI::StreakWindow>(
            self->streakWindow.get(), holder->transform(), false);
        self->_streakWindowHandle = handle;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        auto arrival = handle.Task();
        rt::Settled<UI::StreakWindow*> arrived = co_await rt::Settle(arrival);
        // Comes before any use of self, which may be gone. The local handle is enough to release
        // the late window.
        if (token.IsCancellationRequested()) {
            AsyncOperationExtensions::ReleaseInstantiatedAsset(handle);
            if (holder) engine::Object::Destroy(holder.Get());
            co_return;
        }
        try {
            UI::StreakWindow* window = arrived ? arrived.Value() : nullptr;
            if (window) {
                engine::Ref<StreakWindowLoader> loader = self;
                // The command lives with the window, so it holds a Ref and checks it at each use.
                auto close = std::make_shared<SharedSDK::Scripts::Framework::Command>([loader] {
                    if (loader) loader->DoDespawn();
                });
                window->gameObject()->SetName("Streak Window");
                window->Setup(engine::Camera::main(), close);
                // This sets the window's own flag only; the inactive holder still keeps it asleep.
                // It wakes when the next line takes it out, by which time Setup has run.
                window->gameObject()->SetActive(true);
                window->transform()->SetParent(nullptr, false);
                // Done after the window has left its holder, when it is a root object that can
                // change scene.
                engine::SceneManager::MoveGameObjectToScene(window->gameObject(), self->gameObject()->scene());
                VantorSDK::Scripts::Logging::ULog::LogEvent("entered_streak", {});
                self->onVisible.Raise();
                // Last, so that listeners have seen the window before it may go. The spawn still
                // holds the slot here, so a despawn requested now runs after this opening has
                // ended.
                self->DespawnIfNoValidScene();
            } else {
                // Reached both by a failed load and by one that succeeded without a window; the
                // handle given to the log tells them apart.
                Log().Log(handle, "StreakWindowLoader", "failed to open streak window");
                AsyncOperationExtensions::ReleaseInstantiatedAsset(handle);
                self->_streakWindowHandle = {};
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        Log().Log(failure, "Open");
        self->DoDespawn();
        AsyncOperationExtensions::ReleaseInstantiatedAsset(handle);
        self->_streakWindowHandle = {};
    }
    // The window has left the holder by now, so it is not destroyed with it. The holder may itself
    // have gone with its scene during the wait, hence the check.
    if (holder) engine::Object::Destroy(holder.Get());
}

void StreakWindowLoader::DoDespawn() {
    // A repeated call stops here, so onUnloading is raised once for each stored handle.
    if (!_streakWindowHandle.IsValid()) return;
    AsyncOperationExtensions::ReleaseInstantiatedAsset(_streakWindowHandle);
    // Cleared before the event, so a listener already sees Spawned() as false and may ask for a
    // new window.
    _streakWindowHandle = {};
    onUnloading.Raise();
}

void StreakWindowLoader::DespawnIfNoValidScene() {
    if (!Spawned()) return;
    for (const auto& name : excludedScenes) {
        if (VantorSDK::Scripts::Loading::SceneChecker::SceneLoaded(name)) {
            VantorSDK::Scripts::Logging::ULog::LogWarning("despawn streak window - excluded scene " + name);
            DespawnFireAndForget();
            // One loaded scene is enough; going on would log and queue another despawn for each
            // further match.
            return;
        }
    }
}

} // namespace VantorSDK::Streak::Scripts::Loader
