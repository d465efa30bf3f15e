#pragma once
// Tablets: the advert SDK judges the device, and TabletScaler gives its object the scale for one.
#include "engine/Component.h"
#include "engine/Math.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI {

class TabletHelper {
public:
    TabletHelper() = delete;
    static bool IsTablet();
    static bool IsTabletResolution() { return IsTablet(); }
};

class TabletScaler : public engine::Component {
public:
    engine::Vector3 normalScale{1, 1, 1};
    engine::Vector3 tabletScale{1, 1, 1};

    void OnEnable() override;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::TabletHelper, "VantorSDK.Scripts.UI.TabletHelper")
RT_TYPE_NAME(VantorSDK::Scripts::UI::TabletScaler, "VantorSDK.Scripts.UI.TabletScaler")
