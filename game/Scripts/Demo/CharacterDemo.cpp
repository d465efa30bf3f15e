/*
 * Switches the demo's meshes, replaces its spawned character and writes slider values as text,
 * with each component working on its own and skipping references that are not set.
 */
#include "game/Scripts/Demo/CharacterDemo.h"

#include "engine/Object.h"
#include "runtime/Text.h"

namespace Tessary::Scripts::Demo {

void DemoManager::ShowMesh(int index) {
    if (index < 0 || index >= static_cast<int>(meshes.size())) return;
    current = index;
    for (size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i]) meshes[i]->SetActive(static_cast<int>(i) == index);
}

void DemoManager::PlayAnimation(const std::string& trigger) {
    if (animator) animator->SetTrigger(trigger);
}

engine::GameObject* SpawnCharacter::Spawn() {
    if (!character) return nullptr;
    // Reached only with a template set, so a call without one leaves the old character standing.
    if (spawned) engine::Object::Destroy(spawned.Get());
    engine::GameObject* made = engine::Object::Instantiate(character);
    if (made && spawnPoint) made->transform()->SetPosition(spawnPoint->position());
    spawned = made;
    return made;
}

// For example, 2 is shown as 2.000.
std::string SliderSettings::Shown(float value) { return rt::Format("{:.3f}", value); }

void SliderSettings::SetValue(float newValue) {
    value = newValue;
    if (valueText) valueText->SetText(Shown(value));
}

} // namespace Tessary::Scripts::Demo
