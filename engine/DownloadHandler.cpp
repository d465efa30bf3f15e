#include "engine/DownloadHandler.h"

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

bool DownloadHandler::Deliver(std::string_view block) { return ReceiveData(block); }

void DownloadHandler::Finish() {
    {
        std::lock_guard lock(_mutex);
        if (_done) return;
    }
    CompleteContent();
    std::lock_guard lock(_mutex);
    _done = true;
}

} // namespace engine
