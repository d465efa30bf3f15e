#pragma once
// A button that grants level rewards by hand in staging builds. In this production build it takes
// itself out of view at start, and a press (bound to the button) only disables the listed buttons for
// a second and says it is for staging builds. Main thread only.
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

#include <vector>

namespace VantorSDK::Scripts::Helper::Cheats {

class LevelCompleteCheatButton : public engine::Component {
public:
    bool hideIfPointsAnimationDoesNotExist = true;
    std::vector<engine::Ref<engine::Button>> buttonsToDisable;
    bool useRealLevelComplete = true;
    int numLevelCompletes = 1;
    int celebrationLevel = 1;
    int tierLevel = 0;
    int fakePointAmount = 0;
    int oldQuestProgress = 0;
    int newQuestProgress = 0;
    int questMaxProgress = 5;
    int currentStreakPoints = 0;

    void Start() override;
    void OnPressed();
    void SetButtonsEnabled(bool enabled);

    // The press in progress, which tests wait on.
    rt::Task<> pending;

private:
    engine::Routine HideInProduction(engine::Ref<LevelCompleteCheatButton> self);
    static rt::BoundTask<> Pressed(engine::Ref<LevelCompleteCheatButton> self);
};

} // namespace VantorSDK::Scripts::Helper::Cheats

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Cheats::LevelCompleteCheatButton,
             "VantorSDK.Scripts.Helper.Cheats.LevelCompleteCheatButton")
