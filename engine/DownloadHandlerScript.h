#pragma once
// The base of handlers written by code that want the body as it arrives: ReceiveData gets each block in
// order on the main thread, during the frame loop's web-request pass (several blocks may arrive in one
// frame); CompleteContent follows once, after the last block. Returning false from ReceiveData ends the
// request with a data-processing error.
#include "engine/DownloadHandler.h"

namespace engine {

class DownloadHandlerScript : public DownloadHandler {
public:
    bool ReceivesOnWorker() const final { return false; }

protected:
    DownloadHandlerScript() = default;
};

} // namespace engine
