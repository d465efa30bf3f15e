#pragma once
// The developer settings (asset "Settings/DebugSettings"): time scales, the board's automatic play and
// the keyboard shortcuts of the level (their keys as the engine's key codes). Autoplay and shortcuts
// act only outside production builds; shortcuts are off unless the asset switches them on.
#include "engine/ScriptableObject.h"
#include "engine/input/KeyCode.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Settings {

class DebugSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kPath = "Settings/DebugSettings";

    float TimeScaleUI = 1;
    float TimeScaleItems = 1;
    bool AI = false;
    bool enableShortcuts = false;
    engine::KeyCode Win = engine::KeyCode::None;
    engine::KeyCode Lose = engine::KeyCode::None;
    engine::KeyCode Restart = engine::KeyCode::None;
    engine::KeyCode Back = engine::KeyCode::None;
    engine::KeyCode Regen = engine::KeyCode::None;

    void Deserialize(const nlohmann::json& data) override;
};

} // namespace Tessary::Scripts::Settings

RT_TYPE_NAME(Tessary::Scripts::Settings::DebugSettings, "Tessary.Scripts.Settings.DebugSettings")
