#pragma once
// A button's expected count of click listeners, for the editor's checks; it does nothing while the game
// runs.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Helper::Components {

class EnsureButtonHasListener : public engine::Component {
public:
    engine::Ref<engine::Object> button;
    int expectedListenerCount = 1;
    bool warnOnEmptyListener = true;
};

} // namespace VantorSDK::Scripts::Helper::Components

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::EnsureButtonHasListener,
             "VantorSDK.Scripts.Helper.Components.EnsureButtonHasListener")
