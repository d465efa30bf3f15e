#pragma once
// The in-game streak points of a won level: once the party-power count is done, the streak-point panel
// slides in showing the points before the level, counts up with the reward animation's streak-coin
// stream next to a hovering coin that pulses with every coin, and slides out once the coin has settled.
// A level without streak points never shows the panel. The points come from the points animation's
// level result and reward configurations; when a link of that chain is missing the count stays as it is
// and one line says so. Main thread only.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <optional>

namespace VantorSDK::Streak::Scripts::UI {

class HoveringCoin;
class StreakPointPanelDisplay;

class StreakPointAnimation : public VantorSDK::Scripts::General::SingleInstance<StreakPointAnimation> {
public:
    // Editor-set.
    engine::Ref<StreakPointPanelDisplay> streakPointPanelDisplay;
    engine::Ref<HoveringCoin> hoveringCoin;
    float lingerAfterStopSpinning = 0.5f;

    void PrepareForAnimation(int initialValue);

    // The level-reward events it hears from its creation to its end.
    void OnPartyPowerAnimationDone();
    void OnRewardAnimationStarted();
    void OnStreakPointAnimationProgress(float progress);
    void OnRewardAnimationFinished();

    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Routine ExitRoutine(engine::Ref<StreakPointAnimation> self);
    // The streak points of the level result and of the configuration before it, when the chain holds.
    std::optional<int> PointsAfterLevel();
    std::optional<int> PointsBeforeLevel();
    void ReportMissing(const char* link);

    bool _reportedMissing = false;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakPointAnimation, "VantorSDK.Streak.Scripts.UI.StreakPointAnimation")
