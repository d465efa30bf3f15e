/*
 * Loads pages by web request and turns the outcome into callbacks. LoadURL, GoBack and a permitted
 * PageNavigates stop the running load and, for a web address, begin another through Fetch; when
 * the request completes, Finished reports the result or calls Fetch again for the next redirect.
 * _current names the one load that counts, and the completion of another request is dropped.
 * Callbacks that arise inside a caller's own call are put off through Later, while Finished calls
 * them directly.
 */
#include "platform/webview/DeviceWebView.h"

#include "platform/webview/PageAddress.h"
#include "runtime/Text.h"
#include "runtime/Threading.h"

namespace platform::webview {

namespace {
bool IsWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }
} // namespace

DeviceWebView::~DeviceWebView() {
    if (_current) _current->Abort();
}

void DeviceWebView::Init(WebViewCallbacks callbacks, const WebViewOptions& options) {
    _callbacks = std::move(callbacks);
    _options = options;
}

void DeviceWebView::SetMargins(int left, int top, int right, int bottom, bool relative) {
    _margins = {left, top, right, bottom, relative};
}

void DeviceWebView::AddPermittedDomain(const std::string& host) {
    // Stored in lower case because IsPermitted looks up the host in that form; an empty host is
    // left out.
    if (!host.empty()) _permitted.insert(rt::ToLowerInvariant(host));
}

void DeviceWebView::AddCustomHeader(const std::string& name, const std::string& value) {
    _headers.emplace_back(name, value);
}

bool DeviceWebView::IsPermitted(const std::string& url) const {
    auto host = PageAddress::HostOf(url);
    // HostOf gives an empty host for an address such as "about:blank", and that is never
    // permitted.
    return !host.empty() && _permitted.contains(host);
}

// The member pointer picks the callback, which is looked up only when the queued call runs. The
// queue holds the view weakly, so a view destroyed in between gets no call. The view must be owned
// by a shared_ptr: without one the weak pointer is empty and nothing would be reported.
void DeviceWebView::Later(std::function<void(const std::string&)> WebViewCallbacks::*which, std::string text) {
    std::weak_ptr<DeviceWebView> weak = weak_from_this();
    rt::MainQueue().Post([weak, which, text = std::move(text)] {
        auto self = weak.lock();
        if (self && self->_callbacks.*which) (self->_callbacks.*which)(text);
    });
}

void DeviceWebView::LoadURL(const std::string& url) {
    // The running load ends even when the new address turns out to be hooked and is not fetched.
    Stop();
    if (url == kBlankPage) {
        ShowBlankPage(true);
        return;
    }
    auto scheme = PageAddress::SchemeOf(url);
    if (!IsWebScheme(scheme)) {
        Later(&WebViewCallbacks::hooked, url);
        return;
    }
    Fetch(url, scheme == "https" && IsPermitted(url), 0, true);
}

void DeviceWebView::GoBack() {
    if (!CanGoBack()) return;
    Stop();
    // The last entry is the page shown now. The one before it is already in the list, so it is
    // loaded with joinsHistory false and not added twice.
    _history.pop_back();
    auto previous = _history.back();
    if (previous == kBlankPage) {
        ShowBlankPage(false);
        return;
    }
    Fetch(previous, PageAddress::SchemeOf(previous) == "https" && IsPermitted(previous), 0, false);
}

void DeviceWebView::ShowBlankPage(bool joinsHistory) {
    if (joinsHistory) _history.push_back(kBlankPage);
    Later(&WebViewCallbacks::started, kBlankPage);
    Later(&WebViewCallbacks::loaded, kBlankPage);
}

void DeviceWebView::Stop() {
    if (!_current) return;
    // _current is emptied before Abort, so a completion raised from within Abort no longer matches
    // in Finished and stays silent.
    auto request = std::move(_current);
    _current.reset();
    request->Abort();
}

void DeviceWebView::AddJavascriptInterface(std::shared_ptr<IJavascriptProxy> proxy) {
    _bridge = std::make_unique<JavascriptBridge>(std::move(proxy));
}

void DeviceWebView::PagePostsMessage(const std::string& message) {
    if (_bridge)
        _bridge->Post(message);
    else
        Later(&WebViewCallbacks::message, message);
}

void DeviceWebView::PageNavigates(const std::string& url) {
    if (IsWebScheme(PageAddress::SchemeOf(url)) && IsPermitted(url)) {
        Stop();
        Fetch(url, false, 0, true);
        return;
    }
    Later(&WebViewCallbacks::hooked, url);
}

void DeviceWebView::Fetch(std::string url, bool withHeaders, int hops, bool joinsHistory) {
    auto request = engine::WebRequest::Get(url);
    // With no redirects followed by the request itself, a 3xx answer comes back to Finished, which
    // can check the target first.
    request->SetRedirectLimit(0);
    if (withHeaders)
        for (const auto& [name, value] : _headers) request->SetRequestHeader(name, value);
    // Set before sending, so a completion that came at once would still be recognised as the
    // current load.
    _current = request;
    // Only the first hop reports a start: a page reached over two redirects gives one "started",
    // with the address first asked for.
    if (hops == 0) Later(&WebViewCallbacks::started, url);
    auto operation = request->SendWebRequest();
    std::weak_ptr<DeviceWebView> weak = weak_from_this();
    operation->completed += engine::AsyncOperation::Handler([weak, request, hops, joinsHistory](engine::AsyncOperation&) {
        if (auto self = weak.lock()) self->Finished(request, hops, joinsHistory);
    });
}

void DeviceWebView::Finished(const std::shared_ptr<engine::WebRequest>& request, int hops, bool joinsHistory) {
    // A stopped or replaced load reports nothing.
    if (_current != request) return;
    // Cleared before any callback runs, since a callback may call LoadURL and set a new current
    // load.
    _current.reset();
    const auto& url = request->url();
    long code = request->responseCode();
    if (request->result() == engine::WebRequest::Result::ConnectionError ||
        request->result() == engine::WebRequest::Result::DataProcessingError) {
        if (_callbacks.error) _callbacks.error(request->error());
        return;
    }
    if (code >= 300 && code < 400) {
        auto location = request->GetResponseHeader("location");
        if (!location || location->empty()) {
            if (_callbacks.httpError) _callbacks.httpError("HTTP " + std::to_string(code) + " without a location");
            return;
        }
        // hops counts the redirects already followed: at 9 the tenth is still followed, at 10 the
        // next would be the eleventh and the load ends.
        if (hops + 1 > kMaxRedirects) {
            if (_callbacks.error) _callbacks.error("Redirect limit exceeded");
            return;
        }
        // Resolved against the address that answered, which on later hops is not the one the
        // caller gave.
        auto target = PageAddress::Resolve(url, *location);
        if (!IsWebScheme(PageAddress::SchemeOf(target))) {
            if (_callbacks.hooked) _callbacks.hooked(target);
            return;
        }
        // The headers were for the address the caller named, not for wherever it sends the view.
        Fetch(std::move(target), false, hops + 1, joinsHistory);
        return;
    }
    if (code >= 400) {
        if (_callbacks.httpError) _callbacks.httpError(request->error());
        return;
    }
    // Added before the callbacks, so a loaded handler already sees the page in the history and the
    // right answer from CanGoBack.
    if (joinsHistory) _history.push_back(url);
    if (auto cookies = request->GetResponseHeader("set-cookie"); cookies && _callbacks.cookies) _callbacks.cookies(*cookies);
    if (_callbacks.loaded) _callbacks.loaded(url);
}

} // namespace platform::webview
