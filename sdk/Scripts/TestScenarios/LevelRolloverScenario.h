#pragma once
// Scenario 4, "level.rollover": presses play at the displayed level after the last authored one and
// checks, in the game, the displayed-level numbering: the wrap to the restart level, the stored level,
// and the numbering and its conversion from the older stored form over the displayed levels 1 to 900.
// A failed check ends it. It leaves the stored level preferences at the values of its last step.
#include "sdk/Scripts/TestScenarios/EnterGameSceneScenario.h"

#include <string>

namespace VantorSDK::Scripts::TestScenarios {

class LevelRolloverScenario : public EnterGameSceneScenario {
public:
    static constexpr int kREPLAY_CHECK_LEVELS = 900;

    void BeforePressingPlay() override;
    void AfterEnteredGame() override;
    void FailLevelCheck(const std::string& test, int expected, int actual);

private:
    // False when a check failed (the failure has begun).
    bool CheckLevels();
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::LevelRolloverScenario,
             "VantorSDK.Scripts.TestScenarios.LevelRolloverScenario")
