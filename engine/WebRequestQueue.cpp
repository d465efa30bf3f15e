/*
 * Runs web requests through libcurl on one worker thread and brings their results back to the main
 * thread. Start queues a transfer and wakes the worker, whose loop sets it up and drives it. The
 * curl callbacks hand body blocks to a worker-side handler at once, or queue them in the transfer
 * stamped with a frame epoch. Finish publishes the outcome under the transfer's mutex; Step then
 * drains the queued blocks, applies the outcome and completes the operation on the main thread.
 * The destructor aborts what still runs, without completing it.
 */
#include "engine/WebRequestQueue.h"

#include "engine/Console.h"
#include "engine/DownloadHandlerFile.h"
#include "engine/WebRequest.h"
#include "runtime/Threading.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>

namespace engine {

using detail::WebTransfer;

namespace {

void GlobalInit() {
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) throw rt::InvalidOperationException("libcurl could not be initialised.");
}

// The worker's per-transfer state.
struct Easy {
    std::shared_ptr<WebTransfer> transfer;
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    bool refused = false; // the handler refused a block on the worker
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Body callback, run on the worker. Returning fewer bytes than were offered makes libcurl end the
// transfer with a write error, so 0 serves both an abort and a refusal; Finish tells the two apart
// by the refused flag.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* easy = static_cast<Easy*>(user);
    auto& t = *easy->transfer;
    size_t total = size * count;
    if (t.abort.load()) return 0;
    if (t.handler) {
        if (t.handlerOnWorker) {
            bool accepted = false;
            // An exception must not unwind through libcurl's C frames, so a throw counts as a
            // refusal.
            try {
                accepted = t.handler->Deliver(std::string_view(data, total));
            } catch (...) {
                accepted = false;
            }
            if (!accepted) {
                easy->refused = true;
                return 0;
            }
        } else {
            // The data is valid only during this callback, so the block is copied. Its epoch lets
            // Step hold it back until a later frame.
            std::lock_guard lock(t.mutex);
            t.blocks.emplace_back(rt::MainQueue().Epoch(), std::string(data, total));
        }
    }
    t.received += total;
    return total;
}

// Called for one header line at a time. Names are stored in lower case so that repeats meet in one
// entry: X-A: 1 followed by x-a: 2 gives x-a with the value "1, 2".
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* easy = static_cast<Easy*>(user);
    auto& t = *easy->transfer;
    size_t total = size * count;
    std::string line = rt::Trim(std::string_view(data, total));
    std::lock_guard lock(t.mutex);
    if (rt::StartsWith(line, "HTTP/")) {
        // A new response (after a redirect or an interim answer) replaces the headers of the last one.
        t.statusLine = line;
        t.responseHeaders.clear();
        // Otherwise the length of a redirect's own body could be taken for that of the final
        // answer.
        t.contentLength = 0;
        return total;
    }
    auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return total;
    std::string name = rt::ToLowerInvariant(rt::Trim(std::string_view(line).substr(0, colon)));
    std::string value = rt::Trim(std::string_view(line).substr(colon + 1));
    if (name == "content-length") {
        // stoull throws on text that is not a number or does not fit; the length then keeps the
        // value it had.
        try {
            t.contentLength = std::stoull(value);
            t.lengthEpoch = rt::MainQueue().Epoch();
        } catch (...) {
        }
    }
    auto [it, added] = t.responseHeaders.emplace(name, value);
    if (!added) it->second += ", " + value;
    return total;
}

// libcurl also calls this while no data moves, so an abort is noticed on a stalled connection too.
// A non-zero result ends the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Easy*>(user)->transfer->abort.load() ? 1 : 0;
}

// Codes without a fixed text use the detail libcurl wrote for this transfer and, if that is empty,
// its general text for the code.
std::string ConnectionText(CURLcode code, const char* detail) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "Request timeout";
    case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "Cannot resolve destination host";
    case CURLE_UNSUPPORTED_PROTOCOL: return "Unsupported protocol";
    case CURLE_URL_MALFORMAT: return "Malformed URL";
    case CURLE_TOO_MANY_REDIRECTS: return "Redirect limit exceeded";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: return "Unable to complete SSL connection";
    case CURLE_FILE_COULDNT_READ_FILE: return "Cannot read the file";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR: return "Failed to receive data";
    case CURLE_SEND_ERROR: return "Failed to send data";
    default: return detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
    }
}

