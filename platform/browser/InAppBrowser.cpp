/*
 * Forwards each static call to the browser installed at that moment, looked up afresh through
 * Installed, so a replacement takes effect from the next call. DeviceBrowser is the type named for
 * the default, and access is declared main thread only.
 */
#include "platform/browser/InAppBrowser.h"

#include "platform/InstalledService.h"
#include "platform/browser/DeviceBrowser.h"

namespace platform::browser {

namespace {
using Installed = InstalledService<IInAppBrowser, DeviceBrowser, ServiceThreads::MainThread>;
} // namespace

void InAppBrowser::OpenURL(const std::string& url, const DisplayOptions& options) {
    // Kept alive for the call, which may install another browser.
    auto browser = Installed::Current();
    browser->OpenURL(url, options);
}

void InAppBrowser::ClearCache() {
    auto browser = Installed::Current();
    browser->ClearCache();
}

// The temporary pointer lasts until the full expression ends, so no named copy is needed.
bool InAppBrowser::IsOpen() { return Installed::Current()->IsOpen(); }

void InAppBrowser::Install(std::shared_ptr<IInAppBrowser> browser) { Installed::Install(std::move(browser)); }

std::shared_ptr<IInAppBrowser> InAppBrowser::Current() { return Installed::Current(); }

void InAppBrowser::ResetForTesting() { Installed::ResetForTesting(); }

} // namespace platform::browser
