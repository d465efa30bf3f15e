/*
 * Hides the mailbox part of an email address, keeping its first character and everything from the
 * last "@" on.
 */
#include "sdk/Scripts/Data/Model/PersonalDataMask.h"

namespace VantorSDK::Scripts::Data::Model {

std::string PersonalDataMask::MaskEmail(std::string_view email) {
    if (email.empty()) return {};
    auto at = email.rfind('@');
    if (at == std::string_view::npos) return "***";
    // An address that starts with "@" has no character to keep: "@example.com" gives
    // "***@example.com".
    std::string masked = at > 0 ? std::string(1, email.front()) : std::string();
    masked += "***";
    masked += email.substr(at);
    return masked;
}

std::string PersonalDataMask::MaskEmail(const std::optional<std::string>& email) {
    // The explicit view selects the other overload, since a plain string converts to either type.
    return email ? MaskEmail(std::string_view(*email)) : std::string();
}

} // namespace VantorSDK::Scripts::Data::Model
