#pragma once
// Names of the UI navigation events between the loading screen, the level reward quote and the
// dashboard.
#include "runtime/TypeName.h"

namespace Constants {

class Events {
public:
    Events() = delete;

    static constexpr const char* ON_SHOW_LOADING_SCREEN = "OnShowLoad";
    static constexpr const char* ON_HIDE_LOADING_SCREEN = "OnHideLoad";
    static constexpr const char* ON_UNLOAD_DASHBOARD = "OnUnloadDashboard";
    static constexpr const char* ON_DASHBOARD_UNLOADED = "OnDashboardUnloaded";
    static constexpr const char* ON_UNLOAD_GAME = "OnUnloadGame";
    static constexpr const char* ON_UNLOAD_WIN_SCREEN = "OnUnloadWinScreen";
    static constexpr const char* ON_GAME_UNLOADED = "OnGameUnloaded";
    static constexpr const char* ON_WIN_SCREEN_UNLOADED = "OnWinScreenUnloaded";
};

} // namespace Constants

RT_TYPE_NAME(Constants::Events, "Constants.Events")
