#pragma once
// The lifecycle of the components of one engine: wakes (held back while scenes and templates are
// built), enables and disables, the start queue, and the per-frame callback lists by execution order
// with the frame systems that walk them (the start pass, FixedUpdate, Update, LateUpdate).
// Engine-internal.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class GameObject;

namespace detail {
// Components that take one per-frame callback, grouped by execution order; each group in the order the
// components entered it. An entry holds what the walk needs (the component and the call of its
// callback), so the walk reads the list and not the components' layout. Removal
// empties a slot; the list closes gaps after its walk.
class BehaviourList {
public:
    struct Entry {
        Component* component;
        ComponentTraits::Callback call; // logs what escapes the callback
    };
    explicit BehaviourList(int Component::*slot) : _slot(slot) {}
    void Add(const Entry& entry, int order, int& slot);
    void Remove(int order, int& slot);
    template <class F>
    void ForEach(F&& call) {
        ++_walking;
        for (auto& [order, group] : _groups)
            for (size_t i = 0; i < group.size(); ++i) {
                // A copy: a callback may add to this group, which may move its entries.
                const Entry entry = group[i];
                if (entry.component) call(entry);
            }
        --_walking;
        if (_walking == 0 && _holes) Compact();
    }
    size_t Count() const;

private:
    void Compact();
    int Component::*_slot;
    std::map<int, std::vector<Entry>> _groups;
    int _walking = 0;
    bool _holes = false;
};

} // namespace detail

class Lifecycle {
public:
    explicit Lifecycle(Engine& engine) : _engine(engine) {}
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Adds a component to an object; on an active object it wakes and enables at once, unless wakes
    // are held back. The traits are the class's table, which lives as long as the program.
    void Attach(GameObject* object, std::unique_ptr<Component> component, const detail::ComponentTraits& traits);
    void SetEnabled(Component* component, bool enabled);

    void Wake(Component* component);
    void Enable(Component* component);
    void Disable(Component* component);
    // Takes the component off the per-frame lists.
    void Delist(Component* component);

    // Wakes held back while scenes and templates are built; the outermost end wakes them in order.
    void BeginDeferredWake() { ++_deferWake; }
    void EndDeferredWake();
    bool WakesHeld() const { return _deferWake > 0; }
    void HoldWake(Ref<Component> component) { _deferredWakes.push_back(std::move(component)); }

    // Every woken component of the active objects of the loaded scenes, in hierarchy order (the
    // application's notices).
    void ForEachWokenActive(const std::function<void(Component*)>& call);

    // The frame systems.
    void StepStart();
    void StepFixedUpdate();
    void StepUpdate();
    void StepLateUpdate();

private:
    void QueueStart(Component* component);
    void Enlist(Component* component);

    Engine& _engine;
    detail::BehaviourList _updateList{&Component::_updateSlot};
    detail::BehaviourList _lateList{&Component::_lateSlot};
    detail::BehaviourList _fixedList{&Component::_fixedSlot};
    std::vector<Ref<Component>> _pendingStart;
    int _deferWake = 0;
    std::vector<Ref<Component>> _deferredWakes;
};

} // namespace engine
