#pragma once
// Entry points for granting level rewards by hand. This is a production build: each only reports that
// it is disabled and completes, touching no state. Main thread only.
#include "runtime/Cancellation.h"
#include "runtime/Task.h"

namespace VantorSDK::Scripts::Helper::Cheats {

class VantorSdkCheats {
public:
    VantorSdkCheats() = delete;

    static constexpr int kANIMATION_TIMEOUT_MILLISECONDS = 20000;

    static rt::Task<> RewardUserWithLevelComplete(rt::CancellationToken cancellationToken, int howMany);
    static rt::Task<> RewardUserWithFakeLevelComplete(rt::CancellationToken cancellationToken, int celebrationLevel,
                                                      int streakTierLevel, int fakePointsAwarded, int oldQuestProgress,
                                                      int newQuestProgress, int questMaxProgress,
                                                      int currentStreakPoints, float multiplier);
    // Raises rt::Exception "Can't cheat in edit mode dummy" outside play, and rt::InvalidOperationException
    // "user isn't signed in, so can't cheat right now. Sorry cheater" without a signed-in player.
    static void ThrowIfNotPlaying();
};

} // namespace VantorSDK::Scripts::Helper::Cheats
