/*
 * Appends blocks to one string under a mutex; data() copies whatever has arrived so far.
 */
#include "engine/DownloadHandlerBuffer.h"

namespace engine {

std::string DownloadHandlerBuffer::data() const {
    std::lock_guard lock(_mutex);
    return _data;
}

bool DownloadHandlerBuffer::ReceiveData(std::string_view block) {
    std::lock_guard lock(_mutex);
    _data.append(block);
    return true;
}

} // namespace engine
