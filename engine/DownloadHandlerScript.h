#pragma once
// The base of handlers written by code that want the body as it arrives: ReceiveData gets each block in
// order on the main thread, during the frame loop's web-request pass (several blocks may arrive in one
// frame); CompleteContent follows once, after the last block. Returning false from ReceiveData ends the
// request with a data-processing error. A handler made with a preallocated buffer gets its blocks in
// pieces of at most that buffer's size.
#include "engine/DownloadHandler.h"

#include <cstddef>

namespace engine {

class DownloadHandlerScript : public DownloadHandler {
public:
    bool ReceivesOnWorker() const final { return false; }
    // The largest block ReceiveData is handed; 0: blocks as they arrive.
    std::size_t MaxBlockSize() const override { return _bufferSize; }

protected:
    DownloadHandlerScript() = default;
    // Blocks of at most bufferSize bytes (0 is refused with ArgumentOutOfRangeException).
    explicit DownloadHandlerScript(std::size_t bufferSize);

private:
    std::size_t _bufferSize = 0;
};

} // namespace engine
