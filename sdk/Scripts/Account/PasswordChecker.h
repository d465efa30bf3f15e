#pragma once
// Asks a public breached-password range service whether a password has appeared in known breaches,
// without the password or its whole digest leaving the device: only the first five hexadecimal digits
// of its SHA-1 digest are sent ("/range/" + those five), and the service's lines of 35-digit suffixes
// are compared here with the rest. The password is never logged. The service's base address is a
// deployment setting ("passwordRangeServiceUrl").
//
// A connection error counts as no breach found; any other answer is read like one. done() is set once
// the check has finished. One check at a time per component.
#include "engine/Component.h"
#include "engine/Routine.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Account {

class PasswordChecker : public engine::Component {
public:
    bool done = false;
    bool isSecure = false;

    void CheckPassword(const std::string& password);
    bool IsDone() const { return done; }
    bool PasswordIsSecure() const { return isSecure; }

private:
    static engine::Routine GetRequest(engine::Ref<PasswordChecker> self, std::string url, std::string suffix);
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::PasswordChecker, "VantorSDK.Scripts.Account.PasswordChecker")
