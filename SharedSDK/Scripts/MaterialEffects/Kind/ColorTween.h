#pragma once
// The colour property access of the colour effects: read, write and tween one colour property of a
// material by its id, on top of the image or renderer effect base.
#include "engine/Color.h"
#include "engine/rendering/Material.h"
#include "engine/tweening/Tweens.h"

namespace SharedSDK::Scripts::MaterialEffects::Kind {

template <class Base>
class ColorTween : public Base {
public:
    engine::Tween& CreateTween(engine::Material* material, engine::Color finalValue, float duration) override {
        return engine::Tweens::Color(material, finalValue, this->ShaderPropertyId, duration);
    }
    engine::Color MaterialPropertyGetter(engine::Material* material) override {
        return material->GetColor(this->ShaderPropertyId);
    }
    void MaterialPropertySetter(engine::Material* material, engine::Color value) override {
        material->SetColor(this->ShaderPropertyId, value);
    }
};

} // namespace SharedSDK::Scripts::MaterialEffects::Kind
