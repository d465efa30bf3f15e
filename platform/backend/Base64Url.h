#pragma once
// URL-safe Base64 without padding, as JSON web tokens use it.
#include <optional>
#include <string>
#include <string_view>

namespace platform::backend {

class Base64Url {
public:
    static std::string Encode(std::string_view bytes);
    // The bytes, or nothing when the text is not URL-safe Base64 (padding is accepted and ignored).
    static std::optional<std::string> Decode(std::string_view text);
    // Random bytes from the system's cryptographic generator, encoded.
    static std::string RandomToken(size_t bytes);
};

} // namespace platform::backend
