#pragma once
// An HTTP request the engine sends on its worker thread (libcurl), with the result delivered in the frame
// loop (Update.WebRequestUpdate), never inside the send call. Addresses may be http, https or file;
// redirects are followed for http and https only.
//
//   auto request = engine::WebRequest::Get("https://example.com/a.png");
//   request->SetDownloadHandler(engine::DownloadHandlerFile::Create(path));
//   request->SetTimeout(10);
//   auto op = request->SendWebRequest();
//   op->completed += ...;          // or yield op in a routine
//   if (request->result() == engine::WebRequest::Result::Success) ...
//
// Main thread only, like every engine object; the handle may be dropped while the request runs (the
// engine keeps it until it completes).
#include "engine/AsyncOperation.h"
#include "engine/DownloadHandler.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebRequest;
namespace detail {
struct WebTransfer;
}

// The operation of a sent request; it completes when the request does.
class WebRequestAsyncOperation final : public AsyncOperation {
public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : _request(std::move(request)) {}
    const std::shared_ptr<WebRequest>& webRequest() const { return _request; }

private:
    std::shared_ptr<WebRequest> _request;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };

    static constexpr const char* kHttpVerbGET = "GET";
    static constexpr const char* kHttpVerbHEAD = "HEAD";
    static constexpr const char* kHttpVerbPOST = "POST";
    static constexpr const char* kHttpVerbPUT = "PUT";
    static constexpr const char* kHttpVerbDELETE = "DELETE";

    WebRequest() = default;
    WebRequest(std::string url, std::string method) : _url(std::move(url)), _method(std::move(method)) {}
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // A GET with a buffer handler.
    static std::shared_ptr<WebRequest> Get(std::string url);
    // A HEAD without a handler.
    static std::shared_ptr<WebRequest> Head(std::string url);
    // A POST of the body with the content type, with a buffer handler.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/x-www-form-urlencoded");
    static std::shared_ptr<WebRequest> Put(std::string url, std::string body);
    static std::shared_ptr<WebRequest> Delete(std::string url);

    // --- what to send (fixed once sent: setters then raise InvalidOperationException) ---------------
    const std::string& url() const { return _url; }
    void SetUrl(std::string url);
    const std::string& method() const { return _method; }
    void SetMethod(std::string method);
    // Replaces a header of the same name (names compare without regard to case).
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetRequestHeader(const std::string& name) const;
    // The body and its content type; an empty content type sends none.
    void SetUploadData(std::string body, std::string contentType = {});
    const std::string& uploadData() const { return _body; }
    // Whole seconds; 0 waits as long as the connection lives.
    int timeout() const { return _timeout; }
    void SetTimeout(int seconds);
    int redirectLimit() const { return _redirectLimit; }
    void SetRedirectLimit(int limit);
    const std::shared_ptr<DownloadHandler>& downloadHandler() const { return _downloadHandler; }
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);
    // Whether the handler is disposed with the request (kept for parity; handlers are shared).
    bool disposeDownloadHandlerOnDispose = true;

    // Certificates (PEM) that https requests trust besides the system's, for the program's own host on
    // loopback; peer and host verification stay on. Process-wide; any thread; empty: none.
    static void SetTrustedCertificates(std::string pem);
    static std::string TrustedCertificates();

    // --- sending -------------------------------------------------------------------------------------
    // Starts the request once; a second call raises InvalidOperationException. Completion comes in a
    // later pass of the frame loop, also for requests that fail at once.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Ends a running request: it completes (in the frame loop) as a connection error "Request aborted".
    void Abort();
    // Aborts a running request; an unsent one lets its handler go (when disposeDownloadHandlerOnDispose).
    void Dispose();

    // --- outcome (valid once done) -------------------------------------------------------------------
    bool isDone() const { return _done; }
    bool isSent() const { return _sent; }
    Result result() const { return _result; }
    // Empty on success.
    const std::string& error() const { return _error; }
    // The HTTP status code; 0 before a response (and for file addresses).
    long responseCode() const { return _responseCode; }
    std::optional<std::string> GetResponseHeader(const std::string& name) const;
    const std::map<std::string, std::string>& GetResponseHeaders() const { return _responseHeaders; }
    std::uint64_t downloadedBytes() const;
    // 0..1 while the length is known, else 0 until done (then 1).
    float downloadProgress() const;

    // Engine side: the transfer's outcome, applied in the frame loop.
    void ApplyOutcome(Result result, std::string error, long responseCode, std::map<std::string, std::string> headers);
    const std::shared_ptr<detail::WebTransfer>& transfer() const { return _transfer; }

private:
    void ThrowIfSent(const char* what) const;

    std::string _url;
    std::string _method = kHttpVerbGET;
    std::vector<std::pair<std::string, std::string>> _headers;
    std::string _body;
    std::string _contentType;
    int _timeout = 0;
    int _redirectLimit = 32;
    std::shared_ptr<DownloadHandler> _downloadHandler;

    bool _sent = false;
    bool _done = false;
    bool _disposed = false;
    Result _result = Result::InProgress;
    std::string _error;
    long _responseCode = 0;
    std::map<std::string, std::string> _responseHeaders; // lower-case names
    std::shared_ptr<detail::WebTransfer> _transfer;
};

const char* ToString(WebRequest::Result result);

} // namespace engine
