#pragma once
// Spawns the streak window for a signed-in player and releases it: from an entry point (OpenStreakWindow),
// from its own close command, at sign-out, and whenever a scene unloads while one of excludedScenes is
// open. The entry points find it at run time.
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/AssetLoading/ComponentReference.h"
#include "sdk/Streak/Scripts/Loader/StreakLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Streak::Scripts::UI {
class StreakWindow;
}

namespace VantorSDK::Streak::Scripts::Loader {

class StreakWindowLoader : public StreakLoader {
public:
    // Editor-set.
    rt::Event<> onLoading, onUnloading, onVisible;
    std::shared_ptr<VantorSDK::Scripts::AssetLoading::ComponentReference<UI::StreakWindow>> streakWindow;
    std::vector<std::string> excludedScenes;

    void OpenStreakWindow() { SpawnFireAndForget(); }
    void Spawn() { SpawnFireAndForget(); }
    bool Spawned() const override;
    UI::StreakWindow* Window() const;
    void DespawnIfNoValidScene();

    void OnEnable() override;
    void OnDisable() override;

protected:
    rt::Task<> DoSpawnAsync(UserRewardConfigPtr urc, rt::CancellationToken token) override;
    void DoDespawn() override;

private:
    static rt::Task<> OpenAsync(engine::Ref<StreakWindowLoader> self, rt::CancellationToken token);
    void OnSceneUnloaded(engine::Scene scene);

    platform::addressables::AsyncOperationHandle<UI::StreakWindow*> _streakWindowHandle;
};

} // namespace VantorSDK::Streak::Scripts::Loader

RT_TYPE_NAME(VantorSDK::Streak::Scripts::Loader::StreakWindowLoader, "VantorSDK.Streak.Scripts.Loader.StreakWindowLoader")
