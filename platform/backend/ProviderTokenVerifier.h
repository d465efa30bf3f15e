#pragma once
// Checks provider tokens (Google id tokens, Facebook access tokens, Apple id tokens): three-part tokens
// signed ES256 by the sign-in stand-ins, whose private key never reaches the identity service. Only the
// public key is held here, so nothing the backend or the program's settings carry can make a token.
// A token with another "alg" (an HMAC keyed with the public key's text among them) is malformed.
#include "platform/backend/IdTokenSigner.h"
#include "runtime/EcKeys.h"

#include <optional>
#include <string>

namespace platform::backend {

class ProviderTokenVerifier {
public:
    // Text that is not a P-256 public key (or none) refuses every token.
    explicit ProviderTokenVerifier(const std::string& publicKeyPem);
    IdTokenSigner::Verification Verify(const std::string& token, long long nowSeconds) const;

private:
    std::optional<rt::EcPublicKey> _key;
};

} // namespace platform::backend
