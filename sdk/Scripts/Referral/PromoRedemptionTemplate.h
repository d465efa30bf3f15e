#pragma once
// The promo-code form's objects, as the editor laid them out: the code field, the submit button and
// the loading screen over them. Templates belong to one engine: register once the engine exists.
#include "sdk/Scripts/Referral/PromoRedemptionManager.h"

namespace VantorSDK::Scripts::Referral {

inline constexpr const char* kPromoRedemptionTemplate = "Prefabs/Promo Code Form";

void RegisterPromoRedemptionTemplate();

} // namespace VantorSDK::Scripts::Referral
