#pragma once
// The way to the web-view plugin: views are made by the installed plugin (the host's own unless a test
// installed another). Main thread only, like the plugin.
#include "platform/webview/IWebView.h"

#include <memory>

namespace platform::webview {

class WebViewPlugin {
public:
    WebViewPlugin() = delete;

    static std::shared_ptr<INativeWebView> CreateView();

    static void Install(std::shared_ptr<IWebViewPlugin> plugin);
    static std::shared_ptr<IWebViewPlugin> Current();
    static void ResetForTesting();
};

} // namespace platform::webview
