/*
 * Gathers the scene names as compile-time strings, so that code refers to a scene by constant
 * instead of repeating its literal.
 */
#pragma once
// Scene names.
#include "runtime/TypeName.h"

namespace Constants {

class Scenes {
public:
    Scenes() = delete;

    static constexpr const char* SPLASH_SCENE = "splash";
    static constexpr const char* LOADING_SCENE = "loading";
    static constexpr const char* DASHBOARD_SCENE = "dashboard";
    static constexpr const char* GAME_SCENE = "game";
    static constexpr const char* GAME_SCENE_1 = "game1";
    // The text does not always follow the constant's name: this one is "win-screen", and
    // VERIFICATION_CODE_SCENE is "verification".
    static constexpr const char* WIN_SCENE = "win-screen";
    static constexpr const char* AUTH_SCENE = "auth";
    static constexpr const char* CASHOUT_SCENE = "cashout";
    static constexpr const char* VERIFICATION_CODE_SCENE = "verification";
    static constexpr const char* ACCOUNT_SCENE = "account";
};

} // namespace Constants

RT_TYPE_NAME(Constants::Scenes, "Constants.Scenes")
