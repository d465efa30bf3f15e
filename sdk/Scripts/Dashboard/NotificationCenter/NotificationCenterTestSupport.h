/*
 * Prepares a booted backend and a built message center, then lets tests act as the web page.
 * Set-up installs the scripted plugin and the remote values before booting, and builds the objects
 * once the page address has arrived. The load helpers read the plugin's latest view, while others
 * raise configuration updates, read alerts and analytics, and write the action handler assets.
 * Players are not signed in by set-up; a test does that when it needs to.
 */
#pragma once
// The message center as the dashboard places it, over the scripted web views, for the tests of the
// manager and the pop-ups: a signed-in player, the server naming the page and its host, and helpers that
// play the page's part.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/webview/ScriptedWebView.h"
#include "platform/webview/WebViewPlugin.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterTemplate.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Dashboard::NotificationCenter::testing {

// Ends without a slash, and the tests expect "popup/7/" straight after it, so the expected address
// contains "centerpopup/7/".
inline constexpr const char* kCenter = "https://nc.test/center";

class NotificationCenterFixture : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The plugin and remote values must be in place before BootReady, and the manager is built
    // only after the address is known. A failed ASSERT leaves just this function, with manager and
    // button still null.
    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::webview::WebViewPlugin::Install(plugin);
        backend->SetRemoteConfig({{"nc_uri", kCenter}, {"web_view_domain_whitelist", "https://nc.test"}});
        firebase = BootReady();
        ASSERT_TRUE(RunUntil([] { return FirebaseScripts::RemoteConfig::Instance()->NotificationCenterUri() == kCenter; }));
        manager = BuildNotificationCenter(nullptr);
        button = BuildNotificationCenterButton(nullptr, manager);
        fx.Frames(2);
    }
    // The plugin is reset before the base fixture takes the rest down, so the next test installs
    // its own.
    void TearDown() override {
        platform::webview::WebViewPlugin::ResetForTesting();
        BackendTestFixture::TearDown();
    }

    // Returns once the user data manager reports the sign-in, not merely the backend. A failed
    // ASSERT ends this helper only; its caller carries on.
    void SignInPlayer() {
        SignIn(firebase);
        ASSERT_TRUE(RunUntil([] { return Data::UserDataManager::Instance()->IsSignedIn(); }));
    }
    // A reward configuration carrying this message-center data, announced as the server's.
    static void Announce(std::optional<nlohmann::ordered_json> notificationCenter) {
        // Only raises the update event and does not itself store the configuration on the manager.
        // With no value, listeners receive a configuration without message-center data.
        auto config = std::make_shared<Data::Model::UserRewardConfig>();
        config->NotificationCenterData = std::move(notificationCenter);
        Data::UserDataManager::UserRewardConfigUpdated->Raise(config);
    }

    // Needs a view to exist; check HasView first, as the helpers below do.
    platform::webview::ScriptedWebView& View() { return plugin->Last(); }
    bool HasView() const { return !plugin->Views().empty(); }
    std::string LastLoad() { return HasView() && !View().LoadedUrls().empty() ? View().LoadedUrls().back() : ""; }
    // Frames until the view is asked for a page, which then loads at that address.
    bool AnswerNextLoad(size_t loadsBefore) {
        // Compares counts rather than addresses, so loading the same page again is noticed as
        // well. It gives up with false when the frames run out.
        if (!RunUntil([&] { return HasView() && View().LoadedUrls().size() > loadsBefore; })) return false;
        // Started comes before loaded, as a real page reports it; both carry the newest address.
        View().PageStarted(LastLoad());
        View().PageLoaded(LastLoad());
        return true;
    }
    // Counts the latest view's loads only, so a newly created view begins again at 0.
    size_t Loads() { return HasView() ? View().LoadedUrls().size() : 0; }

    // The titles of the alerts shown and queued.
    static std::vector<std::string> Alerts() {
        std::vector<std::string> titles;
        // Without a manager there can be no alerts, and asking for the instance is avoided.
        // Otherwise the alert on screen comes first, then the queue in order.
        if (!Popups::AlertManager::IsCreated()) return titles;
        auto* alerts = Popups::AlertManager::Instance();
        if (alerts->CurrentAlert()) titles.push_back(alerts->CurrentAlert()->Title);
        for (const auto& alert : alerts->Queue()) titles.push_back(alert->Title);
        return titles;
    }
    static int EventsNamed(const std::string& name) {
        int count = 0;
        // Counts exact name matches over all recorded events, including those logged before the
        // step under test.
        for (const auto& record : platform::backend::FirebaseAnalytics::Events()) count += record.Name == name ? 1 : 0;
        return count;
    }

    // The message-center chain as the program ships it: the nine handlers in their order, the two windows
    // and the dashboard's interface sounds the sound list names.
    void WriteActionHandlerAssets() {
        // Each row holds the file name, the type name and extra JSON fields. The extra text is
        // pasted in after the type, so it is either empty or begins with a comma.
        const char* handlers[][3] = {
            {"Activate Multiplier Handler", "ActivateMultiplierHandler", R"(, "windowTemplate": "Prefabs/Activate Multiplier Window")"},
            {"Redeem Vantor Point Gift Handler", "RedeemVantorPointGiftHandler",
             R"(, "windowTemplate": "Prefabs/Redeem Vantor Point Gift Window")"},
            {"Update User Reward Config Handler", "UpdateUserRewardConfigHandler", ""},
            {"Reload Notification Handler", "ReloadNotificationHandler", ""},
            {"Close Notification Center Handler", "CloseNotificationCenterHandler", ""},
            {"Back Button Handler", "BackButtonHandler", ""},
            {"Launch App Handler", "LaunchAppHandler", ""},
            {"Open External Link Handler", "OpenExternalLinkHandler", ""},
            {"Play Sound Handler", "PlaySoundHandler",
             R"(, "availableSounds": [{"clipName": "click", "clip": "uiButton1"}, {"clipName": "error", "clip": "uiError"}])"}};
        std::string list;
        for (const auto& [file, type, fields] : handlers) {
            fx.WriteResource(std::string("Event Config/Notification Center Handlers/") + file + ".json",
                             std::string(R"({"$type": "VantorSDK.Scripts.Dashboard.NotificationCenter.)") + type + "\"" + fields + "}");
            // The separator is left out for the first entry only, so two files A and B give "…/A",
            // "…/B" in the table's order.
            list += std::string(list.empty() ? "" : ", ") + "\"Event Config/Notification Center Handlers/" + file + "\"";
        }
        fx.WriteResource("Event Config/Notification Center Event Processor Config.json",
                         R"({"$type": "VantorSDK.Scripts.Config.NotificationCenterEventProcessorConfig", "handlers": [)" + list + "]}");
    }

    // Made with the fixture itself, so it exists before SetUp installs it, and shared so the tests
    // can still inspect its views.
    std::shared_ptr<platform::webview::ScriptedWebViewPlugin> plugin = std::make_shared<platform::webview::ScriptedWebViewPlugin>();
    FirebaseScripts::FirebaseManager* firebase = nullptr;
    NotificationCenterManager* manager = nullptr;
    engine::Button* button = nullptr;
};

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter::testing
