/*
 * Reads the developer settings from JSON over the values the fields already hold.
 */
#include "game/Scripts/Settings/DebugSettings.h"

#include "game/Scripts/Utils/JsonRead.h"

namespace Tessary::Scripts::Settings {

void DebugSettings::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "DebugSettings");
    read.Float("TimeScaleUI", TimeScaleUI);
    read.Float("TimeScaleItems", TimeScaleItems);
    read.Bool("AI", AI);
    read.Bool("enableShortcuts", enableShortcuts);
    // Key codes pass through an int seeded with the present code, so a key the asset leaves out
    // stays as it was; 119 becomes W.
    auto key = [&](const char* name, engine::KeyCode& code) {
        int value = static_cast<int>(code);
        read.Int(name, value);
        code = static_cast<engine::KeyCode>(value);
    };
    key("Win", Win);
    key("Lose", Lose);
    key("Restart", Restart);
    key("Back", Back);
    key("Regen", Regen);
}

} // namespace Tessary::Scripts::Settings
