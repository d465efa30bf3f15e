#pragma once
// A counter that coins fly to registers itself, with an order, in the shared target list: while it is
// active in the hierarchy (trackOnlyWhenActive), or from the first time it is enabled until it is
// destroyed.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI::TargetTracking {

class TrackedTarget : public engine::Component {
public:
    // Editor-set.
    bool trackOnlyWhenActive = false;
    int order = 0; // lower is chosen first

    void StartTracking();
    void StopTracking();
    bool IsTracked() const { return _tracked; }

    void OnEnable() override { StartTracking(); }
    void OnDisable() override;
    void OnDestroy() override { StopTracking(); }

protected:
    virtual void InsertIntoTargetList() = 0;
    virtual void RemoveFromTargetList() = 0;

private:
    bool _tracked = false;
};

} // namespace VantorSDK::Scripts::UI::TargetTracking

RT_TYPE_NAME(VantorSDK::Scripts::UI::TargetTracking::TrackedTarget, "VantorSDK.Scripts.UI.TargetTracking.TrackedTarget")
