#include "sdk/Scripts/Constants/Prefs.h"

#include "engine/PlayerPrefs.h"
#include "engine/RunStatic.h"
#include "sdk/Scripts/Data/GameConfig.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

namespace Constants {

engine::RunStatic<bool> Prefs::_isFirstRun{false};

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

} // namespace Constants
