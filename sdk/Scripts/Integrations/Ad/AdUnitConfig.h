#pragma once
// The advert unit ids of the three formats (rewarded, interstitial, banner), as the server sends them
// (the reply of "getGameAdUnitIdList", and "adUnitIdList" in the reward configuration). An id of "NA"
// switches its format off. Value semantics; the advert mediator keeps the newest ids in the preference
// store so that the next start can initialise the advert SDK before the server answers.
#include "runtime/TypeName.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Integrations::Ad {

class AdUnitConfig {
public:
    using Json = nlohmann::ordered_json;
    using Id = std::optional<std::string>;

    static constexpr const char* kRewardedPref = "lastRewardedAdUnitId";
    static constexpr const char* kInterstitialPref = "lastInterstitialAdUnitId";
    static constexpr const char* kBannerPref = "lastBannerAdUnitId";

    // Null when the dictionary has no such key.
    Id Rewarded;
    Id Interstitial;
    Id Banner;

    // All ids null.
    AdUnitConfig() = default;
    // Each id must be present: a null one is an argument-null failure naming it.
    AdUnitConfig(Id rewarded, Id interstitial, Id banner);
    // A copy of other; a null other is an argument-null failure ("other").
    explicit AdUnitConfig(const std::shared_ptr<const AdUnitConfig>& other);

    // All three empty texts, and all three "NA".
    static const AdUnitConfig& Empty();
    static const AdUnitConfig& AllNa();

    AdUnitConfig Clone() const { return *this; }
    // A missing or empty rewarded or banner id, or an interstitial id that is missing, empty or blank.
    bool IsEmpty() const;
    bool AreAllNA() const;

    // The ids stored by the last Save (missing ones are empty texts).
    static AdUnitConfig Load();
    // Writes the three ids to the preference store and saves it.
    void Save() const;

    // Reads "rewarded", "interstitial" and "banner" as texts: a missing key gives null, a value that is
    // not a text is an invalid-cast failure; a null dictionary is an argument-null failure ("data").
    // Staging builds report the missing keys (LogAnyMissingKeys).
    static std::shared_ptr<const AdUnitConfig> From(const Json& data);
    // Staging builds only: one error line naming which of the three keys the dictionary lacks. Other
    // builds look at nothing.
    static void LogAnyMissingKeys(const Json& data);

    // "AdUnitIds: Rewarded '…', Interstitial '…', Banner '…', Logged In: True|False"; for logs only.
    std::string ToString() const;
    // The three ids joined by "," (a null id as empty text).
    std::string ToShortString() const;
    // ((hash(Rewarded) · 397) xor hash(Interstitial)) · 397 xor hash(Banner); a null id hashes to 0.
    std::int32_t GetHashCode() const;

    friend bool operator==(const AdUnitConfig&, const AdUnitConfig&) = default;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

template <>
struct std::hash<VantorSDK::Scripts::Integrations::Ad::AdUnitConfig> {
    std::size_t operator()(const VantorSDK::Scripts::Integrations::Ad::AdUnitConfig& ids) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(ids.GetHashCode()));
    }
};

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::AdUnitConfig, "VantorSDK.Scripts.Integrations.Ad.AdUnitConfig")
