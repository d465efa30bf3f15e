/*
 * Hosts a native web view inside the engine's UI and runs page loads on it, one at a time across
 * all adapters. A load passes from LoadUrlAsync or GoBackAsync into LoadAsync, which waits for the
 * shared gate, creates the view if needed, hides it behind the loading screen, runs the load
 * action and waits for the page's outcome. The native view reports back through callbacks that log
 * and raise events, and the running load listens to those events. _currentPage decides whether
 * page messages and links are accepted; _cachedWebViewVisible keeps the wanted visibility while
 * the view is hidden or absent.
 */
#include "sdk/Scripts/UI/Web/WebViewAdapter.h"

#include "SharedSDK/Scripts/Extensions/UriExtensions.h"
#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "SharedSDK/Scripts/General/ThreadHelper.h"
#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "platform/webview/WebViewObject.h"
#include "runtime/Exceptions.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/FirebaseScripts/BackendHooks.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/UI/Web/GameInfoDictionary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace VantorSDK::Scripts::UI::Web {

using SharedSDK::Scripts::General::ThreadDetect;
using SharedSDK::Scripts::Utility::UrlGuard;

// Static, so the single slot is shared by all adapters: a load on one also waits for a load that
// runs on another.
engine::RunStatic<General::AsyncSemaphore> WebViewAdapter::LoadSemaphore{1, 1};

namespace {

const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<WebViewAdapter>(); }

constexpr const char* kDestroyedMessage = "Cannot use web view after its adapter has been destroyed";

// What a URI may not hold unescaped.
bool IsWellFormedUri(const std::string& text) {
    // One bad byte fails the whole text: "a b" does, "a%20b" does not. Reading bytes as unsigned
    // puts those of non-ASCII text at 0x80 and above, where the second test catches them.
    return std::none_of(text.begin(), text.end(), [](unsigned char c) {
        return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
               c == '{' || c == '|' || c == '}';
    });
}

} // namespace

// --- the bridge ------------------------------------------------------------------------------------------

void WebViewAdapter::AndroidJavascriptProxy::PostMessage(const std::string& message) {
    // The bridge's thread: nothing here but the hop to the main thread.
    std::weak_ptr<AndroidJavascriptProxy> weak = weak_from_this();
    // The proxy is held weakly, so the hop does not keep it alive. DisposeWebView drops the
    // adapter's reference and its subscription, so a message still on its way at that moment no
    // longer reaches the adapter.
    rt::Forget(SharedSDK::Scripts::General::ThreadHelper::RunOnMainThread(std::function<void()>([weak, message] {
                   if (auto self = weak.lock()) self->JsTrampoline.Raise(message);
               })),
               "WebViewAdapter.AndroidJavascriptProxy.PostMessage");
}

// --- the native view -------------------------------------------------------------------------------------

platform::webview::INativeWebView* WebViewAdapter::NativeView() const { return _webView ? _webView->View() : nullptr; }

void WebViewAdapter::ThrowIfDestroyed() {
    if (_destroyedFlag) throw rt::InvalidOperationException(kDestroyedMessage);
    destroyCancellationToken().ThrowIfCancellationRequested();
}

