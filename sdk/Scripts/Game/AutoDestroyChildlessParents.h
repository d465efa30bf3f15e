#pragma once
// Removes its own object once it has no children left.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Game {

class AutoDestroyChildlessParents : public engine::Component {
public:
    void Update() override;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::AutoDestroyChildlessParents, "VantorSDK.Scripts.Game.AutoDestroyChildlessParents")
