#pragma once
// A developer control for the displayed level: shown once remote configuration has answered (or 3 s
// have passed) inside the editor, in a debug build, or when "enable_level_changer" is on, and only for
// a game that counts levels. Its buttons call ChangeLevel.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Helper::Components {

class LevelChangerHandler : public engine::Component {
public:
    static constexpr float kREMOTE_CONFIG_TIMEOUT = 3.0f;

    // Editor fields.
    engine::Ref<engine::GameObject> levelChangerContainer;
    engine::Ref<engine::TextLabel> levelDisplayText;

    // Adds the delta to the displayed level and shows it.
    void ChangeLevel(int levelDelta);

    void OnEnable() override;

private:
    static engine::Routine Enable(engine::Ref<LevelChangerHandler> self);
    void UpdateText();
};

} // namespace VantorSDK::Scripts::Helper::Components

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::LevelChangerHandler,
             "VantorSDK.Scripts.Helper.Components.LevelChangerHandler")
