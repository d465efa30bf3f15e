/*
 * Stores four independent sign-in flags and hands out one shared all-false instance, built on the
 * first call and alive until the program ends.
 */
#include "sdk/Scripts/FirebaseScripts/ProviderInfo.h"

namespace VantorSDK::Scripts::Data::Model {

ProviderInfo::ProviderInfo(bool hasPassword, bool hasGoogle, bool hasFacebook, bool hasApple)
    : _hasPassword(hasPassword), _hasGoogle(hasGoogle), _hasFacebook(hasFacebook), _hasApple(hasApple) {}

const ProviderInfo& ProviderInfo::Invalid() {
    static const ProviderInfo invalid(false, false, false, false);
    return invalid;
}

} // namespace VantorSDK::Scripts::Data::Model
