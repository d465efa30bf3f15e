#pragma once
// The level's conductor in the game scene. Here only what it does when it wakes for the SDK's level
// numbering: it reads how often the last level was won and installs its own one-time conversion of
// older progress.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts {

class LevelManager : public engine::Component {
public:
    static constexpr const char* kAllLevelsCompleteCount = "allLevelsCompleteCount";
    // The level count the older progress was made with.
    static constexpr int kLegacyNumLevels = 100;

    // How often the last authored level was won.
    int allLevelsCompleteCount = 0;

    void Awake() override;

    // The displayed level for the older progress: the stored real level plus the completed cycles.
    static void ConvertLegacyProgress(int completedCycles);
};

} // namespace Tessary::Scripts

RT_TYPE_NAME(Tessary::Scripts::LevelManager, "Tessary.Scripts.LevelManager")
