#pragma once
// Spawns the in-game streak-point animation and the quest progress animation together; it counts as
// spawned only while both exist, so a spawn after a half-done one releases what exists and loads both.
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "platform/addressables/AssetReference.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/AssetLoading/ComponentReference.h"
#include "sdk/Streak/Scripts/Loader/StreakLoader.h"

#include <functional>
#include <memory>

namespace VantorSDK::Streak::Scripts::UI {
class StreakPointAnimation;
class QuestProgressAnimation;
} // namespace VantorSDK::Streak::Scripts::UI

namespace VantorSDK::Streak::Scripts::Loader {

class StreakWindowLoader;

class StreakPointAnimationLoader : public StreakLoader {
public:
    // Editor-set. The streak-point animation is a plain template whose root carries the animation.
    std::shared_ptr<platform::addressables::AssetReference> streakPointAnimationRef;
    std::shared_ptr<VantorSDK::Scripts::AssetLoading::ComponentReference<UI::QuestProgressAnimation>> questProgressAnimationRef;
    engine::Ref<engine::Transform> streakPointAnimationContainer;
    engine::Ref<engine::Transform> questProgressAnimationContainer;
    engine::Ref<StreakWindowLoader> streakWindowLoader;

    bool Spawned() const override;
    UI::StreakPointAnimation* PointAnimation() const;
    UI::QuestProgressAnimation* ProgressAnimation() const;

protected:
    rt::Task<> DoSpawnAsync(UserRewardConfigPtr urc, rt::CancellationToken token) override;
    void DoDespawn() override;

private:
    template <class T>
    static rt::Task<> LoadAnimationAsync(engine::Ref<StreakPointAnimationLoader> self,
                                         std::function<void(platform::addressables::AsyncOperationHandle<T*>, T*)> rememberHandle,
                                         const platform::addressables::AssetReference* assetRef,
                                         engine::Ref<engine::Transform> container, std::function<void()> finished);

    platform::addressables::AsyncOperationHandle<UI::StreakPointAnimation*> _streakPointAnimationHandle;
    platform::addressables::AsyncOperationHandle<UI::QuestProgressAnimation*> _questProgressAnimationHandle;
};

} // namespace VantorSDK::Streak::Scripts::Loader

RT_TYPE_NAME(VantorSDK::Streak::Scripts::Loader::StreakPointAnimationLoader,
             "VantorSDK.Streak.Scripts.Loader.StreakPointAnimationLoader")
