#pragma once
// The plugin's scene component: it holds one native view, made by the installed plugin when the
// component wakes, and stops and lets it go when the component is destroyed (its bridge thread with it).
#include "engine/Component.h"
#include "platform/webview/IWebView.h"
#include "runtime/TypeName.h"

#include <memory>

namespace platform::webview {

class WebViewObject : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Null once the component is destroyed.
    INativeWebView* View() const { return _view.get(); }

private:
    std::shared_ptr<INativeWebView> _view;
};

} // namespace platform::webview

RT_TYPE_NAME(platform::webview::WebViewObject, "Platform.WebView.WebViewObject")
