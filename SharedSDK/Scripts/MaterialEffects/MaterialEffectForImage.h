#pragma once
// Material effects on a UI image: the image's material, and the material it actually renders with
// (after masks and other material modifiers).
#include "SharedSDK/Scripts/MaterialEffects/MaterialPropertyTween.h"
#include "engine/ui/Image.h"

namespace SharedSDK::Scripts::MaterialEffects {

template <class TEased>
class MaterialEffectForImage : public MaterialPropertyTween<engine::Image, TEased> {
public:
    void AssignMaterialToTarget(engine::Material* material) override { this->RequireTarget()->SetMaterial(material); }
    engine::Material* GetMaterialForTarget() override { return this->RequireTarget()->material(); }
    engine::Material* GetRenderingMaterial() override { return this->RequireTarget()->materialForRendering(); }
};

} // namespace SharedSDK::Scripts::MaterialEffects
