#pragma once
// The SDK's top-level scene object.
#include "sdk/Scripts/General/Singleton.h"

#include <vector>

namespace engine {
class Camera;
}

namespace VantorSDK::Scripts::General {

class GameSdk final : public Singleton<GameSdk> {
public:
    // Editor fields: objects below this one that stay with their scene, and the SDK screens' camera.
    std::vector<engine::Ref<engine::GameObject>> exceptions;
    engine::Ref<engine::Component> camera;

    engine::Component* Camera() const { return camera.Get(); }
    // True when the component's transform is this object's transform or lies below it.
    bool IsOwner(const engine::Component* component) const;

    void Awake() override;
};

} // namespace VantorSDK::Scripts::General

RT_TYPE_NAME(VantorSDK::Scripts::General::GameSdk, "VantorSDK.Scripts.General.GameSdk")
