#pragma once
// The standard event-arguments type: the base of argument objects handed along with an event. Callers
// pass them as shared pointers; a null pointer means "no argument object".
#include "runtime/TypeName.h"

#include <memory>

namespace rt {

class EventArgs {
public:
    EventArgs() = default;
    virtual ~EventArgs() = default;

    // An argument object that carries nothing.
    static std::shared_ptr<EventArgs> Empty() { return std::make_shared<EventArgs>(); }
};

} // namespace rt

RT_TYPE_NAME(rt::EventArgs, "System.EventArgs")
