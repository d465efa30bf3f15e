/*
 * Writes down what the app asks of the view and lets a test play the page's part. Calls that set
 * the view up are recorded and then passed to DeviceWebView, while loads, going back, stopping and
 * headers end in the record, so no page is fetched. The Page methods run the callbacks given to
 * Init directly, on the caller's thread, so their effects have happened when they return.
 */
#include "platform/webview/ScriptedWebView.h"

#include "platform/webview/PageAddress.h"

#include <fmt/format.h>

namespace platform::webview {

void ScriptedWebView::Init(WebViewCallbacks callbacks, const WebViewOptions& options) {
    _options = options;
    _calls.push_back("Init");
    DeviceWebView::Init(std::move(callbacks), options);
}

void ScriptedWebView::SetVisibility(bool visible) {
    _calls.push_back(fmt::format("SetVisibility({})", visible));
    DeviceWebView::SetVisibility(visible);
}

void ScriptedWebView::SetMargins(int left, int top, int right, int bottom, bool relative) {
    _calls.push_back(fmt::format("SetMargins({}, {}, {}, {}, {})", left, top, right, bottom, relative));
    DeviceWebView::SetMargins(left, top, right, bottom, relative);
}

void ScriptedWebView::AddPermittedDomain(const std::string& host) {
    _calls.push_back("AddPermittedDomain(" + host + ")");
    _domains.push_back(host);
    // The base must know the host too, because PageNavigates asks the inherited IsPermitted.
    DeviceWebView::AddPermittedDomain(host);
}

void ScriptedWebView::ClearCustomHeaders() {
    _calls.push_back("ClearCustomHeaders");
    // Only the current headers are dropped; the call record still shows which names were added
    // before.
    _headers.clear();
}

void ScriptedWebView::AddCustomHeader(const std::string& name, const std::string& value) {
    // The value is a bearer token: only its name goes into the call record.
    _calls.push_back("AddCustomHeader(" + name + ")");
    _headers.emplace_back(name, value);
}

void ScriptedWebView::LoadURL(const std::string& url) {
    _calls.push_back("LoadURL(" + url + ")");
    _loads.push_back(url);
}

void ScriptedWebView::GoBack() {
    _calls.push_back("GoBack");
    // A marker in place of an address, so the order of loads and steps back can be read from one
    // list.
    _loads.push_back("(back)");
}

void ScriptedWebView::Stop() { _calls.push_back("Stop"); }

void ScriptedWebView::AddJavascriptInterface(std::shared_ptr<IJavascriptProxy> proxy) {
    _calls.push_back("AddJavascriptInterface");
    _hasBridge = true;
    DeviceWebView::AddJavascriptInterface(std::move(proxy));
}

void ScriptedWebView::PageStarted(const std::string& url) {
    // A callback the app left unset is skipped, since calling an empty std::function throws; the
    // other Page methods do the same.
    if (callbacks().started) callbacks().started(url);
}

void ScriptedWebView::PageLoaded(const std::string& url) {
    if (callbacks().loaded) callbacks().loaded(url);
}

void ScriptedWebView::PageHttpError(const std::string& text) {
    if (callbacks().httpError) callbacks().httpError(text);
}

void ScriptedWebView::PageError(const std::string& text) {
    if (callbacks().error) callbacks().error(text);
}

void ScriptedWebView::PageSetCookies(const std::string& text) {
    if (callbacks().cookies) callbacks().cookies(text);
}

void ScriptedWebView::PageNavigates(const std::string& url) {
    auto scheme = PageAddress::SchemeOf(url);
    if ((scheme == "http" || scheme == "https") && IsPermitted(url)) {
        // Goes into the loads but not into the calls, because the page started it and not the app.
        _loads.push_back(url);
        return;
    }
    if (callbacks().hooked) callbacks().hooked(url);
}

std::shared_ptr<INativeWebView> ScriptedWebViewPlugin::CreateView() {
    auto view = std::make_shared<ScriptedWebView>();
    // The plugin shares ownership, so a test can still read the record after the app has let its
    // view go.
    _views.push_back(view);
    return view;
}

} // namespace platform::webview
