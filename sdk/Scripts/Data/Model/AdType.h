#pragma once
// Advert formats; the name is the value of every "ad_type" analytics parameter.
#include <cstdint>

namespace VantorSDK::Scripts::Integrations::Ad {

enum class AdType : std::int32_t { Rewarded = 0, Interstitial = 1, Banner = 2, Banned = 3 };

inline const char* ToString(AdType type) {
    switch (type) {
    case AdType::Rewarded: return "Rewarded";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Banner: return "Banner";
    case AdType::Banned: return "Banned";
    }
    return "Banned";
}

} // namespace VantorSDK::Scripts::Integrations::Ad
