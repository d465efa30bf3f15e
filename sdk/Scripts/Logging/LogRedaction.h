#pragma once
// Masks secrets in text that leaves the device or reaches the console: id tokens (three-part JWTs),
// push registration tokens ("<id>:APA91..." and other long token runs) and e-mail addresses.
#include <string>
#include <string_view>

namespace VantorSDK::Scripts::Logging {

class LogRedaction {
public:
    LogRedaction() = delete;
    static constexpr const char* kRedacted = "<redacted>";

    // Tokens always; e-mail addresses when maskEmails (text that leaves the device).
    static std::string Redact(std::string_view text, bool maskEmails = true);
    // "j***@example.com"
    static std::string MaskEmail(std::string_view email);
};

} // namespace VantorSDK::Scripts::Logging
