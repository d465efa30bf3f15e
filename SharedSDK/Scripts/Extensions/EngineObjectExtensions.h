#pragma once
// Destroying objects in a way that works in the running game and in editor tools alike.
#include "engine/Object.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Extensions {

class EngineObjectExtensions {
public:
    EngineObjectExtensions() = delete;

    // While playing the deferred destroy (gone at the end of the frame), otherwise the immediate one.
    static void SmartDestroy(engine::Object* obj);
    // SmartDestroy unless the object is missing or already on its way out.
    static void SafeDestroy(engine::Object* obj);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::EngineObjectExtensions,
             "SharedSDK.Scripts.Extensions.EngineObjectExtensions")
