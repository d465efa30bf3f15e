/*
 * Reads, writes and tweens one float; all three methods use the same ShaderPropertyId, so they
 * stay on one property.
 */
#include "SharedSDK/Scripts/MaterialEffects/Kind/FloatTweenForImage.h"

namespace SharedSDK::Scripts::MaterialEffects::Kind {

engine::Tween& FloatTweenForImage::CreateTween(engine::Material* material, float finalValue, float duration) {
    // The target value goes before the property id here, the reverse of SetFloat.
    return engine::Tweens::Float(material, finalValue, ShaderPropertyId, duration);
}
float FloatTweenForImage::MaterialPropertyGetter(engine::Material* material) { return material->GetFloat(ShaderPropertyId); }
void FloatTweenForImage::MaterialPropertySetter(engine::Material* material, float value) {
    material->SetFloat(ShaderPropertyId, value);
}

} // namespace SharedSDK::Scripts::MaterialEffects::Kind
