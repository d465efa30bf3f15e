#pragma once
// Opens the game's and the SDK's web pages in the in-app browser, with a click sound and an analytics
// event per button. A component placed in a scene (buttons are wired to it); only http and https
// addresses are opened.
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <string>

namespace VantorSDK::Scripts::General {

class WebpageBrowser : public SingleInstance<WebpageBrowser> {
public:
    void OnTermsButtonClicked();
    void OnDashboardTermsButtonClicked();
    void OnVantorTermsButtonClicked();
    void OnSupportButtonClicked();
    // With the log line, without sound or analytics.
    void OpenCustomURL(const std::string& title, const std::string& url);
    // Without sound, analytics or log line.
    void OpenPage(const std::string& title, const std::string& url);
    void OnClearCacheClicked();
};

} // namespace VantorSDK::Scripts::General

RT_TYPE_NAME(VantorSDK::Scripts::General::WebpageBrowser, "VantorSDK.Scripts.General.WebpageBrowser")
