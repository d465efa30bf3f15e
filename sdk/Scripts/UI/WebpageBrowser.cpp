/*
 * Turns button clicks into pages in the in-app browser. Each page button plays the click, reports
 * an analytics event, logs the address and ends in OpenPage, which alone decides whether an
 * address may be opened. Custom addresses take the same way without sound and event, so a new
 * entry point should also go through OpenPage.
 */
#include "sdk/Scripts/UI/WebpageBrowser.h"

#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "platform/browser/InAppBrowser.h"
#include "sdk/Scripts/Constants/Analytics.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Constants/URLs.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::General {

namespace {
using Logging::ULog;
using Analytics = ::Constants::Analytics;

constexpr const char* kTermsTitle = "Terms & Privacy";
constexpr const char* kSupportTitle = "Help Center";

void PlayClick() {
    // Without a sound-effects instance the click is silent and the page still opens.
    if (auto* sounds = UI::SoundEffects::Instance()) sounds->PlaySound(sounds->uiButton1.Get());
}

// The event carries a parameter with the fixed value 1; the event's name tells the buttons apart.
void SendClicked(const char* event) { ULog::LogEvent(event, Analytics::GENERIC_STRING_PARAM, std::int64_t{1}); }

void LogOpening(const std::string& url) { ULog::LogLong("WebpageBrowser: Opening URL [MOBILE ONLY]: " + url); }
} // namespace

void WebpageBrowser::OnTermsButtonClicked() {
    PlayClick();
    SendClicked(Analytics::EVENT_CLICKED_TERMSPRIVACY);
    auto url = Data::GameConfig::TermsURL();
    LogOpening(url);
    OpenPage(kTermsTitle, url);
}

// Reports the same event and shows the same title as the other terms buttons, so analytics cannot
// tell them apart.
void WebpageBrowser::OnDashboardTermsButtonClicked() {
    PlayClick();
    SendClicked(Analytics::EVENT_CLICKED_TERMSPRIVACY);
    auto url = Data::GameConfig::DashboardTermsURL();
    LogOpening(url);
    OpenPage(kTermsTitle, url);
}

void WebpageBrowser::OnVantorTermsButtonClicked() {
    PlayClick();
    SendClicked(Analytics::EVENT_CLICKED_TERMSPRIVACY);
    auto url = ::Constants::URLs::VANTOR_TERMS();
    LogOpening(url);
    OpenPage(kTermsTitle, url);
}

void WebpageBrowser::OnSupportButtonClicked() {
    PlayClick();
    auto url = Data::GameConfig::SupportURL();
    LogOpening(url);
    SendClicked(Analytics::EVENT_CLICKED_SUPPORT);
    OpenPage(kSupportTitle, url);
}

// The address is logged before OpenPage checks it, so a refused one still appears in this line.
void WebpageBrowser::OpenCustomURL(const std::string& title, const std::string& url) {
    LogOpening(url);
    OpenPage(title, url);
}

// Anything but http and https is dropped with a warning that names the scheme alone; the caller
// gets no result and no exception.
void WebpageBrowser::OpenPage(const std::string& title, const std::string& url) {
    if (!SharedSDK::Scripts::Utility::UrlGuard::IsWebAddress(url)) {
        // The address itself stays out of the line: it may come from outside and carry anything.
        auto scheme = SharedSDK::Scripts::Utility::UrlGuard::SchemeOf(url);
        ULog::LogWarning("WebpageBrowser: not opening an address that is not http or https (scheme '" + scheme + "')");
        return;
    }
    platform::browser::InAppBrowser::OpenURL(url, {.pageTitle = title, .hidesHistoryButtons = true, .hidesTopBar = false, .backButtonText = {}});
}

void WebpageBrowser::OnClearCacheClicked() { platform::browser::InAppBrowser::ClearCache(); }

} // namespace VantorSDK::Scripts::General
