/*
 * Answers both reward cheats with the same error line and a finished task, ignoring their
 * arguments, and offers a separate guard that throws unless the game is playing with a signed-in
 * player.
 */
#include "sdk/Scripts/Helper/Cheats/VantorSdkCheats.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/UserDataManager.h"

namespace VantorSDK::Scripts::Helper::Cheats {
namespace {
rt::Task<> NotInProduction() {
    engine::Console::LogError("not enabled for prod builds");
    return rt::CompletedTask();
}
} // namespace

rt::Task<> VantorSdkCheats::RewardUserWithLevelComplete(rt::CancellationToken, int) { return NotInProduction(); }

rt::Task<> VantorSdkCheats::RewardUserWithFakeLevelComplete(rt::CancellationToken, int, int, int, int, int, int, int, float) {
    return NotInProduction();
}

void VantorSdkCheats::ThrowIfNotPlaying() {
    if (!engine::Application::isPlaying()) throw rt::Exception("Can't cheat in edit mode dummy");
    // IsCreated is asked first, so Instance() is reached only once a manager exists; a missing
    // manager counts as signed out.
    if (!Data::UserDataManager::IsCreated() || !Data::UserDataManager::Instance()->IsSignedIn())
        throw rt::InvalidOperationException("user isn't signed in, so can't cheat right now. Sorry cheater");
}

} // namespace VantorSDK::Scripts::Helper::Cheats
