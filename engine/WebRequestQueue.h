#pragma once
// The engine's side of web requests (engine-internal): one worker thread that runs every transfer
// through libcurl, and the main-thread pass of the frame loop that hands streamed blocks to main-thread
// handlers and completes finished requests. The worker starts with the first request of a run and is
// stopped (running transfers aborted, the thread joined) when the engine shuts down.
#include "engine/DownloadHandler.h"
#include "runtime/InFlight.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class WebRequestAsyncOperation;

namespace detail {

// One request as the worker sees it. What to send is fixed at send time; the outcome is written by the
// worker under the mutex and read by the main thread once finished is set.
struct WebTransfer {
    enum class Failure { None, Aborted, Connection, DataProcessing };

    std::string url, method, body, contentType;
    // Certificates (PEM) trusted besides the system's; empty: the system's only.
    std::string trustedCertificates;
    std::vector<std::pair<std::string, std::string>> headers;
    int timeoutSeconds = 0;
    int redirectLimit = 32;
    std::shared_ptr<DownloadHandler> handler;
    bool handlerOnWorker = false;

    std::atomic<bool> abort{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> contentLength{0}; // 0: unknown

    std::mutex mutex;
    // For main-thread handlers, in arrival order, each with the main queue's frame epoch it came in.
    std::deque<std::pair<std::uint64_t, std::string>> blocks;
    std::uint64_t lengthEpoch = 0; // when the content length was known
    bool finished = false;
    Failure failure = Failure::None;
    std::string error;
    long responseCode = 0;
    std::string statusLine;
    std::map<std::string, std::string> responseHeaders;

    // Work in flight from the send until the worker has finished the transfer (worker side).
    rt::InFlightWork::Ticket inFlight;
    std::uint64_t finishedEpoch = 0; // the main queue's frame epoch when it finished

    // Main thread only.
    bool lengthDelivered = false;
    bool refusedOnMain = false;
};

} // namespace detail

class WebRequestQueue {
public:
    WebRequestQueue();
    ~WebRequestQueue();
    WebRequestQueue(const WebRequestQueue&) = delete;
    WebRequestQueue& operator=(const WebRequestQueue&) = delete;

    // Main thread: hands a sent request to the worker.
    void Start(std::shared_ptr<WebRequestAsyncOperation> operation);
    // Any thread: makes the worker look at its transfers now (after an abort).
    void Wake();
    // Main thread, once per frame: streamed blocks to their handlers, finished requests completed.
    void Step();
    size_t InFlightCount() const { return _inFlight.size(); }

private:
    void Work();

    std::vector<std::shared_ptr<WebRequestAsyncOperation>> _inFlight; // main thread
    std::mutex _mutex;
    std::deque<std::shared_ptr<detail::WebTransfer>> _incoming;
    bool _stopping = false;
    void* _multi = nullptr; // CURLM*
    std::thread _worker;
};

} // namespace engine
