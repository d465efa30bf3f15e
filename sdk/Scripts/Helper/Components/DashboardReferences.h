#pragma once
// Hands the dashboard's objects to code outside the dashboard: its points display, its camera and the
// multiplier badge. A per-scene single instance, filled in by the scene.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/rendering/Camera.h"
#include "engine/RectTransform.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

namespace VantorSDK::Scripts::Helper::Components {

class DashboardReferences : public General::SingleInstance<DashboardReferences> {
public:
    engine::Ref<engine::GameObject> VantorPointsDisplay;
    engine::Ref<engine::Camera> DashboardCamera;
    engine::Ref<engine::RectTransform> MultiplierBadge;
};

// An empty component that scenes keep as data.
class ViewController : public engine::Component {};

} // namespace VantorSDK::Scripts::Helper::Components

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::DashboardReferences,
             "VantorSDK.Scripts.Helper.Components.DashboardReferences")
RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::ViewController, "VantorSDK.Scripts.Helper.Components.ViewController")
