#pragma once
// The message-center actions that need no backend reply of their own, assets of the message-center
// processor's chain ("Event Config/Notification Center Event Processor Config"):
//   UpdateUserRewardConfigHandler   "updateUserRewardConfig"  refreshes the reward configuration;
//   ReloadNotificationHandler       "reload"                  reloads the page;
//   CloseNotificationCenterHandler  "close"                   closes the message center;
//   BackButtonHandler               "setBackButton"           the go-back button (page messages only);
//   LaunchAppHandler                "launchApp"               another installed app, else its fallback;
//   OpenExternalLinkHandler         "openExternal"            a link outside this app;
//   PlaySoundHandler                "playSound"               an interface sound of its list.
// Each answers handled once its action ran (LaunchAppHandler's link without a bundle id excepted), also
// when its arguments were missing or wrong. Addresses pass UrlGuard (web addresses only) before they
// open; a refused one is logged and the action still counts as handled. Main thread only.
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterBaseHandler.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

class UpdateUserRewardConfigHandler : public NotificationCenterBaseHandler {
public:
    std::string ActionName() const override { return "updateUserRewardConfig"; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args) override;
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;
    // Signed out: an error line. Otherwise a refresh that reuses one in flight; its failure is logged.
    static rt::Task<> UpdateUserRewardConfig();
};

class ReloadNotificationHandler : public NotificationCenterBaseHandler {
public:
    std::string ActionName() const override { return "reload"; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args) override;
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;
};

class CloseNotificationCenterHandler : public NotificationCenterBaseHandler {
public:
    std::string ActionName() const override { return "close"; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args) override;
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;
};

class BackButtonHandler : public NotificationCenterBaseHandler {
public:
    std::string ActionName() const override { return "setBackButton"; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args) override;
    // "visible" and "redirectToDashboard" must be JSON booleans.
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;
};

class LaunchAppHandler : public NotificationCenterBaseHandler {
public:
    static constexpr const char* kBUNDLE_ID_KEY = "bundleId";
    static constexpr const char* kFALLBACK_URL = "fallbackUrl";

    std::string ActionName() const override { return "launchApp"; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args) override;
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;
    // The installed app, else the fallback address (when one is given and it passes UrlGuard).
    static void Launch(const std::string& bundleId, const std::string* fallbackUrl);
};

class OpenExternalLinkHandler : public NotificationCenterBaseHandler {
public:
    std::string ActionName() const override { return "openExternal"; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args) override;
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;
    // A link that targets this app is ignored with a warning; FormatException for one that is no address.
    static void Open(const std::string& link);
};

class PlaySoundHandler : public NotificationCenterBaseHandler {
public:
    static constexpr const char* kSOUND_NAME_KEY = "sound";

    struct SoundEntry {
        std::string clipName;
        engine::Ref<engine::AudioClip> clip;
    };
    // Editor-set: the first entry whose clipName equals the name (ignoring case) plays.
    std::vector<SoundEntry> availableSounds;

    std::string ActionName() const override { return "playSound"; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args) override;
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;
    void PlaySound(const std::string& soundName) const;

    // "availableSounds": [{"clipName": name, "clip": the audio clip's name}, ...].
    void Deserialize(const nlohmann::json& data) override;
};

// Makes the message-center handlers nameable by the processor's asset ("$type").
void RegisterNotificationCenterHandlerTypes();

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::UpdateUserRewardConfigHandler,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.UpdateUserRewardConfigHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::ReloadNotificationHandler,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.ReloadNotificationHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::CloseNotificationCenterHandler,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.CloseNotificationCenterHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::BackButtonHandler,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.BackButtonHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::LaunchAppHandler,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.LaunchAppHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::OpenExternalLinkHandler,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.OpenExternalLinkHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::PlaySoundHandler,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.PlaySoundHandler")
