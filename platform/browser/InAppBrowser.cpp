#include "platform/browser/InAppBrowser.h"

#include "platform/browser/DeviceBrowser.h"

namespace platform::browser {

namespace {
std::shared_ptr<IInAppBrowser>& Installed() {
    static std::shared_ptr<IInAppBrowser> browser = std::make_shared<DeviceBrowser>();
    return browser;
}
} // namespace

void InAppBrowser::OpenURL(const std::string& url, const DisplayOptions& options) {
    // Kept alive for the call, which may install another browser.
    auto browser = Installed();
    browser->OpenURL(url, options);
}

void InAppBrowser::ClearCache() {
    auto browser = Installed();
    browser->ClearCache();
}

void InAppBrowser::Install(std::shared_ptr<IInAppBrowser> browser) {
    Installed() = browser ? std::move(browser) : std::make_shared<DeviceBrowser>();
}

std::shared_ptr<IInAppBrowser> InAppBrowser::Current() { return Installed(); }

void InAppBrowser::ResetForTesting() { Install(nullptr); }

} // namespace platform::browser
