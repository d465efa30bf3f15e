#pragma once
// The web views of the tests: they never answer a load by themselves; the test says what the page did
// (started, loaded, failed, set cookies, posted a message, navigated) and reads a record of every call.
// A page message goes to the bridge's thread once the app added its interface, as on the device.
#include "platform/webview/DeviceWebView.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::webview {

class ScriptedWebView : public DeviceWebView {
public:
    void Init(WebViewCallbacks callbacks, const WebViewOptions& options) override;
    void SetVisibility(bool visible) override;
    void SetMargins(int left, int top, int right, int bottom, bool relative) override;
    void AddPermittedDomain(const std::string& host) override;
    void ClearCustomHeaders() override;
    void AddCustomHeader(const std::string& name, const std::string& value) override;
    void LoadURL(const std::string& url) override;
    bool CanGoBack() const override { return _canGoBack; }
    void GoBack() override;
    void Stop() override;
    void AddJavascriptInterface(std::shared_ptr<IJavascriptProxy> proxy) override;

    // --- test controls: what the page does (main thread, at once) ---
    void PageStarted(const std::string& url);
    void PageLoaded(const std::string& url);
    void PageHttpError(const std::string& text);
    void PageError(const std::string& text);
    void PageSetCookies(const std::string& text);
    // PagePostsMessage as on the device. A navigation the page starts: loaded (recorded, unanswered) on a
    // permitted web domain, else hooked at once.
    void PageNavigates(const std::string& url) override;
    void SetCanGoBack(bool canGoBack) { _canGoBack = canGoBack; }

    // --- the record ---
    const std::vector<std::string>& Calls() const { return _calls; }
    const std::vector<std::string>& LoadedUrls() const { return _loads; }
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return _headers; }
    const std::vector<std::string>& PermittedDomains() const { return _domains; }
    const WebViewOptions& Options() const { return _options; }
    bool HasBridge() const { return _hasBridge; }

private:
    std::vector<std::string> _calls;
    std::vector<std::string> _loads;
    std::vector<std::pair<std::string, std::string>> _headers;
    std::vector<std::string> _domains;
    WebViewOptions _options;
    bool _canGoBack = false;
    bool _hasBridge = false;
};

class ScriptedWebViewPlugin : public IWebViewPlugin {
public:
    std::shared_ptr<INativeWebView> CreateView() override;
    // Every view made, in order.
    const std::vector<std::shared_ptr<ScriptedWebView>>& Views() const { return _views; }
    ScriptedWebView& Last() const { return *_views.back(); }

private:
    std::vector<std::shared_ptr<ScriptedWebView>> _views;
};

} // namespace platform::webview
