/*
 * Passes body blocks to the subclass hooks and guards the done flag and error text with one mutex,
 * so both can be polled during delivery.
 */
#include "engine/DownloadHandler.h"

#include "engine/DownloadHandlerScript.h"
#include "runtime/Exceptions.h"

namespace engine {

bool DownloadHandler::isDone() const {
    std::lock_guard lock(_mutex);
    return _done;
}

std::string DownloadHandler::error() const {
    std::lock_guard lock(_mutex);
    return _error;
}

void DownloadHandler::SetError(std::string error) {
    std::lock_guard lock(_mutex);
    _error = std::move(error);
}

DownloadHandlerScript::DownloadHandlerScript(std::size_t bufferSize) : _bufferSize(bufferSize) {
    if (bufferSize == 0) throw rt::ArgumentOutOfRangeException("bufferSize", "The buffer size must be above 0.");
}

bool DownloadHandler::Deliver(std::string_view block) { return ReceiveData(block); }

void DownloadHandler::Finish() {
    {
        // The lock is dropped before CompleteContent, since that hook may call SetError, which
        // takes the same non-recursive mutex; _done turns true only once the hook has returned.
        std::lock_guard lock(_mutex);
        if (_done) return;
    }
    CompleteContent();
    std::lock_guard lock(_mutex);
    _done = true;
}

} // namespace engine
