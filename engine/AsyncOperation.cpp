/*
 * Holds completion handlers while the operation is pending, then Complete empties the list and
 * calls them in order, logging a handler's exception so the rest still run.
 */
#include "engine/AsyncOperation.h"

#include "engine/Console.h"

namespace engine {

void AsyncOperation::CompletedEvent::Add(Handler handler) {
    if (!handler) return;
    if (_owner.isDone()) {
        handler(_owner);
        return;
    }
    _event.Add(std::move(handler));
}

void AsyncOperation::Complete() {
    if (_done) return;
    // Set before the handlers run, so a nested Complete returns and a handler added meanwhile is
    // called at once.
    _done = true;
    _progress = 1.0f;
    auto keepAlive = weak_from_this().lock(); // a handler may drop the last reference
    auto handlers = completed._event.GetInvocationList();
    completed._event.Clear();
    for (auto& handler : handlers) {
        try {
            handler(*this);
        } catch (...) {
            Console::LogException(std::current_exception(), nullptr, "AsyncOperation.completed");
        }
    }
}

} // namespace engine
