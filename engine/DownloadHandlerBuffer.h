#pragma once
// Keeps the whole body in memory. Read data() / text() once the request is done.
#include "engine/DownloadHandler.h"

#include <memory>

namespace engine {

class DownloadHandlerBuffer final : public DownloadHandler {
public:
    DownloadHandlerBuffer() = default;
    static std::shared_ptr<DownloadHandlerBuffer> Create() { return std::make_shared<DownloadHandlerBuffer>(); }

    std::string data() const override;
    bool ReceivesOnWorker() const override { return true; }

protected:
    bool ReceiveData(std::string_view block) override;

private:
    mutable std::mutex _mutex;
    std::string _data;
};

} // namespace engine
