#pragma once
// The pieces the SDK's screen templates are laid out from: interface objects and text labels under a
// parent, as an editor would place them.
#include "engine/ui/InputField.h"

#include <string>

namespace engine {
class GameObject;
class TextLabel;
} // namespace engine

namespace VantorSDK::Scripts::General::Layout {

// A new interface object under parent, active or not.
engine::GameObject* Object(const std::string& name, engine::GameObject* parent, bool active = true);
// A new input field under parent, of that content type, with its text label.
engine::InputField* Field(const std::string& name, engine::GameObject* parent,
                          engine::InputField::ContentType type = engine::InputField::ContentType::Standard);
// A new label object under parent showing text.
engine::TextLabel* Text(const std::string& name, engine::GameObject* parent, const std::string& text = "", bool active = true);

} // namespace VantorSDK::Scripts::General::Layout
