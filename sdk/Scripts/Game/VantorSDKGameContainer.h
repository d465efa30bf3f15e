#pragma once
// An older root object of the SDK, kept across scene loads; the first one stays, later ones remove
// their own object. Nothing refers to it; its presence is reported as an error.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Game {

class VantorSDKGameContainer : public engine::Component {
public:
    static VantorSDKGameContainer* Instance() { return _instance->Get(); }
    void Awake() override;

private:
    static inline engine::RunStatic<engine::Ref<VantorSDKGameContainer>> _instance;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::VantorSDKGameContainer, "VantorSDK.Scripts.Game.VantorSDKGameContainer")
