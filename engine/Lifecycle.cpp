#include "engine/Lifecycle.h"

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/ObjectRegistry.h"
#include "engine/SceneRegistry.h"
#include "engine/Transform.h"
#include "runtime/Exceptions.h"
#include "runtime/TypeName.h"

#include <algorithm>

namespace engine {

namespace detail {

void ReportCallbackFailure(const std::exception_ptr& error, const std::type_info& type, const char* callback) {
    Console::LogException(error, nullptr, std::string(callback) + " of " + rt::TypeNameOf(type).Name);
}

// --- BehaviourList -----------------------------------------------------------------------------------

void BehaviourList::Add(const Entry& entry, int order, int& slot) {
    auto& group = _groups[order];
    slot = static_cast<int>(group.size());
    group.push_back(entry);
}

void BehaviourList::Remove(int order, int& slot) {
    auto it = _groups.find(order);
    if (it != _groups.end() && slot >= 0 && slot < static_cast<int>(it->second.size())) {
        it->second[static_cast<size_t>(slot)].component = nullptr;
        _holes = true;
    }
    slot = -1;
}

void BehaviourList::Compact() {
    for (auto& [order, group] : _groups) {
        size_t kept = 0;
        for (const Entry& entry : group) {
            if (!entry.component) continue;
            entry.component->*_slot = static_cast<int>(kept);
            group[kept++] = entry;
        }
        group.resize(kept);
    }
    _holes = false;
}

size_t BehaviourList::Count() const {
    size_t n = 0;
    for (const auto& [order, group] : _groups)
        for (const Entry& entry : group) n += entry.component != nullptr;
    return n;
}

} // namespace detail

using detail::InvokeCallback;

void Lifecycle::Attach(GameObject* go, std::unique_ptr<Component> component, const detail::ComponentTraits& traits) {
    detail::AssertMainThread("AddComponent");
    if (!go) throw rt::ArgumentNullException("gameObject");
    Component* c = component.get();
    _engine.objects(detail::Key()).Adopt(std::move(component));
    c->_gameObject = go;
    c->_traits = &traits;
    go->_components.push_back(c);
    if (!go->_activeInHierarchy) return;
    if (_deferWake > 0) {
        _deferredWakes.emplace_back(c);
        return;
    }
    Ref<Component> ref(c);
    Wake(c);
    if (ref && c->_enabled && !c->_enableDelivered && go->_activeInHierarchy) Enable(c);
}

void Lifecycle::Wake(Component* c) {
    c->_awoken = true;
    InvokeCallback(c, "Awake", [c] { c->Awake(); });
}

void Lifecycle::Enable(Component* c) {
    Ref<Component> ref(c);
    c->_enableDelivered = true;
    InvokeCallback(c, "OnEnable", [c] { c->OnEnable(); });
    if (!ref || !c->_enableDelivered) return;
    if (!c->_started)
        QueueStart(c);
    else
        Enlist(c);
}

void Lifecycle::Disable(Component* c) {
    c->_enableDelivered = false;
    Delist(c);
    InvokeCallback(c, "OnDisable", [c] { c->OnDisable(); });
}

void Lifecycle::QueueStart(Component* c) {
    if (c->_startQueued) return;
    c->_startQueued = true;
    _pendingStart.emplace_back(c);
}

namespace {
using detail::BehaviourList;
// The virtual calls, for the components whose class does not name its override to the engine.
void VirtualUpdate(Component* c) { InvokeCallback(c, "Update", [c] { c->Update(); }); }
void VirtualLateUpdate(Component* c) { InvokeCallback(c, "LateUpdate", [c] { c->LateUpdate(); }); }
void VirtualFixedUpdate(Component* c) { InvokeCallback(c, "FixedUpdate", [c] { c->FixedUpdate(); }); }

BehaviourList::Entry EntryOf(Component* c, detail::ComponentTraits::Callback call, detail::ComponentTraits::Callback otherwise) {
    return {c, call ? call : otherwise};
}
} // namespace

void Lifecycle::Enlist(Component* c) {
    const auto& traits = *c->_traits;
    const int order = traits.executionOrder;
    if (traits.update && c->_updateSlot < 0)
        _updateList.Add(EntryOf(c, traits.updateCall, &VirtualUpdate), order, c->_updateSlot);
    if (traits.lateUpdate && c->_lateSlot < 0)
        _lateList.Add(EntryOf(c, traits.lateUpdateCall, &VirtualLateUpdate), order, c->_lateSlot);
    if (traits.fixedUpdate && c->_fixedSlot < 0)
        _fixedList.Add(EntryOf(c, traits.fixedUpdateCall, &VirtualFixedUpdate), order, c->_fixedSlot);
}

void Lifecycle::Delist(Component* c) {
    int order = c->_traits->executionOrder;
    if (c->_updateSlot >= 0) _updateList.Remove(order, c->_updateSlot);
    if (c->_lateSlot >= 0) _lateList.Remove(order, c->_lateSlot);
    if (c->_fixedSlot >= 0) _fixedList.Remove(order, c->_fixedSlot);
}

void Lifecycle::SetEnabled(Component* c, bool enabled) {
    detail::AssertMainThread("SetEnabled");
    if (dynamic_cast<Transform*>(c) || c->_enabled == enabled) return;
    c->_enabled = enabled;
    GameObject* go = c->_gameObject;
    if (!go->_activeInHierarchy || c->_destroying) return;
    if (enabled) {
        if (!c->_awoken) {
            if (_deferWake > 0) {
                _deferredWakes.emplace_back(c);
                return;
            }
            Ref<Component> ref(c);
            Wake(c);
            if (!ref) return;
        }
        if (!c->_enableDelivered && c->_enabled && go->_activeInHierarchy) Enable(c);
    } else if (c->_enableDelivered) {
        Disable(c);
    }
}

void Lifecycle::EndDeferredWake() {
    if (--_deferWake > 0) return;
    while (!_deferredWakes.empty()) {
        auto batch = std::move(_deferredWakes);
        _deferredWakes.clear();
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c || c->_awoken || c->_destroying || !c->_gameObject->_activeInHierarchy) continue;
            Wake(c);
            if (ref && c->_enabled && !c->_enableDelivered && c->_gameObject->_activeInHierarchy) Enable(c);
        }
    }
}

