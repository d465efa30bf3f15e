#include "sdk/Scripts/Constants/Prefs.h"

#include "engine/PlayerPrefs.h"
#include "engine/StartupHooks.h"
#include "sdk/Scripts/Data/GameConfig.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

namespace Constants {

// Out of line, so that whoever reads the flag also links the start-up hook below.
bool Prefs::_isFirstRun = false;

bool Prefs::IsFirstRun() { return _isFirstRun; }

void Prefs::SetIsFirstRun(bool value) { _isFirstRun = value; }

void Prefs::SetFirstRunValue() {
    using engine::PlayerPrefs;
    bool noProgress = VantorSDK::Scripts::Data::GameConfig::HasLevels()
                          ? VantorSDK::Scripts::Helper::DisplayLevelManager::realLevel() < 2
                          : PlayerPrefs::GetInt(GAME_NUM_WINS, 0) <= 0;
    _isFirstRun = noProgress && PlayerPrefs::GetInt(FIRST_RUN, 0) == 0;
    PlayerPrefs::SetInt(FIRST_RUN, 1);
    PlayerPrefs::Save();
}

ENGINE_STARTUP_HOOK(engine::StartupPhase::SubsystemRegistration, "Prefs.IsFirstRun reset",
                    [] { Prefs::SetIsFirstRun(false); });
ENGINE_STARTUP_HOOK(engine::StartupPhase::AfterSceneLoad, "Prefs.SetFirstRunValue", [] { Prefs::SetFirstRunValue(); });

} // namespace Constants
