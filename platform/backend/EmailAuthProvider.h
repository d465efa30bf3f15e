#pragma once
#include "platform/backend/Credential.h"

namespace platform::backend {

// Credentials of the e-mail/password provider ("password").
class EmailAuthProvider {
public:
    static constexpr const char* ProviderId = "password";
    static Credential GetCredential(std::string email, std::string password);
};

} // namespace platform::backend
