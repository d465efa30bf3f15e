/*
 * Builds interface objects in code: Object creates the game object, while Text and Field call it
 * and then add their own component. The parent must not be null, because its transform is read
 * straight away.
 */
#include "sdk/Scripts/General/LayoutObjects.h"

#include "engine/GameObject.h"
#include "engine/ui/TextLabel.h"

namespace VantorSDK::Scripts::General::Layout {

engine::GameObject* Object(const std::string& name, engine::GameObject* parent, bool active) {
    auto* object = engine::GameObject::CreateUI(name, parent->transform());
    object->SetActive(active);
    return object;
}

engine::TextLabel* Text(const std::string& name, engine::GameObject* parent, const std::string& text, bool active) {
    auto* label = Object(name, parent, active)->AddComponent<engine::TextLabel>();
    label->SetText(text);
    return label;
}

engine::InputField* Field(const std::string& name, engine::GameObject* parent, engine::InputField::ContentType type) {
    auto* field = Object(name, parent)->AddComponent<engine::InputField>();
    field->contentType = type;
    // The label becomes a child of the field's object and is then linked to the field.
    field->SetTextComponent(Text("Text", field->gameObject()));
    return field;
}

} // namespace VantorSDK::Scripts::General::Layout
