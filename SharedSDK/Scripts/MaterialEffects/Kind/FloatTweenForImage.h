/*
 * Supplies the float property access that the image effect base calls for, while that base finds
 * and assigns the material.
 */
#pragma once
// Tweens a float property of a UI image's material.
#include "SharedSDK/Scripts/MaterialEffects/MaterialEffectForImage.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::MaterialEffects::Kind {

class FloatTweenForImage : public MaterialEffectForImage<float> {
public:
    static constexpr int DefaultExecutionOrder = -100;

    // The caller passes the material to each of these methods, so none of them depends on which
    // material the effect currently renders with.
    engine::Tween& CreateTween(engine::Material* material, float finalValue, float duration) override;
    float MaterialPropertyGetter(engine::Material* material) override;
    void MaterialPropertySetter(engine::Material* material, float value) override;
};

} // namespace SharedSDK::Scripts::MaterialEffects::Kind

RT_TYPE_NAME(SharedSDK::Scripts::MaterialEffects::Kind::FloatTweenForImage,
             "SharedSDK.Scripts.MaterialEffects.Kind.FloatTweenForImage")