// Returns the existing view or builds a new one. GetCamera throws when there is no Canvas, and it
// runs before the object is created, so that failure leaves no half-built view behind.
platform::webview::INativeWebView* WebViewAdapter::EnsureWebViewCreated() {
    if (_destroyedFlag) throw rt::InvalidOperationException(kDestroyedMessage);
    if (auto* view = NativeView()) return view;
    _screenWidth = engine::Screen::width();
    _screenHeight = engine::Screen::height();
    _camera = engine::Ref<engine::Camera>(GetCamera());

    auto* object = engine::GameObject::Create(gameObject()->name() + ".WebView");
    auto* component = object->AddComponent<platform::webview::WebViewObject>();
    _webView = engine::Ref<platform::webview::WebViewObject>(component);
    _whitelistedDomainsSet = false;
    _allowedHosts.clear();
    _currentPage.clear();
    if (webViewContainer) {
        object->transform()->SetParent(webViewContainer.Get(), false);
        object->transform()->SetLocalScale({1, 1, 1});
        object->transform()->SetLocalPosition({0, 0, 0});
    }
    auto* view = component->View();
    engine::Ref<WebViewAdapter> self(this);
    // The callbacks go through a Ref that is tested on each call, so one that arrives after the
    // adapter is gone does nothing instead of running on a dead object.
    auto relay = [self](void (WebViewAdapter::*callback)(const std::string&)) {
        return [self, callback](const std::string& text) {
            if (self) (self.Get()->*callback)(text);
        };
    };
    platform::webview::WebViewOptions options;
    options.transparent = transparentBackground;
    options.zoom = true;
    view->Init({relay(&WebViewAdapter::OnJavascriptMessage), relay(&WebViewAdapter::OnError),
                relay(&WebViewAdapter::OnHttpError), relay(&WebViewAdapter::OnLoaded), relay(&WebViewAdapter::OnStarted),
                relay(&WebViewAdapter::OnHooked), relay(&WebViewAdapter::OnCookies)},
               options);

    // Page messages have two ways in, the Init callback and this proxy; both end in
    // OnJavascriptMessage and meet the same page check.
    _proxy = std::make_shared<AndroidJavascriptProxy>();
    _proxy->JsTrampoline += rt::Delegate<std::string>::Member<&WebViewAdapter::OnJavascriptMessage>(this);
    view->AddJavascriptInterface(_proxy);

    view->SetVisibility(IsAdapterVisible());
    view->SetMargins(0, 0, 0, 0, false);
    view->SetTextZoom(100);
    view->SetBackgroundColor(_cachedBackgroundColor);
    // Runs after the plain SetVisibility above, so the cached wish wins, and it sets the loading
    // screen to the opposite. ResizeIfNeeded calls back into this method, which then returns at
    // once because _webView is already set.
    SetWebViewVisible(_cachedWebViewVisible);
    ResizeIfNeeded();
    return view;
}

// Climbs from the nearest canvas until one renders in ScreenSpaceCamera mode or there is none
// above, and returns that canvas's camera. Without a camera, ResizeIfNeeded takes the container's
// corners as screen coordinates as they are.
engine::Camera* WebViewAdapter::GetCamera() const {
    auto* canvas = GetComponentInParent<engine::Canvas>(true);
    if (!canvas) throw rt::InvalidOperationException("couldn't find appropriate Canvas for WebView");
    while (canvas->renderMode() != engine::RenderMode::ScreenSpaceCamera) {
        auto* parent = canvas->transform()->parent();
        auto* above = parent ? parent->GetComponentInParent<engine::Canvas>(true) : nullptr;
        if (!above) break;
        canvas = above;
    }
    return canvas->worldCamera();
}

void WebViewAdapter::ResizeIfNeeded() {
    if (!IsAdapterVisible() || !webViewContainer) return;
    auto* view = EnsureWebViewCreated();
    auto corners = webViewContainer->GetWorldCorners();
    engine::Vector3 lowerLeft = corners[0], upperRight = corners[2];
    if (_camera) {
        lowerLeft = _camera->WorldToScreenPoint(lowerLeft);
        upperRight = _camera->WorldToScreenPoint(upperRight);
    }
    int x = static_cast<int>(std::trunc(lowerLeft.x));
    int y = static_cast<int>(std::trunc(lowerLeft.y));
    int width = static_cast<int>(std::trunc(upperRight.x - lowerLeft.x));
    int height = static_cast<int>(std::trunc(upperRight.y - lowerLeft.y));
    // The corners count y from the bottom, the margins from the top, so y is flipped. On a 1080 by
    // 1920 screen, corners (100, 300) and (980, 1720) give width 880, height 1420 and y = 1920 -
    // 300 - 1420 = 200, hence margins of 100 left, 200 top, 100 right and 300 bottom.
    y = engine::Screen::height() - y - height;
    if (width <= 0 || height <= 0) return;
    view->SetMargins(std::min(x, x + width), std::min(y, y + height), _screenWidth - std::max(x, x + width),
                     _screenHeight - std::max(y, y + height), false);
}

