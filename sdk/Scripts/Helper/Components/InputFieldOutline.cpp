/*
 * Wires a text field's focus events to its outline image when the component starts. Both handlers
 * end in ShowOutline, and the two subscriptions are kept in members.
 */
#include "sdk/Scripts/Helper/Components/InputFieldOutline.h"

#include "engine/Console.h"
#include "engine/GameObject.h"

namespace VantorSDK::Scripts::Helper::Components {

void InputFieldOutline::ShowOutline(bool shown) {
    if (Outline) Outline->SetEnabled(shown);
}

void InputFieldOutline::Start() {
    InputField = gameObject()->GetComponent<engine::InputField>();
    if (!InputField) InputField = gameObject()->GetComponentInChildren<engine::InputField>(true);
    hasInputField = static_cast<bool>(InputField);
    if (!hasInputField) {
        engine::Console::LogError("InputFieldOutline: There is no input field in this game object!", this);
        return;
    }
    _onSelect = InputField->onSelect.Subscribe(
        rt::Delegate<std::string>::WithKey(this, 1, [this](const std::string&) { ShowOutline(true); }, "OnSelect"));
    // The text at the moment focus is lost decides: "bob" keeps the outline on, an empty field
    // turns it off.
    _onDeselect = InputField->onDeselect.Subscribe(rt::Delegate<std::string>::WithKey(
        this, 2, [this](const std::string& text) { ShowOutline(!text.empty()); }, "OnDeselect"));
    // The outline starts hidden even if the field already holds text; it first appears on
    // selection.
    ShowOutline(false);
}

} // namespace VantorSDK::Scripts::Helper::Components
