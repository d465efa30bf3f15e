/*
 * Makes the first container to wake the run's instance and moves it out of its scene; a later one
 * destroys its whole object and leaves the instance untouched.
 */
#include "sdk/Scripts/Game/VantorSDKGameContainer.h"

#include "engine/GameObject.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Game {

void VantorSDKGameContainer::Awake() {
    Logging::ULog::LogError("VantorSDKGameContainer in use - investigate? maybe replace with GameSdk");
    if (*_instance && _instance->Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

} // namespace VantorSDK::Scripts::Game
