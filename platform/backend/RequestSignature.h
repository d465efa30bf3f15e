#pragma once
// The request signature "sig" that the client adds to every callable request and the backend checks.
//
// Input text: the request's keys in signature order (see CompareSignatureKeys); for each key its value's
// text — a map whose values are all texts (or null) contributes those texts in the signature order of
// its own keys (nulls add nothing); texts stand as they are; integers in decimal; other numbers as
// rt::FormatDouble writes them; booleans "True"/"False"; a list or any other map the fixed type texts
// kListValueText and kMapValueText. Then the user id (nothing when signed out), then the signing key.
// The signature is the standard Base64 (with padding) of the SHA-1 digest of the input's UTF-8 bytes.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform::backend {

inline constexpr const char* kListValueText = "System.Collections.Generic.List`1[System.Object]";
inline constexpr const char* kMapValueText = "System.Collections.Generic.Dictionary`2[System.String,System.Object]";

// Signature order, the same on both ends whatever the device's locale: letters compare without regard to
// case first (underscore before digits before letters, a shorter prefix first); only when two keys are
// equal that way does case count, lower case first. Characters outside A-Z, a-z, 0-9 and '_' sort after
// the letters by their byte value. Returns <0, 0 or >0.
int CompareSignatureKeys(std::string_view a, std::string_view b);

// The text that is hashed. A null value in the request fails with rt::NullReferenceException, since it
// has no text to sign. The "sig" key itself is left out, so that the backend can recompute it.
std::string SignatureInput(const nlohmann::ordered_json& request, const std::optional<std::string>& userId,
                           std::string_view signingKey);

// Base64(SHA-1(text)).
std::string SignatureHash(std::string_view text);

std::string ComputeSignature(const nlohmann::ordered_json& request, const std::optional<std::string>& userId,
                             std::string_view signingKey);

// True when the request's "sig" is the signature of the rest of it.
bool VerifySignature(const nlohmann::ordered_json& request, const std::optional<std::string>& userId,
                     std::string_view signingKey);

} // namespace platform::backend