// Adds the request's own trusted certificates to the store the system's were loaded into.
CURLcode AddTrustedCertificates(CURL*, void* sslContext, void* data) {
    const auto& pem = *static_cast<const std::string*>(data);
    auto* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio || !store) {
        BIO_free(bio);
        return CURLE_SSL_CERTPROBLEM;
    }
    int added = 0;
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        // The store takes its own reference, so ours is released below whether or not the add
        // succeeded.
        if (X509_STORE_add_cert(store, certificate) == 1) ++added;
        X509_free(certificate);
    }
    ERR_clear_error(); // the end of the text reads as an error
    BIO_free(bio);
    // Text that yields no certificate fails the connection instead of quietly falling back to the
    // system's store.
    return added > 0 ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

// Translates the transfer into libcurl options. Several of them store pointers into easy, so it
// must keep its address until the handle is cleaned up.
bool Setup(Easy& easy) {
    auto& t = *easy.transfer;
    CURL* h = easy.handle;
    curl_easy_setopt(h, CURLOPT_PRIVATE, &easy);
    curl_easy_setopt(h, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, easy.errorBuffer);
    // Nothing but the web and local files; redirects may not lead to local files.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With a limit of 0 the redirect answer itself becomes the result; with a limit of 2 a third
    // redirect fails as too many.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, t.redirectLimit > 0 ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(t.redirectLimit));
    if (!t.trustedCertificates.empty()) {
        curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &AddTrustedCertificates);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &t.trustedCertificates);
    }
    // A timeout of 3 becomes 3000 ms for the whole transfer, body included; 0 sets no limit here.
    if (t.timeoutSeconds > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeoutSeconds) * 1000L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &easy);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &easy);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &easy);

    std::string method = rt::ToUpperInvariant(t.method);
    // A GET with a body takes the last branch instead and goes out as a custom method with post
    // data. The comparison ignores case, but a custom method is sent as written.
    if (method == "GET" && t.body.empty()) {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
        // POST needs no custom name because setting the post fields selects it. A DELETE without a
        // body gets just the name; an empty PUT still sends a body of length 0.
        if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, t.method.c_str());
        if (!t.body.empty() || method == "POST" || method == "PUT") {
            // The size must be set before the copy: libcurl then copies that many bytes, where it
            // would otherwise stop at the first zero byte.
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, t.body.c_str());
        }
    }

    bool hasContentType = false;
    for (const auto& [name, value] : t.headers) {
        if (rt::EqualsIgnoreCase(name, "Content-Type")) hasContentType = true;
        easy.headers = curl_slist_append(easy.headers, (name + ": " + value).c_str());
    }
    if (!hasContentType && !t.contentType.empty())
        easy.headers = curl_slist_append(easy.headers, ("Content-Type: " + t.contentType).c_str());
    // Bodies go at once, without waiting for an interim answer.
    easy.headers = curl_slist_append(easy.headers, "Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, easy.headers);
    return true;
}

// Records the outcome, lets the worker-side handler finish, and publishes it to the main thread.
void Finish(Easy& easy, CURLcode code) {
    auto& t = *easy.transfer;
    long status = 0;
    if (easy.handle) curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &status);
    WebTransfer::Failure failure = WebTransfer::Failure::None;
    std::string error;
    // The order matters: a refusal and an abort also leave an error code behind, and would read as
    // connection failures if the code were checked first.
    if (easy.refused) {
        failure = WebTransfer::Failure::DataProcessing;
        error = t.handler ? t.handler->error() : std::string();
        if (error.empty()) error = "Failed to process the downloaded data";
    } else if (t.abort.load()) {
        failure = WebTransfer::Failure::Aborted;
        error = "Request aborted";
    } else if (code != CURLE_OK) {
        failure = WebTransfer::Failure::Connection;
        error = ConnectionText(code, easy.errorBuffer);
    }
    if (t.handler && t.handlerOnWorker) {
        if (failure != WebTransfer::Failure::None)
            if (auto* file = dynamic_cast<DownloadHandlerFile*>(t.handler.get())) file->Abandon();
        try {
            t.handler->Finish();
        } catch (...) {
        }
        if (failure == WebTransfer::Failure::None && !t.handler->error().empty()) {
            failure = WebTransfer::Failure::DataProcessing;
            error = t.handler->error();
        }
    }
    {
        // One lock covers the outcome and the flag, so Step sees all of it or none. Blocks are
        // queued earlier by this same thread, so none can follow finished.
        std::lock_guard lock(t.mutex);
        t.failure = failure;
        t.error = std::move(error);
        t.responseCode = status;
        t.finished = true;
        t.finishedEpoch = rt::MainQueue().Epoch();
    }
    t.inFlight.End();
}

} // namespace