// --- what the owner reads and writes -------------------------------------------------------------------

bool WebViewAdapter::CanGoBack() const {
    auto* view = _destroyedFlag ? nullptr : NativeView();
    return view && view->CanGoBack();
}

void WebViewAdapter::StopLoading() {
    auto* view = _destroyedFlag ? nullptr : NativeView();
    if (!view) return;
    view->Stop();
    // Ends the load that waits for this page; otherwise it would go on waiting for an event or its
    // timeout.
    if (_loadCancellationTokenSource) _loadCancellationTokenSource->Cancel();
}

// Asks the view when there is one, since the two can differ: during a load the view is hidden
// while the cached value still holds what the owner wants.
bool WebViewAdapter::WebViewVisible() const {
    auto* view = _destroyedFlag ? nullptr : NativeView();
    return view ? view->GetVisibility() : _cachedWebViewVisible;
}

// Without a view only the wish is stored, and EnsureWebViewCreated applies it later. With one, the
// loading screen is switched the opposite way in the same call.
void WebViewAdapter::SetWebViewVisible(bool visible) {
    _cachedWebViewVisible = visible;
    auto* view = _destroyedFlag ? nullptr : NativeView();
    if (!view) return;
    view->SetVisibility(visible);
    SetLoadingScreenVisible(!visible);
}

engine::Color WebViewAdapter::BackgroundColor() const {
    if (!loadingScreen) return engine::Color::clear();
    auto* material = loadingScreen->material();
    return material ? material->color() : engine::Color::clear();
}

void WebViewAdapter::SetBackgroundColor(engine::Color color) {
    _cachedBackgroundColor = color;
    if (auto* view = _destroyedFlag ? nullptr : NativeView()) view->SetBackgroundColor(color);
    if (!loadingScreen) return;
    // The material is copied once, so the original is not recoloured, and the loading screen and
    // background image share the copy; later calls only change its colour. The adapter owns the
    // copy and destroys it in OnDestroy.
    if (!_loadingScreenBackgroundMat) {
        _loadingScreenBackgroundMat = engine::Ref<engine::Material>(engine::Material::Create(loadingScreen->material()));
        loadingScreen->SetMaterial(_loadingScreenBackgroundMat.Get());
        loadingScreen->SetColor(engine::Color::white());
        if (backgroundImage) {
            backgroundImage->SetMaterial(_loadingScreenBackgroundMat.Get());
            backgroundImage->SetColor(engine::Color::white());
        }
    }
    _loadingScreenBackgroundMat->SetColor(color);
}

void WebViewAdapter::DisposeWebView() {
    if (!NativeView() || _destroyedFlag) return;
    if (_loadCancellationTokenSource) _loadCancellationTokenSource->Cancel();
    // Hiding the view overwrites the cached wish, so it is saved and put back; the next view then
    // starts as visible as this one was meant to be.
    bool wanted = _cachedWebViewVisible;
    SetWebViewVisible(false);
    _cachedWebViewVisible = wanted;
    if (_proxy) _proxy->JsTrampoline -= rt::Delegate<std::string>::Member<&WebViewAdapter::OnJavascriptMessage>(this);
    _proxy.reset();
    engine::Object::Destroy(_webView->gameObject());
    // The object goes at the end of the frame; the view stops now.
    _webView->OnDestroy();
    _webView = {};
    _whitelistedDomainsSet = false;
    _allowedHosts.clear();
    _currentPage.clear();
}

void WebViewAdapter::SetLoadingScreenVisible(bool visible) {
    if (_destroyedFlag || !loadingScreen) return;
    loadingScreen->gameObject()->SetActive(visible);
}

bool WebViewAdapter::IsAdapterVisible() const { return !_destroyedFlag && gameObject()->activeInHierarchy(); }

// Both tests must pass, so an http page of a listed host is refused, and so is everything while
// _currentPage is empty.
bool WebViewAdapter::IsPageAllowed() const {
    return UrlGuard::SchemeOf(_currentPage) == "https" && _allowedHosts.contains(UrlGuard::HostOf(_currentPage));
}

