/*
 * Lays out a rectangle tree in four walks: width inputs, width controllers, height inputs, height
 * controllers. Inputs works up from the children and Controllers works down from the parent, both
 * passing over inactive children. Requests wait in one list until RebuildPending sends them
 * through ForceRebuildLayoutImmediate.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/GameObject.h"
#include "engine/RunStatic.h"
#include "engine/ui/LayoutInterfaces.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    std::vector<Ref<RectTransform>> pending;
};
// One per run.
RunStatic<State> g_state;
State& S() { return *g_state; }

template <class I, class F>
void ForEach(GameObject* object, F&& call) {
    // Targets are gathered first and held by Ref, because a call may add or destroy components
    // while the list is being walked.
    std::vector<Ref<Component>> targets;
    for (Component* c : object->components())
        if (dynamic_cast<I*>(c) && c->isActiveAndEnabled()) targets.emplace_back(c);
    for (auto& ref : targets)
        if (Component* c = ref.Get()) call(dynamic_cast<I*>(c));
}

void Inputs(RectTransform* rect, bool horizontal) {
    // Children go first, so that a parent can add up sizes they have just computed.
    for (Transform* child : rect->children())
        if (auto* r = dynamic_cast<RectTransform*>(child); r && r->gameObject()->activeInHierarchy()) Inputs(r, horizontal);
    ForEach<ILayoutElement>(rect->gameObject(), [&](ILayoutElement* e) {
        if (horizontal) e->CalculateLayoutInputHorizontal();
        else e->CalculateLayoutInputVertical();
    });
}

void Controllers(RectTransform* rect, bool horizontal) {
    ForEach<ILayoutController>(rect->gameObject(), [&](ILayoutController* c) {
        if (horizontal) c->SetLayoutHorizontal();
        else c->SetLayoutVertical();
    });
    for (Transform* child : rect->children())
        if (auto* r = dynamic_cast<RectTransform*>(child); r && r->gameObject()->activeInHierarchy()) Controllers(r, horizontal);
}
} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect) return;
    auto& s = S();
    // Repeated requests are counted too, though the list holds a rectangle only once.
    ++rect->_layoutRequests;
    std::erase_if(s.pending, [](const Ref<RectTransform>& r) { return !r; });
    if (std::find(s.pending.begin(), s.pending.end(), Ref<RectTransform>(rect)) == s.pending.end()) s.pending.emplace_back(rect);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) return;
    Inputs(rect, true);
    Controllers(rect, true);
    // Heights wait until the widths are set, since a height, such as that of wrapped text, can
    // depend on the width.
    Inputs(rect, false);
    Controllers(rect, false);
}

std::vector<RectTransform*> LayoutRebuilder::PendingRebuilds() {
    std::vector<RectTransform*> result;
    for (auto& r : S().pending)
        if (r) result.push_back(r.Get());
    return result;
}

void LayoutRebuilder::RebuildPending() {
    // Taking the list out first lets requests made during the layout collect in an empty list for
    // the next run.
    auto pending = std::move(S().pending);
    S().pending.clear();
    for (auto& r : pending)
        if (r) ForceRebuildLayoutImmediate(r.Get());
}

int LayoutRebuilder::RequestCount(const RectTransform* rect) {
    return rect ? rect->_layoutRequests : 0;
}

} // namespace engine
