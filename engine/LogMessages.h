#pragma once
// The run's log-message event: every console line with its type, heard beside the console's sinks. It
// is raised on the main thread after the sinks and outside the console's lock, so a handler may log
// itself: at once for a line logged there, at the next drain of the main-thread queue for a line logged
// on another thread (only while the event has handlers).
#include "engine/Console.h"
#include "runtime/Event.h"

#include <string>

namespace engine {

class LogMessages {
public:
    LogMessages() = delete;

    using Event = rt::Event<const std::string&, LogType>;
    static Event& Received();
};

} // namespace engine
