#pragma once
// Keeps the game's buttons from being pressed twice while the scene is left: they go dead when the game
// is left and come back 5 seconds of game time later, or at once when the play entry's popup closes.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "runtime/TypeName.h"

#include <vector>

namespace VantorSDK::Scripts::Game {

class ButtonManager : public engine::Component {
public:
    static constexpr float kReEnableSeconds = 5.0f;

    // Editor field: 8 slots, empty ones skipped.
    std::vector<engine::Ref<engine::Button>> list = std::vector<engine::Ref<engine::Button>>(8);

    void EnableButtons();
    void DisableButtons();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::ButtonManager, "VantorSDK.Scripts.Game.ButtonManager")
