/*
 * Packs the provider's id, tokens and nonce into a Credential just as they are given; nothing is
 * checked or refused at this point.
 */
#include "platform/backend/OAuthProvider.h"

namespace platform::backend {

Credential OAuthProvider::GetCredential(std::string providerId, std::string idToken, std::string rawNonce,
                                        std::string accessToken) {
    Credential c;
    c._provider = std::move(providerId);
    c._idToken = std::move(idToken);
    c._rawNonce = std::move(rawNonce);
    c._accessToken = std::move(accessToken);
    return c;
}

} // namespace platform::backend
