#pragma once
#include "platform/backend/Credential.h"

namespace platform::backend {

// Credentials of Facebook accounts ("facebook.com"), from the login SDK's access token text.
class FacebookAuthProvider {
public:
    static constexpr const char* ProviderId = "facebook.com";
    static Credential GetCredential(std::string accessToken);
};

} // namespace platform::backend