void Lifecycle::ForEachWokenActive(const std::function<void(Component*)>& call) {
    std::vector<Ref<Component>> targets;
    for (GameObject* root : _engine.scenes(detail::Key()).LoadedRootObjects()) {
        std::function<void(GameObject*)> collect = [&](GameObject* o) {
            if (!o->_activeInHierarchy) return;
            for (Component* c : o->_components)
                if (c->_awoken && c != o->_transform && !c->_destroying) targets.emplace_back(c);
            for (Transform* child : o->_transform->_children) collect(child->gameObject());
        };
        collect(root);
    }
    for (auto& ref : targets)
        if (Component* c = ref.Get()) call(c);
}

// --- frame systems -----------------------------------------------------------------------------------

void Lifecycle::StepStart() {
    while (!_pendingStart.empty()) {
        auto batch = std::move(_pendingStart);
        _pendingStart.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            int oa = a ? a->_traits->executionOrder : 0, ob = b ? b->_traits->executionOrder : 0;
            return oa < ob;
        });
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            if (c->_started || !c->_enableDelivered || c->_destroying) continue;
            c->_started = true;
            InvokeCallback(c, "Start", [c] { c->Start(); });
            if (ref && c->_enableDelivered && !c->_destroying) Enlist(c);
        }
    }
}

namespace {
void Walk(BehaviourList& list) {
    list.ForEach([](const BehaviourList::Entry& e) { e.call(e.component); });
}
} // namespace

void Lifecycle::StepFixedUpdate() {
    StepStart();
    Walk(_fixedList);
}

void Lifecycle::StepUpdate() {
    StepStart();
    Walk(_updateList);
}

void Lifecycle::StepLateUpdate() { Walk(_lateList); }

} // namespace engine
