#pragma once
// One media file of the cross promotion: the picture or video, the promoted game and the page a tap opens.
#include "runtime/TypeName.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace VantorSDK::Scripts::Data::Model {

class CrossPromotionFile {
public:
    // Null arguments are argument-null failures; empty texts are accepted.
    CrossPromotionFile(std::optional<std::string> url, std::optional<std::string> bundleId,
                       std::optional<std::string> landingUrl);

    // All three texts null.
    static const CrossPromotionFile& Empty();
    // Never fails on a dictionary: a missing or non-text entry reads as "". A JSON null gives Empty.
    static CrossPromotionFile From(const nlohmann::ordered_json& data);

    const std::optional<std::string>& Url() const { return _url; }
    const std::optional<std::string>& BundleId() const { return _bundleId; }
    const std::optional<std::string>& LandingUrl() const { return _landingUrl; }

    // Any of the three texts null or empty.
    bool IsEmpty() const;
    std::string ToString() const;

    bool operator==(const CrossPromotionFile&) const = default;

private:
    CrossPromotionFile() = default;

    std::optional<std::string> _url;
    std::optional<std::string> _bundleId;
    std::optional<std::string> _landingUrl;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::CrossPromotionFile, "VantorSDK.Scripts.Data.Model.CrossPromotionFile")
