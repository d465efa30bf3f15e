#pragma once
#include "platform/backend/Credential.h"

namespace platform::backend {

// Credentials of other OAuth providers, Apple ("apple.com") among them: the provider's id token, the raw
// nonce whose SHA-256 the token must carry, and an optional access token.
class OAuthProvider {
public:
    static Credential GetCredential(std::string providerId, std::string idToken, std::string rawNonce,
                                    std::string accessToken);
};

} // namespace platform::backend
