/*
 * Answers what the canvas groups at and above an object add up to. One upward walk feeds a visitor
 * with the enabled groups, nearest first; the alpha query multiplies them all, while the flag
 * queries end the walk at the first refusal. An object under no group, or a null one, gets alpha 1
 * and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }

namespace {
template <class F>
void WalkGroups(const GameObject* object, F&& visit) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (Component* c : t->gameObject()->components()) {
            auto* group = dynamic_cast<CanvasGroup*>(c);
            if (!group || !group->enabled()) continue;
            if (!visit(group)) return;
            // Only noted here, so other groups on the same object still count before the walk
            // ends.
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1;
    WalkGroups(object, [&](CanvasGroup* g) {
        alpha *= g->alpha();
        return true;
    });
    return alpha;
}

namespace {
bool EveryGroup(const GameObject* object, bool CanvasGroup::*flag) {
    bool all = true;
    WalkGroups(object, [&](CanvasGroup* g) {
        all = g->*flag;
        return all;
    });
    return all;
}
} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* object) { return EveryGroup(object, &CanvasGroup::interactable); }
bool CanvasGroup::BlocksRaycasts(const GameObject* object) { return EveryGroup(object, &CanvasGroup::blocksRaycasts); }

} // namespace engine
