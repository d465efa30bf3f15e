#pragma once
// Points the navigation package's scene loader on the same object at the dashboard or the game scene,
// when it is created.
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <cstdint>

namespace VantorSDK::Scripts::Helper::Components {

class SceneLoadingHelper : public engine::Component {
public:
    enum class Scene : std::int32_t { Dashboard = 0, Game = 1 };

    // Editor field.
    Scene scene = Scene::Dashboard;

    void Awake() override;
};

} // namespace VantorSDK::Scripts::Helper::Components

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::SceneLoadingHelper,
             "VantorSDK.Scripts.Helper.Components.SceneLoadingHelper")
