#pragma once
// Outlines a text field while it has focus, and keeps the outline once the field holds text. The field
// is the one on this object, else the first among its children; without one an error is logged and the
// component does nothing.
#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Helper::Components {

class InputFieldOutline : public engine::Component {
public:
    // Editor fields.
    engine::Ref<engine::Image> Outline;
    engine::Ref<engine::InputField> InputField;
    bool hasInputField = true;

    void Start() override;

private:
    void ShowOutline(bool shown);

    rt::Subscription _onSelect;
    rt::Subscription _onDeselect;
};

} // namespace VantorSDK::Scripts::Helper::Components

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::InputFieldOutline, "VantorSDK.Scripts.Helper.Components.InputFieldOutline")
