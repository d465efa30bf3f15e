#pragma once
// The base of the streak views' loaders: it follows the player's sign-in, spawns its view for a signed-in
// player when asked (or at sign-in, with spawnOnSignedIn), despawns it at sign-out (despawnOnSignedOut)
// and when the loader goes. Spawns and despawns run one at a time through one slot, so two requests in
// one frame make one view. Main thread only.
#include "engine/Component.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/General/AsyncSemaphore.h"

#include <memory>

namespace VantorSDK::Streak::Scripts::Loader {

class StreakLoader : public engine::Component {
public:
    using UserRewardConfigPtr = std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig>;

    // Editor-set.
    bool spawnOnSignedIn = false;
    bool despawnOnSignedOut = true;

    // Starts a spawn without waiting: nothing when spawned; InvalidOperationException "user must be signed
    // in" (to the handler of failed fire-and-forget tasks) for a signed-out player.
    void SpawnFireAndForget();
    void DespawnFireAndForget();
    virtual bool Spawned() const = 0;
    // The spawn or despawn last started, for callers that wait for it.
    const rt::Task<>& Pending() const { return _pending; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual rt::Task<> DoSpawnAsync(UserRewardConfigPtr urc, rt::CancellationToken token) = 0;
    virtual void DoDespawn() = 0;
    void OnUserLoginStatusChanged(bool isSignedIn);

private:
    static rt::Task<> SpawnAsync(engine::Ref<StreakLoader> self, std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore> slot);
    static rt::Task<> DespawnAsync(engine::Ref<StreakLoader> self, std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore> slot);
    static engine::Routine WaitForUserData(engine::Ref<StreakLoader> self);

    std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore> _spawnSemaphore =
        std::make_shared<VantorSDK::Scripts::General::AsyncSemaphore>(1, 1);
    rt::Task<> _pending = rt::CompletedTask();
};

} // namespace VantorSDK::Streak::Scripts::Loader

RT_TYPE_NAME(VantorSDK::Streak::Scripts::Loader::StreakLoader, "VantorSDK.Streak.Scripts.Loader.StreakLoader")
