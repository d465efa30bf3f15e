#pragma once
// The host's web view: nothing is drawn; a page is fetched with the engine's web requests (a GET, its
// body kept for no one), following redirects one by one so that every hop is checked: custom headers
// go only with the first request and only to https on a permitted domain, and a redirect to another
// scheme is reported as hooked rather than followed. A page that answered 2xx has loaded (its final
// address is reported and joins the history); 4xx and 5xx are HTTP errors; a transfer that failed is
// an error. "about:blank" is the empty page: it loads at once, fetching nothing. Pages run no scripts
// here: what a page's script does (post a message, navigate) is told by the caller, the program playing
// the page's part or a test.
#include "engine/WebRequest.h"
#include "platform/webview/IWebView.h"
#include "platform/webview/JavascriptBridge.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform::webview {

class DeviceWebView : public INativeWebView, public std::enable_shared_from_this<DeviceWebView> {
public:
    static constexpr int kMaxRedirects = 10;
    static constexpr const char* kBlankPage = "about:blank";

    ~DeviceWebView() override;

    void Init(WebViewCallbacks callbacks, const WebViewOptions& options) override;
    void SetVisibility(bool visible) override { _visible = visible; }
    bool GetVisibility() const override { return _visible; }
    void SetMargins(int left, int top, int right, int bottom, bool relative) override;
    void SetTextZoom(int percent) override { _textZoom = percent; }
    void SetBackgroundColor(engine::Color color) override { _background = color; }
    void AddPermittedDomain(const std::string& host) override;
    void ClearCustomHeaders() override { _headers.clear(); }
    void AddCustomHeader(const std::string& name, const std::string& value) override;
    void LoadURL(const std::string& url) override;
    bool CanGoBack() const override { return _history.size() > 1; }
    void GoBack() override;
    void Stop() override;
    void AddJavascriptInterface(std::shared_ptr<IJavascriptProxy> proxy) override;

    // What the view holds (for the program's report and tests).
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool relative = false;
    };
    const Margins& margins() const { return _margins; }
    int textZoom() const { return _textZoom; }
    engine::Color backgroundColor() const { return _background; }
    const std::vector<std::string>& history() const { return _history; }
    bool IsPermitted(const std::string& url) const;

    // --- what the shown page's script does (main thread) ---
    // A page message: through the bridge's thread once the app added its interface, else the message
    // callback.
    void PagePostsMessage(const std::string& message);
    // A navigation the page starts: loaded on a permitted web domain (without the custom headers, which
    // go only with the app's own loads), else hooked.
    virtual void PageNavigates(const std::string& url);

protected:
    const WebViewCallbacks& callbacks() const { return _callbacks; }
    // Calls a callback on the main thread after the current call, as the plugin does.
    void Later(std::function<void(const std::string&)> WebViewCallbacks::*which, std::string text);

private:
    void Fetch(std::string url, bool withHeaders, int hops, bool joinsHistory);
    void ShowBlankPage(bool joinsHistory);
    void Finished(const std::shared_ptr<engine::WebRequest>& request, int hops, bool joinsHistory);

    WebViewCallbacks _callbacks;
    WebViewOptions _options;
    bool _visible = true;
    Margins _margins;
    int _textZoom = 100;
    engine::Color _background = engine::Color::clear();
    std::set<std::string> _permitted;
    std::vector<std::pair<std::string, std::string>> _headers;
    std::vector<std::string> _history;
    std::shared_ptr<engine::WebRequest> _current;
    std::unique_ptr<JavascriptBridge> _bridge;
};

class DeviceWebViewPlugin : public IWebViewPlugin {
public:
    std::shared_ptr<INativeWebView> CreateView() override { return std::make_shared<DeviceWebView>(); }
};

} // namespace platform::webview
