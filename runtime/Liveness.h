#pragma once
// Whether the target of a delegate still lives. The runtime knows nothing of the objects above it; a
// layer that owns objects (the engine) gives each a slot that reads dead once the object is gone, and an
// event skips (and drops) a handler whose target is dead instead of calling into freed memory.
#include <memory>

namespace rt {

class LivenessSlot {
public:
    virtual ~LivenessSlot() = default;
    // Read on the thread that owns the object.
    virtual bool IsAlive() const noexcept = 0;
};

// An object that can hand out its liveness slot. A delegate bound to one (a member function, or a keyed
// lambda with it as the target) keeps the slot.
class HasLiveness {
public:
    virtual std::shared_ptr<const LivenessSlot> Liveness() const = 0;

protected:
    ~HasLiveness() = default;
};

} // namespace rt
