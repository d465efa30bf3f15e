#pragma once
// A handle to an engine object that reads as absent once the object has been destroyed.
//
// Objects are owned by the engine; code that keeps an object beyond the current call keeps a Ref. A
// Ref reads null after the object's destruction has finished (after its destroy callbacks), never
// dangling. Main thread only, like every engine object.
#include "runtime/Liveness.h"

#include <compare>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it (and every delegate bound to it); the engine clears it
// when the object is freed.
struct ObjectSlot final : rt::LivenessSlot {
    Object* object = nullptr;
    bool IsAlive() const noexcept override { return object != nullptr; }
};
} // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object);
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _slot(other.Slot()) {}

    T* Get() const { return _slot && _slot->object ? static_cast<T*>(_slot->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // No conversion to a raw pointer: a raw pointer kept past the call dangles once the object is gone,
    // so each use that needs one says Get().
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { _slot.reset(); }
    // Whether the Ref was ever given an object (destroyed or not).
    bool WasAssigned() const { return static_cast<bool>(_slot); }
    const std::shared_ptr<detail::ObjectSlot>& Slot() const { return _slot; }

    // Refs compare by the object they were given; two Refs to destroyed objects are both null and equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    std::shared_ptr<detail::ObjectSlot> _slot;
};

// The slot of the object a Ref was given (null for an empty Ref): what an owner-bound task whose first
// parameter is a Ref looks at (runtime/BoundTask.h).
template <class T>
std::shared_ptr<const rt::LivenessSlot> LivenessOf(const Ref<T>& ref) {
    return ref.Slot();
}

} // namespace engine
