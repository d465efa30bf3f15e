#pragma once
// Masks secrets in text that leaves the device or reaches the console: id tokens (three-part JWTs),
// push registration tokens ("<id>:APA91..." and other long token runs), LNURL withdrawal links and e-mail
// addresses.
#include <string>
#include <string_view>

namespace VantorSDK::Scripts::Logging {

class LogRedaction {
public:
    LogRedaction() = delete;
    static constexpr const char* kRedacted = "<redacted>";

    // Tokens and withdrawal links always; e-mail addresses when maskEmails (text that leaves the device).
    static std::string Redact(std::string_view text, bool maskEmails = true);
    // A link with every query value (and the fragment) masked, its keys kept: links carry codes.
    // "app://promo?code=AB12&x" gives "app://promo?code=<redacted>&x".
    static std::string WithoutQueryValues(std::string_view link);
    // "j***@example.com"
    static std::string MaskEmail(std::string_view email);
};

} // namespace VantorSDK::Scripts::Logging
