/*
 * Holds the first-run flag and decides it from the progress hook and a stored marker.
 */
#include "sdk/Scripts/Constants/Prefs.h"

#include "engine/PlayerPrefs.h"
#include "engine/RunStatic.h"

namespace Constants {

engine::RunStatic<bool> Prefs::_isFirstRun{false};
engine::RunStatic<std::function<bool()>> Prefs::HasProgress{[] { return false; }};

bool Prefs::IsFirstRun() { return _isFirstRun; }

void Prefs::SetIsFirstRun(bool value) { _isFirstRun = value; }

void Prefs::SetFirstRunValue() {
    using engine::PlayerPrefs;
    // Must run before the marker is written below; in the other order the result would always be
    // false.
    _isFirstRun = !(*HasProgress)() && PlayerPrefs::GetInt(FIRST_RUN, 0) == 0;
    PlayerPrefs::SetInt(FIRST_RUN, 1);
    PlayerPrefs::Save();
}

} // namespace Constants
