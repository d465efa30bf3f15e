#pragma once
// Which of the system's scenes are open: "splash", "loading", "dashboard", "game" (a scene named
// "game1" also counts as a game scene) and "win-screen".
#include "engine/Scene.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Loading {

class SceneChecker {
public:
    SceneChecker() = delete;

    // The first open scene with exactly that name; false and an empty handle when none.
    static bool GetScene(const std::string& name, engine::Scene& scene);
    static bool SceneLoaded(const std::string& name);
    static bool IsInGameScene();
    static bool IsInDashboard();
    static bool IsLoading();
    // The active scene is valid and has no name, or "splash" is loaded.
    static bool IsSplash();
    static bool IsIncludedInBuild(const std::string&) { return true; }
};

} // namespace VantorSDK::Scripts::Loading

RT_TYPE_NAME(VantorSDK::Scripts::Loading::SceneChecker, "VantorSDK.Scripts.Loading.SceneChecker")