WebRequestQueue::WebRequestQueue() {
    GlobalInit();
    _multi = curl_multi_init();
    if (!_multi) throw rt::InvalidOperationException("libcurl could not make a transfer set.");
    _worker = std::thread([this] { Work(); });
}

// The set is cleaned up after the join, since until then the worker uses it to retire its
// transfers. Operations left in _inFlight are dropped without a call to Complete.
WebRequestQueue::~WebRequestQueue() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    Wake();
    if (_worker.joinable()) _worker.join();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

// Unlike the rest of the multi interface, curl_multi_wakeup may be called from other threads. If
// the worker is not polling, its next poll returns at once, so the wake is not lost.
void WebRequestQueue::Wake() { curl_multi_wakeup(static_cast<CURLM*>(_multi)); }

void WebRequestQueue::Start(std::shared_ptr<WebRequestAsyncOperation> operation) {
    auto transfer = operation->webRequest()->transfer();
    // The ticket is stored before the handover, because the worker may finish the transfer, and
    // end the ticket, as soon as the lock is released.
    transfer->inFlight = rt::InFlightWork::Begin();
    _inFlight.push_back(std::move(operation));
    {
        std::lock_guard lock(_mutex);
        _incoming.push_back(std::move(transfer));
    }
    Wake();
}

void WebRequestQueue::Work() {
    auto* multi = static_cast<CURLM*>(_multi);
    // Held by pointer because libcurl keeps the address of an Easy while the vector grows and
    // shrinks.
    std::vector<std::unique_ptr<Easy>> active;
    // Takes a transfer out in the order libcurl needs: off the set, outcome read from the handle,
    // handle freed, then its header list. The erase destroys the Easy, so callers must not touch
    // it afterwards.
    auto retire = [&](Easy* easy, CURLcode code) {
        curl_multi_remove_handle(multi, easy->handle);
        Finish(*easy, code);
        curl_easy_cleanup(easy->handle);
        curl_slist_free_all(easy->headers);
        std::erase_if(active, [easy](const std::unique_ptr<Easy>& e) { return e.get() == easy; });
    };
    for (;;) {
        std::deque<std::shared_ptr<WebTransfer>> incoming;
        bool stopping;
        {
            // Flag and queue are read under one lock, so transfers queued before the stop are
            // taken in this same pass and aborted below.
            std::lock_guard lock(_mutex);
            stopping = _stopping;
            incoming.swap(_incoming);
        }
        for (auto& transfer : incoming) {
            auto easy = std::make_unique<Easy>();
            easy->transfer = std::move(transfer);
            easy->handle = curl_easy_init();
            // Without a handle the transfer still has to finish, or its operation would stay in
            // flight for good.
            if (!easy->handle) {
                Finish(*easy, CURLE_FAILED_INIT);
                continue;
            }
            Setup(*easy);
            curl_multi_add_handle(multi, easy->handle);
            active.push_back(std::move(easy));
        }
        if (stopping) {
            for (auto& easy : active) easy->transfer->abort = true;
            while (!active.empty()) retire(active.back().get(), CURLE_ABORTED_BY_CALLBACK);
            return;
        }
        // Aborted transfers end now rather than at their next block.
        std::vector<Easy*> aborted;
        // Collected first, because retire erases from active and would upset this loop.
        for (auto& easy : active)
            if (easy->transfer->abort.load()) aborted.push_back(easy.get());
        for (Easy* easy : aborted) retire(easy, CURLE_ABORTED_BY_CALLBACK);

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Easy* easy = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &easy);
            // Copied now, because removing the handle in retire invalidates the message.
            CURLcode code = message->data.result;
            if (easy) retire(easy, code);
        }
        // Sleeps until a socket is ready, Wake is called or 200 ms pass.
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
}

