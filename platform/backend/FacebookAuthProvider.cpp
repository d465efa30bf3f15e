/*
 * Wraps an access token in a Credential tagged with this provider's id, without checking it.
 */
#include "platform/backend/FacebookAuthProvider.h"

namespace platform::backend {

Credential FacebookAuthProvider::GetCredential(std::string accessToken) {
    Credential c;
    c._provider = ProviderId;
    c._accessToken = std::move(accessToken);
    return c;
}

} // namespace platform::backend
