/*
 * Combines two templates: the base reaches the renderer's material, and ColorTween reads, writes
 * and tweens the property.
 */
#pragma once
// Tweens a colour property of a renderer's material.
#include "SharedSDK/Scripts/MaterialEffects/Kind/ColorTween.h"
#include "SharedSDK/Scripts/MaterialEffects/MaterialEffectForRenderer.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::MaterialEffects::Kind {

// ColorTween wraps the renderer base, so its property methods override those the base declares for
// engine::Color.
class ColorTweenForRenderer : public ColorTween<MaterialEffectForRenderer<engine::Color>> {
public:
    static constexpr int DefaultExecutionOrder = -100;
};

} // namespace SharedSDK::Scripts::MaterialEffects::Kind

RT_TYPE_NAME(SharedSDK::Scripts::MaterialEffects::Kind::ColorTweenForRenderer,
             "SharedSDK.Scripts.MaterialEffects.Kind.ColorTweenForRenderer")