// --- addresses and headers -------------------------------------------------------------------------------

std::string WebViewAdapter::CreateQueryString(std::string url, const QueryParameters& parameters) {
    // A slash goes before the query if it is missing: "page" with a=1 and b=2 becomes
    // "page/?a=1&b=2", and with no parameters "page/".
    if (url.empty() || url.back() != '/') url += '/';
    bool first = true;
    for (const auto& [key, value] : parameters) {
        url += first ? '?' : '&';
        first = false;
        url += SharedSDK::Scripts::Extensions::UriExtensions::FormEncode(key) + "=" +
               SharedSDK::Scripts::Extensions::UriExtensions::FormEncode(value);
    }
    if (!IsWellFormedUri(url)) Log().LogWarning("URI is not well formed: " + url);
    return url;
}

rt::Task<WebViewAdapter::Headers> WebViewAdapter::GetAuthHeadersAsync() {
    // Signed in decides the auth headers; the user data that knows it sits above the web view.
    if (!(*FirebaseScripts::BackendHooks::IsUserSignedIn)()) co_return Headers{};
    // A failed token fetch does not fail the load: it is logged and the page is requested without
    // auth headers, as for a signed-out user.
    auto fetch = FirebaseScripts::FirebaseManager::Instance()->FetchFirebaseIdToken(false);
    auto settled = co_await rt::Settle(fetch);
    if (!settled) {
        Log().Log(settled.Failure(), "GetAuthHeadersAsync");
        co_return Headers{};
    }
    const std::string bearer = "Bearer " + settled.Value();
    co_return Headers{{"Authorization", bearer}, {"Vantor-Auth", bearer}};
}

// --- loads -----------------------------------------------------------------------------------------------

rt::Task<WebViewAdapter::LoadAction> WebViewAdapter::MakeLoadAction(engine::Ref<WebViewAdapter> self,
                                                                    rt::Task<Headers> headers, std::string url) {
    // Awaits the headers and returns the load as an action, which LoadAsync runs once it holds the
    // gate and has its listeners in place. The action tests self again because the adapter may be
    // destroyed in between.
    auto settled = co_await rt::Settle(headers);
    if (!settled) {
        std::string reason = rt::ExceptionMessage(settled.Failure());
        throw rt::Exception(fmt::format("failed to get auth headers: {0}", reason));
    }
    Headers values = settled.Value();
    co_return LoadAction([self, values, url] {
        auto* view = self && !self->_destroyedFlag ? self->NativeView() : nullptr;
        if (!view) throw rt::InvalidOperationException("cannot load url after web view has been destroyed");
        // Clears first, so that a load without headers does not send those set for an earlier one.
        view->ClearCustomHeaders();
        for (const auto& [name, value] : values) view->AddCustomHeader(name, value);
        view->LoadURL(url);
    });
}

// Not a coroutine itself, so a wrong thread, a destroyed adapter, an empty url or a key that
// GetGameInfo refuses throws at the call, while later failures arrive through the returned task.
rt::Task<> WebViewAdapter::LoadUrlAsync(std::string url, std::optional<QueryParameters> additionalQueryParameters) {
    ThreadDetect::ThrowIfNotMainThread();
    ThrowIfDestroyed();
    if (url.empty()) throw rt::ArgumentException("url cannot be null or empty", "url");
    std::string finalUrl = url;
    if (url != "about:blank") {
        QueryParameters parameters;
        if (includeGameInfoInQueryParameters) {
            const Data::GameInfoDictionary::Parameters* extra =
                additionalQueryParameters ? &*additionalQueryParameters : nullptr;
            for (const auto& [key, value] : Data::GameInfoDictionary::GetGameInfo(extra)) parameters.emplace_back(key, value);
        } else if (additionalQueryParameters) {
            parameters = *additionalQueryParameters;
        }
        finalUrl = CreateQueryString(url, parameters);
    }
    engine::Ref<WebViewAdapter> self(this);
    auto setup = MakeLoadAction(self, GetAuthHeadersAsync(), finalUrl);
    return LoadAsync(self, setup, [finalUrl] { Log().LogVerbose("Successfully loaded url: " + finalUrl); }, finalUrl);
}

