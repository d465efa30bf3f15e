/*
 * Finds or builds the panel that alerts appear on. Instance searches the loaded scenes before
 * falling back to FromTemplate, then marks the result to outlive scene changes and remembers it. A
 * failed search is not remembered, so the next call tries again.
 */
#include "sdk/Scripts/General/AlertDisplay.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "sdk/Scripts/Constants/Prefabs.h"

#include <string>

namespace VantorSDK::Scripts::Popups {

namespace {
AlertDisplay* FromTemplate() {
    auto prefab = engine::Resources::LoadTemplate(::Constants::Prefabs::ALERT);
    auto* root = prefab ? engine::Object::Instantiate(prefab) : nullptr;
    auto* display = root ? root->GetComponent<AlertDisplay>() : nullptr;
    // Reached when the template is missing, could not be instantiated or lacks the component on
    // its root; in the last case the useless copy is destroyed so it does not linger in the scene.
    if (!display) {
        engine::Console::LogError(std::string("AlertPanel: no alert panel in the scenes and no template '") +
                                  ::Constants::Prefabs::ALERT + "' with one on its root");
        if (root) engine::Object::Destroy(root);
    }
    return display;
}
} // namespace

AlertDisplay* AlertDisplay::Instance() {
    if (display) return display->Get();
    auto* found = engine::Object::FindObjectOfType<AlertDisplay>();
    if (!found) found = FromTemplate();
    if (!found) return nullptr;
    engine::Object::DontDestroyOnLoad(found->gameObject());
    display = found;
    return found;
}

} // namespace VantorSDK::Scripts::Popups
