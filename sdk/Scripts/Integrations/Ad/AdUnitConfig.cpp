#include "sdk/Scripts/Integrations/Ad/AdUnitConfig.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Integrations::Ad {

using Data::Model::WireConvert;

std::shared_ptr<const AdUnitConfig> AdUnitConfig::From(const Json& data) {
    if (data.is_null()) throw rt::ArgumentNullException("data");
    // Staging builds only: "interstitial" and "banner" are checked, under the label "rewarded".
    Extensions::DictionaryExtensions::LogIfMissingKeys(data, "rewarded", {"interstitial", "banner"});
    auto config = std::make_shared<AdUnitConfig>();
    config->Rewarded = WireConvert::Text(data, "rewarded");
    config->Interstitial = WireConvert::Text(data, "interstitial");
    config->Banner = WireConvert::Text(data, "banner");
    return config;
}

std::string AdUnitConfig::ToString() const {
    const bool signedIn = Data::Model::RecordHooks::IsUserDataManagerSignedIn();
    return "AdUnitIds: Rewarded '" + Rewarded.value_or("") + "', Interstitial '" + Interstitial.value_or("") +
           "', Banner '" + Banner.value_or("") + "', Logged In: " + WireConvert::BoolText(signedIn);
}

} // namespace VantorSDK::Scripts::Integrations::Ad
