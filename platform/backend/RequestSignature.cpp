/*
 * Signs a request by joining its values in a fixed key order, adding the user id and the signing
 * key, and hashing the text with SHA-1 into Base64. VerifySignature builds the same text again and
 * compares the result with the request's own "sig". Both sides must agree on that text byte for
 * byte, so a change to the key order or to the way a value is written breaks existing signatures.
 */
#include "platform/backend/RequestSignature.h"

#include "runtime/Crypto.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform::backend {
namespace {

// The ranges do not overlap: underscore 1, digits 10 to 19, letters 100 to 125 in either case,
// other bytes from 1000. So "a_" sorts before "a1", and "a1" before "aB".
int PrimaryWeight(unsigned char c) {
    if (c == '_') return 1;
    if (c >= '0' && c <= '9') return 10 + (c - '0');
    if (c >= 'a' && c <= 'z') return 100 + (c - 'a');
    if (c >= 'A' && c <= 'Z') return 100 + (c - 'A');
    return 1000 + c;
}

int CaseWeight(unsigned char c) { return c >= 'A' && c <= 'Z' ? 1 : 0; }

// The order in which the caller filled the map must not affect the signature.
std::vector<std::string> SortedKeys(const nlohmann::ordered_json& map) {
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(it.key());
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return CompareSignatureKeys(a, b) < 0; });
    return keys;
}

// An empty object passes and adds nothing to the text. Null is allowed inside such a map and
// skipped later, whereas a null at the top level throws.
bool IsTextMap(const nlohmann::ordered_json& value) {
    if (!value.is_object()) return false;
    for (const auto& item : value)
        if (!item.is_string() && !item.is_null()) return false;
    return true;
}

// Adds just the value, with no separator; the key serves the error message alone.
void AppendValue(std::string& out, const std::string& key, const nlohmann::ordered_json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        throw rt::NullReferenceException("the value of '" + key + "' is null and cannot be signed");
    case nlohmann::json::value_t::string: out += value.get_ref<const std::string&>(); return;
    case nlohmann::json::value_t::boolean: out += value.get<bool>() ? "True" : "False"; return;
    case nlohmann::json::value_t::number_integer: out += std::to_string(value.get<std::int64_t>()); return;
    case nlohmann::json::value_t::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); return;
    case nlohmann::json::value_t::number_float: out += rt::FormatDouble(value.get<double>()); return;
    case nlohmann::json::value_t::array: out += kListValueText; return;
    case nlohmann::json::value_t::object:
        if (IsTextMap(value)) {
            for (const auto& inner : SortedKeys(value)) {
                const auto& item = value.find(inner).value();
                if (item.is_string()) out += item.get_ref<const std::string&>();
            }
        } else {
            out += kMapValueText;
        }
        return;
    default: out += value.dump(); return;
    }
}

} // namespace

// Case counts last, after the letters and the length: "ab" comes before "AB", and "AB" before
// "abc".
int CompareSignatureKeys(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int wa = PrimaryWeight(static_cast<unsigned char>(a[i]));
        int wb = PrimaryWeight(static_cast<unsigned char>(b[i]));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i) {
        int ca = CaseWeight(static_cast<unsigned char>(a[i]));
        int cb = CaseWeight(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

// For {"b": 2, "a": "x"} with user "u1" and key "k" the text is "x2u1k". Without a user that part
// is left out.
std::string SignatureInput(const nlohmann::ordered_json& request, const std::optional<std::string>& userId,
                           std::string_view signingKey) {
    std::string out;
    if (request.is_object()) {
        for (const auto& key : SortedKeys(request)) {
            // A signature cannot cover itself, and on verification the request arrives with "sig"
            // in it.
            if (key == "sig") continue;
            AppendValue(out, key, request.find(key).value());
        }
    }
    if (userId) out += *userId;
    out += signingKey;
    return out;
}

std::string SignatureHash(std::string_view text) { return rt::Base64Encode(rt::Sha1(text)); }

std::string ComputeSignature(const nlohmann::ordered_json& request, const std::optional<std::string>& userId,
                             std::string_view signingKey) {
    return SignatureHash(SignatureInput(request, userId, signingKey));
}

bool VerifySignature(const nlohmann::ordered_json& request, const std::optional<std::string>& userId,
                     std::string_view signingKey) {
    auto sig = request.find("sig");
    if (sig == request.end() || !sig->is_string()) return false;
    std::string expected;
    try {
        expected = ComputeSignature(request, userId, signingKey);
    } catch (const rt::Exception&) {
        // A request that cannot be signed, such as one with a null value, counts as not verified
        // instead of throwing.
        return false;
    }
    return rt::FixedTimeEquals(expected, sig->get_ref<const std::string&>());
}

} // namespace platform::backend
