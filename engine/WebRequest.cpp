/*
 * Collects what an HTTP request should send, hands it over for transfer and holds the outcome.
 * Until SendWebRequest the setters may change the request; after that they raise, because the
 * values have been copied into a transfer record shared with the sending side. While the transfer
 * runs, progress is read from that record and Abort only raises a flag in it. The request counts
 * as done when ApplyOutcome stores the result.
 */
#include "engine/WebRequest.h"

#include <mutex>

#include "engine/DownloadHandlerBuffer.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/WebRequestQueue.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

namespace engine {

const char* ToString(WebRequest::Result result) {
    switch (result) {
    case WebRequest::Result::InProgress: return "InProgress";
    case WebRequest::Result::Success: return "Success";
    case WebRequest::Result::ConnectionError: return "ConnectionError";
    case WebRequest::Result::ProtocolError: return "ProtocolError";
    case WebRequest::Result::DataProcessingError: return "DataProcessingError";
    }
    // Reached only by a value outside the enumeration, since each named result returns above.
    return "InProgress";
}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    auto request = std::make_shared<WebRequest>(std::move(url), kHttpVerbGET);
    request->SetDownloadHandler(DownloadHandlerBuffer::Create());
    return request;
}

// No handler is set, as a response to HEAD carries no body.
std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return std::make_shared<WebRequest>(std::move(url), kHttpVerbHEAD);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = std::make_shared<WebRequest>(std::move(url), kHttpVerbPOST);
    request->SetUploadData(std::move(body), std::move(contentType));
    request->SetDownloadHandler(DownloadHandlerBuffer::Create());
    return request;
}

