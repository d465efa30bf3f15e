#pragma once
// Names shown in battle mode.
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Battle {

class BattleUtil {
public:
    BattleUtil() = delete;

    static constexpr const char* kDEFAULT_PLAYER_NAME = "You";
    static constexpr const char* DEFAULT_OPPONENT_NAME = "Searching...";
    static constexpr int kMAX_NAME_LENGTH = 15;

    // The signed-in user's e-mail address before its first at sign, at most 15 characters; "You" without
    // a backend connection, user or e-mail address, or when the at sign is missing or comes first.
    static std::string GetPlayerDisplayName();
};

} // namespace VantorSDK::Scripts::Battle

RT_TYPE_NAME(VantorSDK::Scripts::Battle::BattleUtil, "VantorSDK.Scripts.Battle.BattleUtil")
