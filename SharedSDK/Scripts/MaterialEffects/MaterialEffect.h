#pragma once
// The base of the material-property effects: the private copy of a target's material that every effect
// of the same target kind on the object shares. The first enable creates the copy (the effect with the
// lowest instance id owns it and cleans it up when destroyed); enabling turns the effect on, disabling
// and destroying turn it off.
#include "SharedSDK/Scripts/Extensions/EngineObjectExtensions.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/rendering/Material.h"
#include "engine/tweening/Tweens.h"
#include "runtime/Exceptions.h"

#include <algorithm>
#include <string>

namespace SharedSDK::Scripts::MaterialEffects {

template <class TTarget>
class MaterialEffect : public engine::Component {
public:
    // Editor-set: the component whose material is animated.
    engine::Ref<TTarget> target;
    // The material the tweens write to.
    engine::Ref<engine::Material> RenderMaterial;
    engine::Ref<engine::Material> _materialInstance;
    engine::Ref<engine::Material> _originalMaterial;
    bool _isOwnerOfMaterial = false;

    void OnEnable() override {
        if (_materialInstance) {
            TurnEffectOn(false);
            return;
        }
        CreateSharedMaterial();
        TurnEffectOn(true);
    }

    void OnDisable() override { TurnEffectOff(); }

    void OnDestroy() override {
        TurnEffectOff();
        if (!_isOwnerOfMaterial || !_materialInstance) return;
        engine::Tweens::Kill(RenderMaterial.Get());
        if (RenderMaterial.Get() != _materialInstance.Get()) engine::Tweens::Kill(_materialInstance.Get());
        Extensions::EngineObjectExtensions::SafeDestroy(_materialInstance.Get());
        _materialInstance.Reset();
        if (target) AssignMaterialToTarget(_originalMaterial.Get());
        _originalMaterial.Reset();
    }

    virtual void AssignMaterialToTarget(engine::Material* material) = 0;
    virtual engine::Material* GetMaterialForTarget() = 0;
    virtual engine::Material* GetRenderingMaterial() = 0;
    virtual void TurnEffectOn(bool justCreatedMaterial) = 0;
    virtual void TurnEffectOff() = 0;

protected:
    // Raises InvalidOperationException when the effect has no target to work on.
    TTarget* RequireTarget() const {
        if (!target) throw rt::InvalidOperationException(name() + ": the material effect has no target");
        return target.Get();
    }

private:
    void CreateSharedMaterial() {
        std::vector<MaterialEffect*> effects;
        for (auto* effect : GetComponents<MaterialEffect>())
            if (effect->target.Get() == target.Get()) effects.push_back(effect);
        std::stable_sort(effects.begin(), effects.end(),
                         [](const MaterialEffect* a, const MaterialEffect* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        MaterialEffect* owner = effects.front();
        for (auto* effect : effects) effect->_isOwnerOfMaterial = effect == owner;
        engine::Material* original = owner->GetMaterialForTarget();
        engine::Material* copy = engine::Material::Create(original);
        owner->AssignMaterialToTarget(copy);
        engine::Material* rendering = owner->GetRenderingMaterial();
        for (auto* effect : effects) {
            effect->_materialInstance = copy;
            effect->_originalMaterial = original;
            effect->RenderMaterial = rendering;
        }
    }
};

} // namespace SharedSDK::Scripts::MaterialEffects
