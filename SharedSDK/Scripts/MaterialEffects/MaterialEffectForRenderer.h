/*
 * Gives the shared-material logic of MaterialEffect its access to a renderer; each method raises
 * an exception when no target is set.
 */
#pragma once
// Material effects on a renderer: the renderer's own material.
#include "SharedSDK/Scripts/MaterialEffects/MaterialPropertyTween.h"
#include "engine/rendering/Renderer.h"

namespace SharedSDK::Scripts::MaterialEffects {

template <class TEased>
class MaterialEffectForRenderer : public MaterialPropertyTween<engine::Renderer, TEased> {
public:
    void AssignMaterialToTarget(engine::Material* material) override { this->RequireTarget()->SetMaterial(material); }
    engine::Material* GetMaterialForTarget() override { return this->RequireTarget()->material(); }
    // Called after the copy has been assigned, so it reads the material the renderer holds by
    // then.
    engine::Material* GetRenderingMaterial() override { return this->RequireTarget()->material(); }
};

} // namespace SharedSDK::Scripts::MaterialEffects
