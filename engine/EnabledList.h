#pragma once
// The components of one kind that are enabled on active objects, in the order they were enabled: the
// cameras, canvases, raycasters and event systems register themselves when enabled and leave when
// disabled. Entries are Refs, so a destroyed component never lingers.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
public:
    // Moves the component to the end (enabled last).
    void Add(T* component) {
        Remove(component);
        _items.emplace_back(component);
    }
    void Remove(T* component) {
        std::erase_if(_items, [component](const Ref<T>& r) { return !r || r.Get() == component; });
    }
    void Clear() { _items.clear(); }
    std::vector<T*> Active() const {
        std::vector<T*> result;
        for (const auto& r : _items)
            if (r && r->isActiveAndEnabled()) result.push_back(r.Get());
        return result;
    }

private:
    std::vector<Ref<T>> _items;
};

} // namespace engine
