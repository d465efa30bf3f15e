/*
 * Turns one dictionary of wire data into three texts and prints them. From sends a JSON null to
 * the shared Empty value and runs everything else through the dictionary check, the key check and
 * the public constructor. That constructor refuses nulls, so null texts come only from Empty,
 * which uses the private default constructor.
 */
#include "sdk/Scripts/Data/Model/CrossPromotionFile.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Data::Model {

CrossPromotionFile::CrossPromotionFile(std::optional<std::string> url, std::optional<std::string> bundleId,
                                       std::optional<std::string> landingUrl) {
    // The first null in parameter order is the one named, and no member is set before all three
    // checks pass.
    if (!url) throw rt::ArgumentNullException("url");
    if (!bundleId) throw rt::ArgumentNullException("bundleId");
    if (!landingUrl) throw rt::ArgumentNullException("landingUrl");
    _url = std::move(url);
    _bundleId = std::move(bundleId);
    _landingUrl = std::move(landingUrl);
}

const CrossPromotionFile& CrossPromotionFile::Empty() {
    static const CrossPromotionFile empty;
    return empty;
}

CrossPromotionFile CrossPromotionFile::From(const nlohmann::ordered_json& data) {
    if (data.is_null()) return Empty();
    WireConvert::RequireDictionary(data, "cross-promotion entry");
    static const std::vector<std::string> keys = {"url", "bundleid", "landingurl"};
    // A missing key is only reported here; the read below still gives "" for it.
    Extensions::DictionaryExtensions::CheckHasKeys(data, [](const std::string& missing) {
        RecordHooks::ConsoleError("CrossPromotionFile has missing keys: " + missing);
    }, keys);
    return CrossPromotionFile(WireConvert::TextOrEmpty(data, "url"), WireConvert::TextOrEmpty(data, "bundleid"),
                              WireConvert::TextOrEmpty(data, "landingurl"));
}

bool CrossPromotionFile::IsEmpty() const {
    // Each null test comes before its dereference.
    return !_url || _url->empty() || !_bundleId || _bundleId->empty() || !_landingUrl || _landingUrl->empty();
}

std::string CrossPromotionFile::ToString() const {
    return "Url: " + WireConvert::TextOf(_url) + ", BundleId: " + WireConvert::TextOf(_bundleId) +
           ", LandingUrl: " + WireConvert::TextOf(_landingUrl);
}

} // namespace VantorSDK::Scripts::Data::Model
