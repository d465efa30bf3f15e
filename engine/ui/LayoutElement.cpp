/*
 * Changes to layout settings queue a rebuild of the object's rectangle, and a tracker remembers
 * which rectangles were given a driver so that it can release them.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void LayoutElement::SetDirty() {
    if (auto* rect = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void LayoutElement::Set(float& field, float value) {
    // Equal values stop here, so setting the same size again queues no rebuild.
    if (field == value) return;
    field = value;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (_ignoreLayout == ignore) return;
    _ignoreLayout = ignore;
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int priority) {
    if (_layoutPriority == priority) return;
    _layoutPriority = priority;
    SetDirty();
}

void DrivenRectTransformTracker::Add(Object* driver, RectTransform* rect, DrivenTransformProperties properties) {
    if (!rect) return;
    rect->SetDriven(driver, properties);
    _driven.emplace_back(rect);
}

void DrivenRectTransformTracker::Clear() {
    // Rectangles that are gone by now are skipped.
    for (auto& r : _driven)
        if (r) r->SetDriven(nullptr, DrivenTransformProperties::None);
    _driven.clear();
}

} // namespace engine