rt::Task<> WebViewAdapter::GoBackAsync() {
    // With no history, or after destruction, this is a finished no-op rather than an error.
    // Otherwise going back is a load like any other, with a ready action and no headers to fetch.
    if (!CanGoBack()) return rt::CompletedTask();
    engine::Ref<WebViewAdapter> self(this);
    LoadAction back = [self] {
        auto* view = self && !self->_destroyedFlag ? self->NativeView() : nullptr;
        if (!view) throw rt::InvalidOperationException("cannot load url after web view has been destroyed");
        view->GoBack();
    };
    return LoadAsync(self, rt::FromResult(back), nullptr, "previous url");
}

namespace {

// Gives the gate back when the load that holds it ends, however it ends.
struct GateHold {
    bool held = false;
    ~GateHold() {
        if (held) WebViewAdapter::LoadSemaphore->Release();
    }
};

} // namespace

rt::Task<> WebViewAdapter::LoadAsync(engine::Ref<WebViewAdapter> self, rt::Task<LoadAction> setupLoadTask,
                                     std::function<void()> onSuccess, std::string whatYouAreLoading) {
    ThreadDetect::ThrowIfNotMainThread();
    self->ThrowIfDestroyed();
    bool wasVisible = self->_cachedWebViewVisible;
    auto destroyToken = self->destroyCancellationToken();
    const bool cancelledPreviousLoad = self->_loadCancellationTokenSource != nullptr;
    engine::Console::Log(std::string("load in progress: ") + (cancelledPreviousLoad ? "yes" : "no"));
    if (self->_loadCancellationTokenSource) self->_loadCancellationTokenSource->Cancel();

    auto gate = LoadSemaphore->WaitAsync();
    auto granted = co_await rt::Settle(rt::Until(gate, destroyToken));
    if (!granted) {
        // Destroyed while waiting: the slot this wait is still owed goes straight back when it comes.
        rt::Forget(gate.ContinueWith([](const rt::Task<>&) { LoadSemaphore->Release(); }), "WebViewAdapter.LoadAsync");
        throw rt::TaskCanceledException("load of " + whatYouAreLoading + " cancelled (destroyed)");
    }
    GateHold hold{true};
    auto source = std::make_shared<rt::CancellationTokenSource>();
    // A failure is kept here and rethrown at the end, because C++ allows no co_await inside a
    // catch block and the cleanup has to run first.
    std::exception_ptr failure;
    if (!self || destroyToken.IsCancellationRequested()) {
        engine::Console::Log("Load aborted because GO was destroyed");
        co_return;
    }
    // Published only once the gate is held, so a newer call cancels the load that is running and
    // not one still in the queue.
    self->_loadCancellationTokenSource = source;
    auto cancelled = [&] { return !self || destroyToken.IsCancellationRequested() || source->IsCancellationRequested(); };
    try {
        // The view's real visibility counts only if no other load was in progress. Such a load has
        // hidden the view, so asking it would give false even when the owner wants it shown; the
        // cached wish read at the start stands instead.
        if (!cancelledPreviousLoad) wasVisible = self->WebViewVisible();
        self->SetLoadingScreenVisible(true);
        self->EnsureWebViewCreated();
        // Done once per native view. The hosts go both to the view and to _allowedHosts, which
        // IsPageAllowed reads; an entry without a readable host is logged and skipped.
        if (!self->_whitelistedDomainsSet) {
            auto ready = FirebaseScripts::RemoteConfig::WaitForReadyAsync();
            auto* config = co_await ready;
            if (cancelled()) throw rt::OperationCanceledException();
            auto* view = self->NativeView();
            for (const auto& entry : config ? config->WebViewWhitelistedDomains() : std::vector<std::string>{}) {
                auto host = UrlGuard::HostOf(entry);
                if (host.empty()) {
                    engine::Console::LogError(
                        fmt::format("failed to add whitelisted domain '{0}': {1}", entry, "not an absolute web address"));
                    continue;
                }
                view->AddPermittedDomain(host);
                self->_allowedHosts.insert(host);
            }
            self->_whitelistedDomainsSet = true;
        }
        // Hides the view, which also raises the loading screen, then restores the wish that the
        // hiding overwrote.
        self->SetWebViewVisible(false);
        self->_cachedWebViewVisible = wasVisible;

        auto action = co_await setupLoadTask;
        if (cancelled()) throw rt::OperationCanceledException();
        // The wait is set up before the action, so that an event raised during the load call
        // itself finds its listener. Clearing the page stops messages from the old page being
        // accepted meanwhile.
        auto wait = WaitForPageLoadOrError(self, source->Token());
        self->_currentPage.clear();
        action();
        co_await wait;
        if (cancelled()) throw rt::OperationCanceledException();
        if (!self->NativeView()) throw rt::Exception("web view was disposed before it finished loading");
        if (onSuccess) onSuccess();
    } catch (const rt::OperationCanceledException&) {
        failure = std::make_exception_ptr(rt::TaskCanceledException(
            "load of " + whatYouAreLoading + " cancelled " +
            (source->IsCancellationRequested() ? "(new load started)" : "(destroyed)")));
    } catch (...) {
        failure = std::current_exception();
    }
    if (source->IsCancellationRequested()) {
        // A cancelled load keeps the gate until the next frame: the newer loads started in this frame
        // queue behind it in the order they came, rather than the first of them taking the gate at once
        // and being cancelled by the next.
        auto nextFrame = rt::NextFrame();
        co_await nextFrame;
    }
    // The adapter can disappear during the waits above, hence the new test of self. The view comes
    // back, after a failure too, only if it was visible before and the cached wish was not turned
    // off during the load.
    if (self) {
        if (self->_loadCancellationTokenSource == source) self->_loadCancellationTokenSource.reset();
        self->SetLoadingScreenVisible(false);
        if (self->_cachedWebViewVisible && wasVisible) self->SetWebViewVisible(true);
    }
    if (failure) std::rethrow_exception(failure);
}

