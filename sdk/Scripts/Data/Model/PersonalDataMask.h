#pragma once
// Masks personal data in text that may leave the device (log lines also go to analytics).
#include "runtime/TypeName.h"

#include <optional>
#include <string>
#include <string_view>

namespace VantorSDK::Scripts::Data::Model {

class PersonalDataMask {
public:
    PersonalDataMask() = delete;
    // "jane@example.com" gives "j***@example.com"; text without an "@" gives "***"; null and empty stay as they are.
    static std::string MaskEmail(std::string_view email);
    static std::string MaskEmail(const std::optional<std::string>& email);
    static std::string MaskEmail(const char* email) { return MaskEmail(std::string_view(email ? email : "")); }
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::PersonalDataMask, "VantorSDK.Scripts.Data.Model.PersonalDataMask")
