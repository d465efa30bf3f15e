/*
 * Rewrites the label on each enable, replacing whatever text it held; an unassigned label is
 * skipped.
 */
#include "sdk/Scripts/Referral/ReferralButtonText.h"

#include "engine/ui/TextLabel.h"

namespace VantorSDK::Scripts::Referral {

void ReferralButtonText::OnEnable() {
    if (referralButtonText) referralButtonText->SetText(kANDROID_REFERRAL_BUTTON_TEXT);
}

} // namespace VantorSDK::Scripts::Referral