// Ends on the first of page loaded, http error or timer. Cancellation has no task of its own: it
// arrives through the timer, whose source is linked to token, so a cancelled delay means a
// cancelled load and an elapsed one a timeout. Nothing uses self after the await, so the adapter
// may vanish meanwhile.
rt::Task<> WebViewAdapter::WaitForPageLoadOrError(engine::Ref<WebViewAdapter> self, rt::CancellationToken token) {
    rt::TaskCompletionSource<> loaded;
    rt::TaskCompletionSource<> httpFailure;
    // Stays incomplete on purpose of the race below: a non-http error is just logged, and the load
    // goes on to one of the other outcomes.
    rt::TaskCompletionSource<> never;
    auto onLoaded = self->Loaded.Subscribe(rt::Delegate<std::string>(
        [loaded](std::string) mutable { loaded.TrySetResult(); }, "WebViewAdapter.WaitForPageLoadOrError.loaded"));
    auto onError = self->Error.Subscribe(rt::Delegate<std::string>(
        [](std::string text) { engine::Console::LogError("WebViewAdapter: non-http error: " + text); },
        "WebViewAdapter.WaitForPageLoadOrError.error"));
    auto onHttpError = self->HttpError.Subscribe(rt::Delegate<std::string>(
        [httpFailure](std::string text) mutable {
            httpFailure.TrySetException(rt::Exception(text.empty() ? "unknown error" : text));
        },
        "WebViewAdapter.WaitForPageLoadOrError.httpError"));
    // The timer goes with the wait, whichever outcome comes first.
    auto timerSource = std::make_shared<rt::CancellationTokenSource>(rt::CancellationTokenSource::CreateLinkedTokenSource(token, {}));
    auto delay = rt::Delay(self->timeoutMs, timerSource->Token());
    auto first = co_await rt::WhenAny(loaded.Task(), httpFailure.Task(), never.Task(), delay);
    onLoaded.Reset();
    onError.Reset();
    onHttpError.Reset();
    if (first == delay) {
        if (delay.IsCanceled()) throw rt::TaskCanceledException("task was cancelled");
        throw rt::TimeoutException("timed out waiting for page load");
    }
    timerSource->Cancel();
    if (first == httpFailure.Task()) co_await first;
}

