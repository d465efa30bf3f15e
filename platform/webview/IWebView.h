#pragma once
// The embedded web-view plugin, as the system uses it: a native view laid over the screen by margins,
// loading one page at a time with custom headers, reporting what its pages do through seven callbacks,
// and a JavaScript bridge through which a page posts text messages to the app.
//
// Threads: the view is made and driven on the main thread, and its seven callbacks arrive there. A page
// message goes by one channel only: to the bridge's proxy when one was added (called on the bridge's own
// thread), else to the message callback.
//
// Pages: LoadURL loads http and https addresses and follows redirects; an address of another scheme
// ("msgcenter:" links) is not loaded but reported through the hooked callback. A navigation the page
// itself starts is loaded only on a permitted domain; any other goes to the hooked callback too.
// Custom headers go only to https addresses on a permitted domain, and never across a redirect.
//
// Implementations: DeviceWebView (pages through the engine's web requests; the default) and
// ScriptedWebView (test controls). WebViewPlugin makes views of whichever plugin is installed.
#include "engine/Color.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::webview {

// One text each; main thread.
struct WebViewCallbacks {
    std::function<void(const std::string&)> message;   // a page message (without a bridge)
    std::function<void(const std::string&)> error;     // a load failed without an HTTP answer
    std::function<void(const std::string&)> httpError; // the page answered with an HTTP error
    std::function<void(const std::string&)> loaded;    // the page (its final address) has loaded
    std::function<void(const std::string&)> started;   // a page started loading
    std::function<void(const std::string&)> hooked;    // an address the view did not load
    std::function<void(const std::string&)> cookies;   // the cookies a page set
};

struct WebViewOptions {
    bool transparent = false;
    bool zoom = true;
    std::string userAgent;
    int radius = 0;
    int forceDarkMode = 0;
    // The iOS engine's options (modern engine, content mode, link preview, back-forward gestures).
    bool modernEngine = true;
    int contentMode = 0;
    bool linkPreview = true;
    bool backForwardGestures = true;
    bool separated = false;
};

// The app's side of the bridge. PostMessage is called on the bridge's own thread.
class IJavascriptProxy {
public:
    virtual ~IJavascriptProxy() = default;
    virtual void PostMessage(const std::string& message) = 0;
};

class INativeWebView {
public:
    virtual ~INativeWebView() = default;

    virtual void Init(WebViewCallbacks callbacks, const WebViewOptions& options) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual bool GetVisibility() const = 0;
    virtual void SetMargins(int left, int top, int right, int bottom, bool relative) = 0;
    virtual void SetTextZoom(int percent) = 0;
    virtual void SetBackgroundColor(engine::Color color) = 0;
    // A host the view's own navigations may reach, and to which custom headers may go.
    virtual void AddPermittedDomain(const std::string& host) = 0;
    virtual void ClearCustomHeaders() = 0;
    virtual void AddCustomHeader(const std::string& name, const std::string& value) = 0;
    virtual void LoadURL(const std::string& url) = 0;
    virtual bool CanGoBack() const = 0;
    virtual void GoBack() = 0;
    virtual void Stop() = 0;
    // The native side's addJavascriptInterface: from now on page messages go to the proxy.
    virtual void AddJavascriptInterface(std::shared_ptr<IJavascriptProxy> proxy) = 0;
};

class IWebViewPlugin {
public:
    virtual ~IWebViewPlugin() = default;
    virtual std::shared_ptr<INativeWebView> CreateView() = 0;
};

} // namespace platform::webview
