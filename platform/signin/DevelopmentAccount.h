#pragma once
// The account a sign-in stand-in answers with when nothing else is scripted: the provider account id
// ("sub"), its e-mail address and name. Its tokens are signed by the stand-ins' own minter, which the
// identity service can only verify.
#include "platform/signin/ProviderTokenMinter.h"

#include <memory>
#include <string>

namespace platform::signin {

struct DevelopmentAccount {
    std::string Sub;
    std::string Email;
    std::string Name;
    std::shared_ptr<const ProviderTokenMinter> Minter;

    bool IsSet() const { return Minter && !Sub.empty(); }
    std::string Token(const std::string& providerId) const { return Minter->Mint(providerId, Sub, Email, Name); }
};

} // namespace platform::signin
