#pragma once
// Groups the UI below its object: an alpha multiplied into everything drawn, whether the controls below
// accept input (interactable) and whether they block raycasts. Groups above count too unless
// ignoreParentGroups.
#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // For an object: the product of the alphas, and whether every group allows interaction / raycasts,
    // walking up until a group that ignores its parents. Disabled groups do not count.
    static float EffectiveAlpha(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object);
    static bool BlocksRaycasts(const GameObject* object);

private:
    float _alpha = 1;
};

} // namespace engine
