#pragma once
// The scene component that lays the embedded web view over a rectangle of the interface: it makes and
// places the native view, loads one page at a time (the game's identity in the query, the player's
// bearer token in the headers), says when a page has loaded or failed, and relays the page's messages
// and hooked links as events. The adapter knows nothing of what the page is.
//
// The load gate: every adapter of the run shares one slot (LoadSemaphore). A new load cancels the load
// that holds the gate (not those waiting behind it) and then waits its turn; the gate is given back
// however a load that held it ends.
//
// What a page may say: page messages and "msgcenter" links are taken only while the page shown is an
// https page on a host of the allowed domains (the remote "web_view_domain_whitelist"); anything else is
// dropped with one line. A page's navigation to another web host leaves the view for the system's
// browser (through UrlGuard). The sign-in headers go only where the native view lets custom headers go
// (https on an allowed host, first request only), and never into a log line.
//
// Threads: main thread only, but for AndroidJavascriptProxy::PostMessage, which the bridge calls on its
// own thread and which only posts to the main thread.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "platform/webview/IWebView.h"
#include "runtime/Cancellation.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/AsyncSemaphore.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class Image;
class Material;
class RectTransform;
} // namespace engine
namespace platform::webview {
class WebViewObject;
}

namespace VantorSDK::Scripts::UI::Web {

class WebViewAdapter : public engine::Component {
public:
    using QueryParameters = std::vector<std::pair<std::string, std::string>>;
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using LoadAction = std::function<void()>;

    // The bridge's proxy: the native side calls PostMessage on a thread of its own; the proxy raises
    // JsTrampoline on the main thread.
    class AndroidJavascriptProxy : public platform::webview::IJavascriptProxy,
                                   public std::enable_shared_from_this<AndroidJavascriptProxy> {
    public:
        void PostMessage(const std::string& message) override;
        rt::Event<std::string> JsTrampoline;
    };

    // --- editor fields ---
    engine::Ref<engine::RectTransform> webViewContainer;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> loadingScreen;
    bool includeGameInfoInQueryParameters = true;
    bool startWithLoadingScreenActive = true;
    bool transparentBackground = true;
    std::int32_t timeoutMs = 30000;

    // --- events (main thread) ---
    rt::Event<std::string> JsMessage; // a message the page posted
    rt::Event<std::string> Error;     // a load error without an HTTP answer
    rt::Event<std::string> HttpError; // an HTTP error
    rt::Event<std::string> Started;   // a page started loading
    rt::Event<std::string> Hooked;    // a "msgcenter" link the page opened
    rt::Event<std::string> Cookies;   // cookie text
    rt::Event<std::string> Loaded;    // a page finished loading (its final address)

    // The load gate, one slot for the run.
    static engine::RunStatic<General::AsyncSemaphore> LoadSemaphore;

    // Completes once the page has loaded. "about:blank" is loaded as it stands; any other address gets
    // "/" and the query (the game information, then the additional parameters, in order).
    rt::Task<> LoadUrlAsync(std::string url, std::optional<QueryParameters> additionalQueryParameters = std::nullopt);
    bool CanGoBack() const;
    rt::Task<> GoBackAsync();
    void StopLoading();
    bool WebViewVisible() const;
    void SetWebViewVisible(bool visible);
    engine::Color BackgroundColor() const;
    void SetBackgroundColor(engine::Color color);
    void DisposeWebView();
    void SetLoadingScreenVisible(bool visible);
    bool IsAdapterVisible() const;

    static std::string CreateQueryString(std::string url, const QueryParameters& parameters);
    // The two bearer headers while a player is signed in, else none.
    static rt::Task<Headers> GetAuthHeadersAsync();

    // The native view's callbacks (main thread).
    void OnJavascriptMessage(const std::string& text);
    void OnError(const std::string& text);
    void OnHttpError(const std::string& text);
    void OnStarted(const std::string& text);
    void OnHooked(const std::string& text);
    void OnCookies(const std::string& text);
    void OnLoaded(const std::string& text);

    // The native view, when one exists (tests and the program read it).
    platform::webview::INativeWebView* NativeView() const;
    // Whether the page shown may post messages and open links.
    bool IsPageAllowed() const;

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::webview::INativeWebView* EnsureWebViewCreated();
    engine::Camera* GetCamera() const;
    void ResizeIfNeeded();
    void ThrowIfDestroyed();
    static rt::Task<> LoadAsync(engine::Ref<WebViewAdapter> self, rt::Task<LoadAction> setupLoadTask,
                                std::function<void()> onSuccess, std::string whatYouAreLoading);
    static rt::Task<> WaitForPageLoadOrError(engine::Ref<WebViewAdapter> self, rt::CancellationToken token);
    static rt::Task<LoadAction> MakeLoadAction(engine::Ref<WebViewAdapter> self, rt::Task<Headers> headers, std::string url);

    engine::Ref<platform::webview::WebViewObject> _webView;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Material> _loadingScreenBackgroundMat;
    std::shared_ptr<rt::CancellationTokenSource> _loadCancellationTokenSource;
    int _screenWidth = 0;
    int _screenHeight = 0;
    bool _cachedWebViewVisible = true;
    engine::Color _cachedBackgroundColor = engine::Color::clear();
    bool _destroyedFlag = false;
    bool _whitelistedDomainsSet = false;
    std::shared_ptr<AndroidJavascriptProxy> _proxy;
    // The hosts given to the current native view, and the page it shows ("" while one loads).
    std::set<std::string> _allowedHosts;
    std::string _currentPage;
};

} // namespace VantorSDK::Scripts::UI::Web

RT_TYPE_NAME(VantorSDK::Scripts::UI::Web::WebViewAdapter, "VantorSDK.Scripts.UI.Web.WebViewAdapter")
RT_TYPE_NAME(VantorSDK::Scripts::UI::Web::WebViewAdapter::AndroidJavascriptProxy,
             "VantorSDK.Scripts.UI.Web.WebViewAdapter.AndroidJavascriptProxy")
