/*
 * Loads the two in-game animations side by side and keeps a handle to each. A spawn first releases
 * what is left of an earlier one, then runs one shared loading template twice with different
 * callbacks. Each load passes its handle to the loader only once an instance has arrived, and
 * otherwise releases and logs on its own. The spawn ends when both loads have ended, whether or
 * not they succeeded, so success is read from the handles.
 */
#include "sdk/Streak/Scripts/Loader/StreakPointAnimationLoader.h"

#include "SharedSDK/Scripts/Extensions/GameObjectExtensions.h"
#include "SharedSDK/Scripts/Framework/Command.h"
#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/AssetLoading/AddressableHelper.h"
#include "sdk/Scripts/Extensions/AsyncOperationExtensions.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimation.h"
#include "sdk/Streak/Scripts/UI/StreakPointAnimation.h"

namespace VantorSDK::Streak::Scripts::Loader {

namespace {
using VantorSDK::Scripts::Extensions::AsyncOperationExtensions;
using VantorSDK::Scripts::Logging::ULog;

template <class T>
bool Holds(const platform::addressables::AsyncOperationHandle<T*>& handle) {
    // The order matters: an unset handle, as before the first spawn or after DoDespawn, must not
    // be asked for its result.
    return handle.IsValid() && handle.Result() != nullptr;
}
} // namespace

bool StreakPointAnimationLoader::Spawned() const {
    return Holds(_streakPointAnimationHandle) && Holds(_questProgressAnimationHandle);
}

UI::StreakPointAnimation* StreakPointAnimationLoader::PointAnimation() const {
    return Holds(_streakPointAnimationHandle) ? _streakPointAnimationHandle.Result() : nullptr;
}

UI::QuestProgressAnimation* StreakPointAnimationLoader::ProgressAnimation() const {
    return Holds(_questProgressAnimationHandle) ? _questProgressAnimationHandle.Result() : nullptr;
}

// Also called with one or both handles unset, as at the first spawn, so the release helper has to
// accept an empty handle. Clearing the handles makes Spawned() false and keeps a later call from
// releasing the same instance again.
void StreakPointAnimationLoader::DoDespawn() {
    AsyncOperationExtensions::ReleaseInstantiatedAsset(_streakPointAnimationHandle);
    AsyncOperationExtensions::ReleaseInstantiatedAsset(_questProgressAnimationHandle);
    _streakPointAnimationHandle = {};
    _questProgressAnimationHandle = {};
}

rt::Task<> StreakPointAnimationLoader::DoSpawnAsync(UserRewardConfigPtr, rt::CancellationToken) {
    // The base comes here only while Spawned() is false, so at most one animation is left over.
    // Without this its handle would be overwritten and its instance would stay in the scene.
    DoDespawn();
    engine::Ref<StreakPointAnimationLoader> self(this);
    std::function<void(platform::addressables::AsyncOperationHandle<UI::StreakPointAnimation*>, UI::StreakPointAnimation*)>
        rememberPoint = [self](auto handle, UI::StreakPointAnimation* animation) {
            self->_streakPointAnimationHandle = handle;
            animation->gameObject()->SetName("Streak Point Animation");
        };
    auto point = LoadAnimationAsync<UI::StreakPointAnimation>(self, rememberPoint, streakPointAnimationRef.get(),
                                                              streakPointAnimationContainer,
                                                              [] { ULog::Log("Streak System: point animation ready"); });
    // The command holds a Ref of its own, independent of this loader, and does nothing if the
    // window loader has gone by the time it runs.
    engine::Ref<StreakWindowLoader> windowLoader = streakWindowLoader;
    auto open = std::make_shared<SharedSDK::Scripts::Framework::Command>([windowLoader] {
        if (windowLoader) windowLoader->OpenStreakWindow();
    });
    std::function<void(platform::addressables::AsyncOperationHandle<UI::QuestProgressAnimation*>, UI::QuestProgressAnimation*)>
        rememberProgress = [self, open](auto handle, UI::QuestProgressAnimation* animation) {
            self->_questProgressAnimationHandle = handle;
            animation->gameObject()->SetName("Quest Progress Animation");
            animation->Initialize(open);
        };
    auto progress = LoadAnimationAsync<UI::QuestProgressAnimation>(
        self, rememberProgress, questProgressAnimationRef.get(), questProgressAnimationContainer,
        [] { ULog::Log("Streak System: quest progress animation ready"); });
    // Each load handles its own failure, so a missing progress animation does not disturb the
    // point animation. SpawnAsync keeps the slot until both have ended.
    return rt::WhenAll(std::vector<rt::Task<>>{point, progress});
}

// A plain task: an animation that arrives after its loader went is released here.
template <class T>
rt::Task<> StreakPointAnimationLoader::LoadAnimationAsync(
    engine::Ref<StreakPointAnimationLoader> self,
    std::function<void(platform::addressables::AsyncOperationHandle<T*>, T*)> rememberHandle,
    const platform::addressables::AssetReference* assetRef, engine::Ref<engine::Transform> container,
    std::function<void()> finished) {
    // Read before the wait, because self may be gone after it.
    rt::CancellationToken token = self->destroyCancellationToken();
    platform::addressables::AsyncOperationHandle<T*> handle;
    // Both stages, starting the load and taking the instance, record their error here and share
    // the release and log at the end.
    std::exception_ptr failure;
    try {
        // The streak-point template is not typed by component: its root's component is looked up here,
        // and a template that yields none is this step's failure, not the package's.
        if (!assetRef) throw rt::ArgumentNullException("assetReference");
        auto inner = platform::addressables::Addressables::InstantiateAsync(assetRef->RuntimeKey(), container.Get(), false);
        handle = VantorSDK::Scripts::AssetLoading::AddressableHelper::ComponentOf<T>(inner, assetRef->RuntimeKey(), false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        auto arrival = handle.Task();
        rt::Settled<T*> arrived = co_await rt::Settle(arrival);
        // Must come before anything that touches the loader. The late instance is released and
        // nothing is logged, since a loader going away is no failure.
        if (token.IsCancellationRequested()) {
            AsyncOperationExtensions::ReleaseInstantiatedAsset(handle);
            co_return;
        }
        try {
            // Rethrowing sends a failed load down the same path as one that succeeded without an
            // object.
            if (!arrived) std::rethrow_exception(arrived.Failure());
            T* instance = arrived.Value();
            if (!instance) throw rt::InvalidOperationException("failed to load animation instance");
            // The container is optional; without one the instance keeps its template's layers.
            // With a container on layer 5, the instance and its descendants all move to layer 5.
            if (container)
                SharedSDK::Scripts::Extensions::GameObjectExtensions::SetLayerRecursively(instance->gameObject(),
                                                                                         container->gameObject()->layer());
            // From here the loader owns the handle, and DoDespawn is what releases it. finished()
            // comes after it, so its log line means that the animation has been named and set up.
            rememberHandle(handle, instance);
            finished();
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The handle is still empty if starting the load threw, and otherwise belongs to a load that
    // gave no usable instance.
    AsyncOperationExtensions::ReleaseInstantiatedAsset(handle);
    ULog::Log(failure, "LoadAnimation", false, true);
}

} // namespace VantorSDK::Streak::Scripts::Loader
