/*
 * Joins the image target handling with the colour property access and adds no behaviour of its
 * own.
 */
#pragma once
// Tweens a colour property of a UI image's material.
#include "SharedSDK/Scripts/MaterialEffects/Kind/ColorTween.h"
#include "SharedSDK/Scripts/MaterialEffects/MaterialEffectForImage.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::MaterialEffects::Kind {

// The eased type must be engine::Color, because the methods ColorTween overrides take and return
// that type.
class ColorTweenForImage : public ColorTween<MaterialEffectForImage<engine::Color>> {
public:
    static constexpr int DefaultExecutionOrder = -100;
};

} // namespace SharedSDK::Scripts::MaterialEffects::Kind

RT_TYPE_NAME(SharedSDK::Scripts::MaterialEffects::Kind::ColorTweenForImage,
             "SharedSDK.Scripts.MaterialEffects.Kind.ColorTweenForImage")
