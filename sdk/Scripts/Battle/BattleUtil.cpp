/*
 * Derives the player's shown name by walking from the backend manager to its auth to the current
 * user, where a null at any step ends in the default name.
 */
#include "sdk/Scripts/Battle/BattleUtil.h"

#include "runtime/Text.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"

namespace VantorSDK::Scripts::Battle {

std::string BattleUtil::GetPlayerDisplayName() {
    using FirebaseScripts::FirebaseManager;
    // Reading a name never brings the backend connection into being.
    auto* manager = FirebaseManager::IsCreated() && !FirebaseManager::IsShuttingDown()
                        ? FirebaseManager::Instance()
                        : nullptr;
    auto auth = manager ? manager->GetAuth() : nullptr;
    auto user = auth ? auth->CurrentUser() : nullptr;
    if (!user) return kDEFAULT_PLAYER_NAME;
    const std::string email = user->Email();
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0) return kDEFAULT_PLAYER_NAME;
    // The view points into the local email, so the shortened name is copied into a string of its
    // own before returning.
    return std::string(rt::Utf16Prefix(std::string_view(email).substr(0, at), kMAX_NAME_LENGTH));
}

} // namespace VantorSDK::Scripts::Battle
