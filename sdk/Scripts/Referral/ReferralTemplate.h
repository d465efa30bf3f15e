#pragma once
// The referral panel's objects, as the editor laid them out: the dashboard's referral-details button
// (its label a ReferralButtonText) with its decorative line and the points-history button, and the
// sliding panel (hidden until opened) whose animator slides it in while "Visible" is true, holding the
// title, the close button and the web view. Templates belong to one engine: register once it exists.
#include "sdk/Scripts/Referral/ReferralHandler.h"

namespace engine {
class Transform;
}

namespace VantorSDK::Scripts::Referral {

inline constexpr const char* kReferralPanelTemplate = "Prefabs/Referral Panel";
// How long the panel's slide plays.
inline constexpr float kReferralSlideSeconds = 0.25f;

void RegisterReferralPanelTemplate();
// Makes the referral objects under parent; the handler they drive.
ReferralHandler* BuildReferralPanel(engine::Transform* parent);

} // namespace VantorSDK::Scripts::Referral
