/*
 * Loads the switches through one table that pairs each key with the address of its field, so all
 * of them follow the same rule: an absent key keeps the current value, a boolean replaces it and
 * anything else throws.
 */
#include "sdk/Scripts/Config/CustomPlayerLoopConfig.h"

#include "runtime/Exceptions.h"

#include <utility>

namespace VantorSDK::Scripts::Config {

void CustomPlayerLoopConfig::Deserialize(const nlohmann::json& data) {
    // A new switch needs a row here; without one its key in the asset is ignored.
    const std::pair<const char*, bool*> switches[] = {
        {"enableCustomPlayerLoop", &enableCustomPlayerLoop},
        {"insertVantorEarlyAndLateUpdate", &insertVantorEarlyAndLateUpdate},
        {"insertEarlyAndLateFixedUpdate", &insertEarlyAndLateFixedUpdate},
        {"remove3DPhysics", &remove3DPhysics},
        {"removeXrSystems", &removeXrSystems},
        {"removeArSystems", &removeArSystems},
        {"removeKinectSystems", &removeKinectSystems},
        {"removeAiSystems", &removeAiSystems},
        {"removeWindSystems", &removeWindSystems},
        {"removeSkinnedMeshSystems", &removeSkinnedMeshSystems},
        {"removeEnlightenSystems", &removeEnlightenSystems},
        {"removeLightProbeUpdate", &removeLightProbeUpdate},
    };
    for (const auto& [name, field] : switches) {
        auto value = data.find(name);
        // Data of {"removeXrSystems": false} changes that one switch. A null value counts as
        // present and throws below.
        if (value == data.end()) continue;
        if (!value->is_boolean()) throw rt::FormatException(std::string("\"") + name + "\" must be true or false");
        *field = value->get<bool>();
    }
}

} // namespace VantorSDK::Scripts::Config
