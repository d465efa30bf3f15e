#pragma once
// How the application ends itself after an error it cannot recover from.
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Utility {

class AppUtil {
public:
    AppUtil() = delete;

    // Outside the editor: the error line "Exiting application due to error", then quit. In the editor,
    // nothing (quitting would end the editor's play session from under the developer).
    static void ExitGameDueToError();
    // Whether the editor is leaving play mode; false outside the editor.
    static bool IsExitingPlayMode();
    // In the editor: InvalidOperationException when the game is not playing or is leaving play mode.
    // Nothing outside the editor.
    static void ThrowIfNotPlayingOrPlayEnded();
};

} // namespace SharedSDK::Scripts::Utility

RT_TYPE_NAME(SharedSDK::Scripts::Utility::AppUtil, "SharedSDK.Scripts.Utility.AppUtil")