void WebRequestQueue::Step() {
    if (_inFlight.empty()) return;
    auto snapshot = _inFlight; // a completion handler may send further requests
    std::vector<WebRequestAsyncOperation*> completed;
    for (auto& operation : snapshot) {
        const auto& request = operation->webRequest();
        auto& t = *request->transfer();
        // On the fixed step what the network brought shows in the frame after it came (blocks, the
        // length, the end): how fast it was within a frame never decides what the frame sees.
        const bool inStep = rt::MainQueue().HoldsArrivals();
        const auto epoch = rt::MainQueue().Epoch();
        // In step mode at epoch 7, something stamped 6 shows now and something stamped 7 waits for
        // a later epoch; otherwise arrivals show at once.
        auto shows = [inStep, epoch](std::uint64_t cameIn) { return !inStep || cameIn < epoch; };
        bool finished;
        bool lengthShows;
        {
            std::lock_guard lock(t.mutex);
            finished = t.finished && shows(t.finishedEpoch); // every block was queued before this was set
            lengthShows = shows(t.lengthEpoch);
        }
        if (t.handler && !t.handlerOnWorker) {
            if (!t.lengthDelivered && t.contentLength.load() > 0 && lengthShows) {
                t.lengthDelivered = true;
                try {
                    t.handler->DeliverContentLength(t.contentLength.load());
                } catch (...) {
                    Console::LogException(std::current_exception(), nullptr, "download handler");
                }
            }
            for (;;) {
                std::string block;
                {
                    std::lock_guard lock(t.mutex);
                    // Stopping at the first held block keeps the arrival order. The lock is
                    // dropped before Deliver, so a slow handler does not block the worker.
                    if (t.blocks.empty() || !shows(t.blocks.front().first)) break;
                    block = std::move(t.blocks.front().second);
                    t.blocks.pop_front();
                }
                if (t.refusedOnMain) continue;
                // A handler with a buffer takes the block in pieces of at most its size.
                const size_t piece = t.handler->MaxBlockSize() ? t.handler->MaxBlockSize() : block.size();
                bool accepted = true;
                for (size_t at = 0; accepted && at < block.size(); at += piece) {
                    accepted = false;
                    try {
                        accepted = t.handler->Deliver(std::string_view(block).substr(at, piece));
                    } catch (...) {
                        Console::LogException(std::current_exception(), nullptr, "download handler");
                    }
                }
                if (!accepted) {
                    t.refusedOnMain = true;
                    // Stops the worker from fetching more. It may then record an abort, but
                    // refusedOnMain takes precedence when the result is chosen.
                    t.abort = true;
                    Wake();
                }
            }
        }
        if (!finished) continue;

        WebTransfer::Failure failure;
        std::string error, statusLine;
        long code;
        std::map<std::string, std::string> headers;
        {
            std::lock_guard lock(t.mutex);
            failure = t.failure;
            error = t.error;
            code = t.responseCode;
            statusLine = t.statusLine;
            headers = t.responseHeaders;
        }
        if (t.handler && !t.handlerOnWorker) {
            try {
                t.handler->Finish();
            } catch (...) {
                Console::LogException(std::current_exception(), nullptr, "download handler");
            }
        }
        WebRequest::Result result = WebRequest::Result::Success;
        // A status such as 404 is looked at last, so it counts only when the transfer itself went
        // through. Without a status line the text becomes "HTTP/1.1 404".
        if (t.refusedOnMain) {
            result = WebRequest::Result::DataProcessingError;
            error = t.handler->error().empty() ? "Failed to process the downloaded data" : t.handler->error();
        } else if (failure == WebTransfer::Failure::DataProcessing) {
            result = WebRequest::Result::DataProcessingError;
        } else if (failure != WebTransfer::Failure::None) {
            result = WebRequest::Result::ConnectionError;
        } else if (code >= 400) {
            result = WebRequest::Result::ProtocolError;
            error = statusLine.empty() ? "HTTP/1.1 " + std::to_string(code) : statusLine;
        }
        request->ApplyOutcome(result, std::move(error), code, std::move(headers));
        completed.push_back(operation.get());
    }
    if (completed.empty()) return;
    std::vector<std::shared_ptr<WebRequestAsyncOperation>> done;
    // Operations leave _inFlight before Complete runs, so a completion handler can send new
    // requests without disturbing this pass. Requests sent during the loop above are not in
    // completed and stay.
    std::erase_if(_inFlight, [&](std::shared_ptr<WebRequestAsyncOperation>& op) {
        if (std::find(completed.begin(), completed.end(), op.get()) == completed.end()) return false;
        done.push_back(op);
        return true;
    });
    for (auto& operation : done) operation->Complete();
}

} // namespace engine
