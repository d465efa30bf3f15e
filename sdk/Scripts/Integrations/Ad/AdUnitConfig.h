#pragma once
// The advert unit ids of the three formats (rewarded, interstitial, banner), as the reward configuration
// carries them under "adUnitIdList". An id of "NA" switches its format off. Value semantics.
#include "runtime/TypeName.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Integrations::Ad {

class AdUnitConfig {
public:
    using Json = nlohmann::ordered_json;

    // Null when the dictionary has no such key.
    std::optional<std::string> Rewarded;
    std::optional<std::string> Interstitial;
    std::optional<std::string> Banner;

    // Reads "rewarded", "interstitial" and "banner" as texts: a missing key gives null, a value that is
    // not a text is an invalid-cast failure; a null dictionary is an argument-null failure ("data").
    // Staging builds report the missing keys.
    static std::shared_ptr<const AdUnitConfig> From(const Json& data);

    // "AdUnitIds: Rewarded '…', Interstitial '…', Banner '…', Logged In: True|False"; for logs only.
    std::string ToString() const;

    friend bool operator==(const AdUnitConfig&, const AdUnitConfig&) = default;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::AdUnitConfig, "VantorSDK.Scripts.Integrations.Ad.AdUnitConfig")
