#pragma once
// The referral-details button's label: the Android wording whenever it is enabled.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

namespace engine {
class TextLabel;
}

namespace VantorSDK::Scripts::Referral {

class ReferralButtonText : public engine::Component {
public:
    static constexpr const char* kANDROID_REFERRAL_BUTTON_TEXT = "Refer and earn";
    static constexpr const char* kIOS_REFERRAL_BUTTON_TEXT = "Refer a friend";

    engine::Ref<engine::TextLabel> referralButtonText;

    void OnEnable() override;
};

} // namespace VantorSDK::Scripts::Referral

RT_TYPE_NAME(VantorSDK::Scripts::Referral::ReferralButtonText, "VantorSDK.Scripts.Referral.ReferralButtonText")
