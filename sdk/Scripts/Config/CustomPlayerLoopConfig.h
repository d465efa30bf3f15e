#pragma once
// The switches of the trimmed frame loop ("Player Loop Config" in the resources; optional). Every switch
// is true in a newly made asset; a shipped asset may leave any out (true) or set it.
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/LazyScriptableObjectSingleton.h"

namespace VantorSDK::Scripts::Config {

class CustomPlayerLoopConfig : public General::LazyScriptableObjectSingleton<CustomPlayerLoopConfig> {
public:
    // False: the engine's default loop is used and no other switch counts.
    bool enableCustomPlayerLoop = true;
    bool insertVantorEarlyAndLateUpdate = true;
    bool insertEarlyAndLateFixedUpdate = true;
    bool remove3DPhysics = true;
    bool removeXrSystems = true;
    bool removeArSystems = true;
    bool removeKinectSystems = true;
    bool removeAiSystems = true;
    bool removeWindSystems = true;
    bool removeSkinnedMeshSystems = true;
    bool removeEnlightenSystems = true;
    bool removeLightProbeUpdate = true;

    // A switch that is not true or false fails the load.
    void Deserialize(const nlohmann::json& data) override;
};

} // namespace VantorSDK::Scripts::Config

RT_TYPE_NAME(VantorSDK::Scripts::Config::CustomPlayerLoopConfig, "VantorSDK.Scripts.Config.CustomPlayerLoopConfig")
VANTOR_RESOURCE_LOCATION(VantorSDK::Scripts::Config::CustomPlayerLoopConfig, "Player Loop Config", true)
