/*
 * Builds a Google credential by moving both tokens into it as given, without contacting the
 * backend.
 */
#include "platform/backend/GoogleAuthProvider.h"

namespace platform::backend {

Credential GoogleAuthProvider::GetCredential(std::string idToken, std::string accessToken) {
    Credential c;
    c._provider = ProviderId;
    c._idToken = std::move(idToken);
    c._accessToken = std::move(accessToken);
    return c;
}

} // namespace platform::backend