// --- the native view's callbacks ------------------------------------------------------------------------

void WebViewAdapter::OnJavascriptMessage(const std::string& text) {
    ThreadDetect::ThrowIfNotMainThread();
    if (!IsPageAllowed()) {
        Log().LogWarning("dropped a page message: the page is not an https page of an allowed host");
        return;
    }
    engine::Console::Log("JsMessage: [" + text + "]");
    JsMessage.Raise(text);
}

void WebViewAdapter::OnError(const std::string& text) {
    ThreadDetect::ThrowIfNotMainThread();
    engine::Console::LogError("OnError: [" + text + "]");
    Error.Raise(text);
}

void WebViewAdapter::OnHttpError(const std::string& text) {
    ThreadDetect::ThrowIfNotMainThread();
    engine::Console::LogError("OnHttpError: [" + text + "]");
    HttpError.Raise(text);
}

void WebViewAdapter::OnStarted(const std::string& text) {
    ThreadDetect::ThrowIfNotMainThread();
    engine::Console::Log("OnStarted: [" + text + "]");
    // From here until OnLoaded no page counts as allowed, so messages and links that arrive in
    // between are dropped.
    _currentPage.clear();
    Started.Raise(text);
}

void WebViewAdapter::OnHooked(const std::string& text) {
    ThreadDetect::ThrowIfNotMainThread();
    if (!IsPageAllowed()) {
        Log().LogWarning("dropped a link: the page is not an https page of an allowed host");
        return;
    }
    if (UrlGuard::SchemeOf(text) == "msgcenter") {
        engine::Console::Log("OnHooked: [" + text + "]");
        Hooked.Raise(text);
        return;
    }
    // The page navigated off the allowed hosts: that page is the system browser's to show.
    if (UrlGuard::IsWebAddress(text)) {
        Log().Log("opening outside the app: " + UrlGuard::HostOf(text));
        engine::Application::OpenURL(text);
        return;
    }
    Log().LogWarning("dropped a link the app does not open: " + UrlGuard::SchemeOf(text));
}

void WebViewAdapter::OnCookies(const std::string& text) {
    ThreadDetect::ThrowIfNotMainThread();
    // Cookies may carry the page's session: their length only.
    engine::Console::Log(fmt::format("OnCookies: [{} characters]", text.size()));
    Cookies.Raise(text);
}

void WebViewAdapter::OnLoaded(const std::string& text) {
    ThreadDetect::ThrowIfNotMainThread();
    engine::Console::Log("OnLoaded: [" + text + "]");
    // Set before the event goes out, so that a listener reacting to Loaded can already exchange
    // messages with the page.
    _currentPage = text;
    Loaded.Raise(text);
}

// --- lifecycle -------------------------------------------------------------------------------------------

void WebViewAdapter::OnEnable() {
    auto* view = EnsureWebViewCreated();
    view->SetBackgroundColor(_cachedBackgroundColor);
    view->SetVisibility(_cachedWebViewVisible);
}

void WebViewAdapter::Start() {
    if (startWithLoadingScreenActive) SetLoadingScreenVisible(true);
}

// Follows the container each frame. ResizeIfNeeded may create the view, so after DisposeWebView an
// active adapter with a container gets a new one here.
void WebViewAdapter::LateUpdate() { ResizeIfNeeded(); }

void WebViewAdapter::OnDisable() {
    // Hides the native view directly and not through SetWebViewVisible, so the cached wish
    // survives and OnEnable can apply it again.
    if (auto* view = _destroyedFlag ? nullptr : NativeView()) view->SetVisibility(false);
}

void WebViewAdapter::OnDestroy() {
    // The order matters: DisposeWebView does nothing once the flag is set, so raising the flag
    // first would skip the view's teardown and leave a running load's source uncancelled.
    DisposeWebView();
    _destroyedFlag = true;
    if (_loadingScreenBackgroundMat) engine::Object::Destroy(_loadingScreenBackgroundMat.Get());
}

} // namespace VantorSDK::Scripts::UI::Web
