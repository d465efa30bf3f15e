/*
 * Forwards each call to one InstalledService slot, so Install decides which plugin CreateView
 * asks.
 */
#include "platform/webview/WebViewPlugin.h"

#include "platform/InstalledService.h"
#include "platform/webview/DeviceWebView.h"

namespace platform::webview {

namespace {
using Installed = InstalledService<IWebViewPlugin, DeviceWebViewPlugin, ServiceThreads::MainThread>;
} // namespace

std::shared_ptr<INativeWebView> WebViewPlugin::CreateView() {
    // The local pointer keeps the plugin alive through the call, even if another is installed
    // meanwhile.
    auto plugin = Installed::Current();
    return plugin->CreateView();
}

void WebViewPlugin::Install(std::shared_ptr<IWebViewPlugin> plugin) { Installed::Install(std::move(plugin)); }

std::shared_ptr<IWebViewPlugin> WebViewPlugin::Current() { return Installed::Current(); }

void WebViewPlugin::ResetForTesting() { Installed::ResetForTesting(); }

} // namespace platform::webview
