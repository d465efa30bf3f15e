#pragma once
// Where a web request puts the body it receives. The request hands the body over block by block, in
// order, then says the content is complete. The buffer and file handlers take their blocks on the
// request's worker thread (nobody else touches them until the request is done); handlers written by code
// (DownloadHandlerScript) take theirs on the main thread, in the frame loop's web-request pass.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    // The content has been received completely (or the request ended).
    bool isDone() const;
    // Why the handler refused data, empty otherwise.
    std::string error() const;
    // The body as bytes / as text; empty for handlers that keep nothing in memory.
    virtual std::string data() const { return {}; }
    std::string text() const { return data(); }

    // --- request side ---------------------------------------------------------------------------------
    // Whether the blocks are handed over on the worker thread (engine handlers) or on the main thread.
    virtual bool ReceivesOnWorker() const { return false; }
    // The largest block the handler takes at once; 0: any size.
    virtual std::size_t MaxBlockSize() const { return 0; }
    // One block; false refuses it and ends the request with a data-processing error.
    bool Deliver(std::string_view block);
    void DeliverContentLength(std::uint64_t length) { ReceiveContentLengthHeader(length); }
    // The end of the content (also after a failure); the handler is done afterwards.
    void Finish();

protected:
    DownloadHandler() = default;
    virtual bool ReceiveData(std::string_view block) = 0;
    virtual void ReceiveContentLengthHeader([[maybe_unused]] std::uint64_t contentLength) {}
    virtual void CompleteContent() {}
    // Records why data was refused; the request reports it as its error text.
    void SetError(std::string error);

private:
    mutable std::mutex _mutex;
    bool _done = false;
    std::string _error;
};

} // namespace engine
