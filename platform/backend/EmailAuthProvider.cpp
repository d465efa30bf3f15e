/*
 * Packs an e-mail and password into a Credential tagged with this provider's id, checking neither.
 */
#include "platform/backend/EmailAuthProvider.h"

namespace platform::backend {

Credential EmailAuthProvider::GetCredential(std::string email, std::string password) {
    Credential c;
    c._provider = ProviderId;
    c._email = std::move(email);
    c._password = std::move(password);
    return c;
}

} // namespace platform::backend