// The content type is fixed to raw bytes here; SetUploadData can replace it before sending.
std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string body) {
    auto request = std::make_shared<WebRequest>(std::move(url), kHttpVerbPUT);
    request->SetUploadData(std::move(body), "application/octet-stream");
    request->SetDownloadHandler(DownloadHandlerBuffer::Create());
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Delete(std::string url) {
    return std::make_shared<WebRequest>(std::move(url), kHttpVerbDELETE);
}

void WebRequest::ThrowIfSent(const char* what) const {
    // The argument starts the sentence of the message, as in "The URL cannot be changed once the
    // request has been sent."
    if (_sent) throw rt::InvalidOperationException(std::string(what) + " cannot be changed once the request has been sent.");
}

void WebRequest::SetUrl(std::string url) {
    ThrowIfSent("The URL");
    _url = std::move(url);
}

void WebRequest::SetMethod(std::string method) {
    ThrowIfSent("The method");
    if (method.empty()) throw rt::ArgumentException("The method may not be empty.", "method");
    _method = std::move(method);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    ThrowIfSent("A header");
    if (name.empty()) throw rt::ArgumentException("The header name may not be empty.", "name");
    // Header lines are built from these: line breaks would smuggle in further headers.
    auto hasBreak = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    // A colon ends the name in a header line, so one inside the name would shift the rest into the
    // value. In a value a colon is allowed.
    if (hasBreak(name) || name.find(':') != std::string::npos)
        throw rt::ArgumentException("The header name contains a forbidden character.", "name");
    if (hasBreak(value)) throw rt::ArgumentException("The header value contains a line break.", "value");
    for (auto& [n, v] : _headers) {
        // A match replaces only the value and keeps the place and first spelling: setting "Accept"
        // and then "accept" leaves one header, named "Accept".
        if (rt::EqualsIgnoreCase(n, name)) {
            v = value;
            return;
        }
    }
    _headers.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const {
    for (const auto& [n, v] : _headers)
        if (rt::EqualsIgnoreCase(n, name)) return v;
    return std::nullopt;
}

void WebRequest::SetUploadData(std::string body, std::string contentType) {
    ThrowIfSent("The body");
    _body = std::move(body);
    _contentType = std::move(contentType);
}

void WebRequest::SetTimeout(int seconds) {
    ThrowIfSent("The timeout");
    // A negative value becomes 0, which means no limit on the time.
    _timeout = seconds < 0 ? 0 : seconds;
}

void WebRequest::SetRedirectLimit(int limit) {
    ThrowIfSent("The redirect limit");
    _redirectLimit = limit < 0 ? 0 : limit;
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
    ThrowIfSent("The download handler");
    _downloadHandler = std::move(handler);
}

namespace {
// Guards the text below, which any thread may set or read.
std::mutex g_trustedMutex;
std::string g_trusted; // under g_trustedMutex
} // namespace

void WebRequest::SetTrustedCertificates(std::string pem) {
    // Affects requests sent from now on; a transfer already started keeps the copy it took.
    std::lock_guard lock(g_trustedMutex);
    g_trusted = std::move(pem);
}

std::string WebRequest::TrustedCertificates() {
    std::lock_guard lock(g_trustedMutex);
    // Returned by value, so the copy is made while the lock is held and the caller needs no lock.
    return g_trusted;
}

// Checks that the request is neither disposed nor sent, freezes it, copies its settings into a
// transfer and queues an operation for it. Sending again raises even after the first transfer has
// completed, because _sent is not reset.
std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    detail::AssertMainThread("WebRequest::SendWebRequest");
    if (_disposed) throw rt::ObjectDisposedException("The request has been disposed.");
    if (_sent) throw rt::InvalidOperationException("The request has already been sent.");
    auto& engine = Engine::Current();
    _sent = true;
    // Strings and headers are copied, so the transfer does not depend on this object's fields. The
    // handler is shared, not copied.
    auto transfer = std::make_shared<detail::WebTransfer>();
    transfer->url = _url;
    transfer->method = _method;
    transfer->body = _body;
    transfer->contentType = _contentType;
    transfer->headers = _headers;
    transfer->timeoutSeconds = _timeout;
    transfer->redirectLimit = _redirectLimit;
    transfer->trustedCertificates = TrustedCertificates();
    transfer->handler = _downloadHandler;
    // Asked once here and stored with the transfer; without a handler it is false.
    transfer->handlerOnWorker = _downloadHandler && _downloadHandler->ReceivesOnWorker();
    _transfer = transfer;
    // The operation owns the request, which keeps it alive after the caller drops its handle.
    // shared_from_this needs a shared_ptr owner, as the factory functions provide; on a plain
    // object it throws std::bad_weak_ptr.
    auto operation = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
    operation->startFrame = engine.time(detail::Key()).frameCount;
    engine.webRequests(detail::Key()).Start(operation);
    return operation;
}

void WebRequest::Abort() {
    // Nothing to do before sending or after completion, so repeated calls do no harm.
    if (!_sent || _done || !_transfer) return;
    _transfer->abort = true;
    // Wakes the queue so that the flag is noticed. If there is no engine or no queue yet, only the
    // flag is set.
    if (auto* engine = Engine::TryCurrent(); engine && engine->HasWebRequests(detail::Key())) engine->webRequests(detail::Key()).Wake();
}

void WebRequest::Dispose() {
    if (_disposed) return;
    // The request is not done yet after this; its outcome still arrives through ApplyOutcome.
    Abort();
    _disposed = true;
    // A sent request keeps its handler, which the transfer shares.
    if (disposeDownloadHandlerOnDispose && !_sent) _downloadHandler.reset();
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
    // The keys are stored in lower case, so the name is lowered before the lookup and
    // "Content-Type" finds "content-type".
    auto it = _responseHeaders.find(rt::ToLowerInvariant(name));
    if (it == _responseHeaders.end()) return std::nullopt;
    return it->second;
}

std::uint64_t WebRequest::downloadedBytes() const { return _transfer ? _transfer->received.load() : 0; }

float WebRequest::downloadProgress() const {
    // Done means 1 for failed requests too, however many bytes arrived.
    if (_done) return 1.0f;
    if (!_transfer) return 0.0f;
    auto length = _transfer->contentLength.load();
    // A length of 0 stands for unknown and would also divide by zero.
    if (length == 0) return 0.0f;
    // 50 of 200 bytes give 0.25. The cap holds the result at 1 if more bytes arrive than the
    // length announced.
    return std::min(1.0f, static_cast<float>(static_cast<double>(_transfer->received.load()) / static_cast<double>(length)));
}

// Takes the header names as they come, so the caller must pass them in lower case for
// GetResponseHeader to find them.
void WebRequest::ApplyOutcome(Result result, std::string error, long responseCode,
                              std::map<std::string, std::string> headers) {
    _result = result;
    _error = std::move(error);
    _responseCode = responseCode;
    _responseHeaders = std::move(headers);
    _done = true;
}

} // namespace engine
