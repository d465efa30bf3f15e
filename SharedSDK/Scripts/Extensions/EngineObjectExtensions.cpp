/*
 * Destroys engine objects: SafeDestroy filters out null and objects already being destroyed, then
 * hands over to SmartDestroy, which picks the call by play state.
 */
#include "SharedSDK/Scripts/Extensions/EngineObjectExtensions.h"

#include "engine/Application.h"

namespace SharedSDK::Scripts::Extensions {

void EngineObjectExtensions::SmartDestroy(engine::Object* obj) {
    if (engine::Application::isPlaying())
        engine::Object::Destroy(obj);
    else
        engine::Object::DestroyImmediate(obj);
}

void EngineObjectExtensions::SafeDestroy(engine::Object* obj) {
    if (!obj || obj->IsDestroying()) return;
    SmartDestroy(obj);
}

} // namespace SharedSDK::Scripts::Extensions
