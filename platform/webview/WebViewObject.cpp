/*
 * Creates the view on waking; on destruction detaches it before Stop, so View() already reads null
 * during that call.
 */
#include "platform/webview/WebViewObject.h"

#include "platform/webview/WebViewPlugin.h"

namespace platform::webview {

void WebViewObject::Awake() { _view = WebViewPlugin::CreateView(); }

void WebViewObject::OnDestroy() {
    if (!_view) return;
    auto view = std::move(_view);
    _view.reset();
    view->Stop();
}

} // namespace platform::webview
