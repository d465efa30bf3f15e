#pragma once
// A module that finds what lies under a screen point for the event system (the UI's graphic raycaster).
// Enabled raycasters on active objects are the event system's modules, in the order they were enabled.
#include "engine/Component.h"
#include "engine/input/PointerEventData.h"

#include <vector>

namespace engine {

class Camera;

class BaseRaycaster : public Component {
public:
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;

    static std::vector<BaseRaycaster*> ActiveRaycasters();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
