/*
 * Decides from the filled-in fields whether a credential can be used at all.
 */
#include "platform/backend/Credential.h"

namespace platform::backend {

bool Credential::IsValid() const {
    if (_provider.empty()) return false;
    if (_provider == "password") return !_email.empty();
    return !_idToken.empty() || !_accessToken.empty();
}

} // namespace platform::backend
