#pragma once
// A drag forwarder with several candidate targets: each notification goes, split as DragEventForwarder
// splits it, to the first target that is active in the scene. With none active nothing is forwarded
// (and, when warnIfNoTargets is set, a warning says so).
#include "runtime/TypeName.h"
#include "sdk/Scripts/Gestures/DragEventForwarder.h"

#include <vector>

namespace VantorSDK::Scripts::Gestures {

class DragEventForwarderList : public DragEventForwarder {
public:
    // Editor fields (and the two directions of the base).
    bool warnIfNoTargets = true;
    std::vector<engine::Ref<engine::GameObject>> dragTargets;

protected:
    engine::GameObject* ForwardTarget() override;
};

} // namespace VantorSDK::Scripts::Gestures

RT_TYPE_NAME(VantorSDK::Scripts::Gestures::DragEventForwarderList, "VantorSDK.Scripts.Gestures.DragEventForwarderList")
