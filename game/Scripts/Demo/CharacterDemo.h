#pragma once
// The character demo's state: which of two meshes shows, the character spawned at its point, and the
// spring-bone sliders with their values shown to three decimals. Nothing of the game uses them.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

#include <array>
#include <string>

namespace Tessary::Scripts::Demo {

class DemoManager : public engine::Component {
public:
    std::array<engine::Ref<engine::GameObject>, 2> meshes;
    engine::Ref<engine::Animator> animator;
    int current = 0;
    // Shows mesh index (0 or 1) alone; another index changes nothing.
    void ShowMesh(int index);
    void SwitchMesh() { ShowMesh(1 - current); }
    void PlayAnimation(const std::string& trigger);
};

class SpawnCharacter : public engine::Component {
public:
    engine::Prefab character;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::GameObject> spawned;
    // A new character at the spawn point in place of the one before.
    engine::GameObject* Spawn();
};

class SliderSettings : public engine::Component {
public:
    float value = 0;
    engine::Ref<engine::TextLabel> valueText;
    void SetValue(float newValue);
    static std::string Shown(float value);
};

} // namespace Tessary::Scripts::Demo

RT_TYPE_NAME(Tessary::Scripts::Demo::DemoManager, "Tessary.Scripts.Demo.DemoManager")
RT_TYPE_NAME(Tessary::Scripts::Demo::SpawnCharacter, "Tessary.Scripts.Demo.SpawnCharacter")
RT_TYPE_NAME(Tessary::Scripts::Demo::SliderSettings, "Tessary.Scripts.Demo.SliderSettings")
