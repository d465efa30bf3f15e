#pragma once
// The message center's configuration asset ("Notification Center Config"): the template of a whole
// message-center overlay, from which a scene without a manager gets one.
#include "engine/Prefab.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/LazyScriptableObjectSingleton.h"

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

class NotificationCenterManager;

class NotificationCenterConfig : public General::LazyScriptableObjectSingleton<NotificationCenterConfig> {
public:
    engine::Prefab notificationCenterManagerTemplate;

    // The scene's manager; without one, a new one from the template: under the SDK's root canvas's layer
    // in the current scene when the SDK's root object exists, else kept across scene loads. A copy that
    // fails half-way is destroyed and the failure passed on.
    NotificationCenterManager* GetOrCreateNotificationCenter();

    // "notificationCenterManagerTemplate": a template path.
    void Deserialize(const nlohmann::json& data) override;
};

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterConfig,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterConfig")
VANTOR_RESOURCE_LOCATION(VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterConfig,
                         "Notification Center Config")
