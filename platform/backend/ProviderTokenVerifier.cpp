/*
 * Checks ES256 tokens against one public key, while IdTokenSigner takes the token apart and judges
 * its expiry.
 */
#include "platform/backend/ProviderTokenVerifier.h"

namespace platform::backend {

ProviderTokenVerifier::ProviderTokenVerifier(const std::string& publicKeyPem)
    : _key(rt::EcPublicKey::FromPem(publicKeyPem)) {}

IdTokenSigner::Verification ProviderTokenVerifier::Verify(const std::string& token, long long nowSeconds) const {
    auto parts = IdTokenSigner::Split(token);
    // An unusable PEM does not fail the constructor; it shows here, as Malformed for each token.
    if (!_key || !parts) return {};
    auto alg = parts->Header.find("alg");
    if (alg == parts->Header.end() || *alg != "ES256") return {};
    const bool valid = _key->VerifyEs256(parts->SigningInput, parts->Signature);
    return IdTokenSigner::Checked(std::move(*parts), valid, nowSeconds);
}

} // namespace platform::backend
