#pragma once
#include "platform/backend/Credential.h"

namespace platform::backend {

// Credentials of Google accounts ("google.com"), from the sign-in plugin's id token and/or access token.
class GoogleAuthProvider {
public:
    static constexpr const char* ProviderId = "google.com";
    static Credential GetCredential(std::string idToken, std::string accessToken);
};

} // namespace platform::backend
