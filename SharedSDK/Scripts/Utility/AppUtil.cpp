/*
 * Splits behaviour on where the game runs: quitting after an error happens only outside the
 * editor, while the play-mode test and the guard built on it have an effect only inside it.
 */
#include "SharedSDK/Scripts/Utility/AppUtil.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "runtime/Exceptions.h"

namespace SharedSDK::Scripts::Utility {

void AppUtil::ExitGameDueToError() {
    if (engine::Application::isEditor()) return;
    // Logged before Quit, so the reason is recorded ahead of the shutdown.
    engine::Console::LogError("Exiting application due to error");
    engine::Application::Quit();
}

bool AppUtil::IsExitingPlayMode() { return engine::Application::isEditor() && engine::Application::isQuitting(); }

void AppUtil::ThrowIfNotPlayingOrPlayEnded() {
    if (!engine::Application::isEditor()) return;
    if (!engine::Application::isPlaying() || IsExitingPlayMode())
        throw rt::InvalidOperationException("the game is not playing or its play session is ending");
}

} // namespace SharedSDK::Scripts::Utility
