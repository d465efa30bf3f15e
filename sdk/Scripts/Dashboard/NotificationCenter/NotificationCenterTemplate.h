#pragma once
// The message center's objects, as the editor laid them out: an overlay (hidden until opened) whose
// animator shows it on activation and hides it when "Visible" goes false, a window holding the header
// (tinted background, close and go-back buttons), the pop-up frame's close button and the web view;
// and, on the dashboard, the message button with its new-messages badge. Templates belong to one
// engine: register once the engine exists.
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"

namespace engine {
class Transform;
}

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

inline constexpr const char* kNotificationCenterTemplate = "Prefabs/Notification Center";
// How long the overlay's appear and hide animations play.
inline constexpr float kOverlayAnimationSeconds = 0.25f;

// Registers kNotificationCenterTemplate with the running engine (again for every new engine).
void RegisterNotificationCenterTemplate();
// Makes the message center's objects under parent; the manager they drive.
NotificationCenterManager* BuildNotificationCenter(engine::Transform* parent);
// Makes the dashboard's message button with its badge under parent and hands both to the manager.
engine::Button* BuildNotificationCenterButton(engine::Transform* parent, NotificationCenterManager* manager);

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
