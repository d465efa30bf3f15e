/*
 * Issues and checks HS256 tokens with one secret key. Sign encodes the header and claims and
 * appends the MAC of that text; Verify splits a token, insists on HS256, computes the MAC again
 * and leaves the verdict to Checked. Split and Checked use no key, so ProviderTokenVerifier shares
 * them for another signature scheme.
 */
#include "platform/backend/IdTokenSigner.h"

#include "platform/backend/Base64Url.h"
#include "runtime/Exceptions.h"
#include "runtime/Json.h"
#include "runtime/Text.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace platform::backend {

IdTokenSigner::IdTokenSigner(std::string key) : _key(std::move(key)) {
    // The member is tested because the parameter has already been moved from.
    if (_key.empty()) throw rt::ArgumentException("the signing key must not be empty", "key");
}

IdTokenSigner IdTokenSigner::WithRandomKey() {
    std::string key(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1)
        throw rt::InvalidOperationException("the random generator failed");
    return IdTokenSigner(std::move(key));
}

std::string IdTokenSigner::Mac(const std::string& signingInput) const {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), _key.data(), static_cast<int>(_key.size()),
              reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size(), mac, &length))
        throw rt::InvalidOperationException("HMAC-SHA256 failed");
    // The length is passed on because a MAC may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(mac), length);
}

std::string IdTokenSigner::Sign(const nlohmann::ordered_json& claims) const {
    nlohmann::ordered_json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    // The MAC covers the encoded text, so a verifier never has to write the JSON again in the same
    // form.
    std::string input = Base64Url::Encode(header.dump()) + "." + Base64Url::Encode(claims.dump());
    return input + "." + Base64Url::Encode(Mac(input));
}

std::optional<IdTokenSigner::Parts> IdTokenSigner::Split(const std::string& token) {
    auto parts = rt::Split(token, '.');
    if (parts.size() != 3) return std::nullopt;
    auto header = Base64Url::Decode(parts[0]);
    auto payload = Base64Url::Decode(parts[1]);
    auto signature = Base64Url::Decode(parts[2]);
    if (!header || !payload || !signature) return std::nullopt;
    auto claims = rt::ParseJson(*payload);
    auto head = rt::ParseJson(*header);
    if (!claims || !claims->is_object() || !head || !head->is_object()) return std::nullopt;
    return Parts{std::move(*head), std::move(*claims), parts[0] + "." + parts[1], std::move(*signature)};
}

// The claims are filled in even for a bad signature or an expired token, so a caller must look at
// Status before relying on them.
IdTokenSigner::Verification IdTokenSigner::Checked(Parts parts, bool signatureValid, long long nowSeconds) {
    Verification result;
    result.Claims = std::move(parts.Claims);
    if (!signatureValid) {
        result.Status = Check::BadSignature;
        return result;
    }
    auto exp = result.Claims.find("exp");
    // A missing or non-integer "exp" counts as expired. The limit itself is too late: exp 1000
    // passes at 999 and fails at 1000.
    if (exp == result.Claims.end() || !exp->is_number_integer() || exp->get<long long>() <= nowSeconds) {
        result.Status = Check::Expired;
        return result;
    }
    result.Status = Check::Valid;
    return result;
}

IdTokenSigner::Verification IdTokenSigner::Verify(const std::string& token, long long nowSeconds) const {
    auto parts = Split(token);
    if (!parts) return {};
    auto alg = parts->Header.find("alg");
    // The algorithm is fixed here and not chosen by the token; another "alg" gives the default
    // result, Malformed.
    if (alg == parts->Header.end() || *alg != "HS256") return {};
    std::string expected = Mac(parts->SigningInput);
    // The sizes are compared first because CRYPTO_memcmp reads expected.size() bytes from both
    // sides.
    const bool valid = parts->Signature.size() == expected.size() &&
                       CRYPTO_memcmp(parts->Signature.data(), expected.data(), expected.size()) == 0;
    return Checked(std::move(*parts), valid, nowSeconds);
}

// Looks at neither the header nor the signature, and unlike Split may return JSON that is not an
// object.
std::optional<nlohmann::ordered_json> IdTokenSigner::DecodePayload(const std::string& token) {
    auto parts = rt::Split(token, '.');
    if (parts.size() != 3) return std::nullopt;
    auto payload = Base64Url::Decode(parts[1]);
    if (!payload) return std::nullopt;
    return rt::ParseJson(*payload);
}

} // namespace platform::backend
