#pragma once
// Raises a test error at a fixed frame interval, for checking error and crash reporting: the first on
// the 61st frame after its start, then every 61 frames. It does not catch its own error, so each leaves
// the frame's update as that frame's unhandled error. Placed only in scenes that tests build.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Helper::Components {

class CrashTester : public engine::Component {
public:
    static constexpr int kUPDATES_BETWEEN_EXCEPTIONS = 60;

    // The frames left before the next test error.
    int updatesBeforeException = 0;

    void Start() override;
    void Update() override;
};

} // namespace VantorSDK::Scripts::Helper::Components

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::CrashTester, "VantorSDK.Scripts.Helper.Components.CrashTester")
