#pragma once
// The static events every provider adapter raises, one set per adapter class (Owner): the end of an
// attempt without a credential, and the credential with what to do with it. A credential of an unlink
// is empty (the provider id says what goes).
#include "engine/RunStatic.h"
#include "platform/backend/Credential.h"
#include "runtime/Event.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <string>

namespace VantorSDK::Scripts::Account {

template <class Owner>
class AuthAdapterEvents {
public:
    using Credential = platform::backend::Credential;
    using AuthEvents0 = rt::Event<>;
    // (credential, provider name; a provider id for an unlink)
    using AuthEvents2 = rt::Event<Credential, std::string>;
    // (credential, provider name, e-mail)
    using AuthEvents3 = rt::Event<Credential, std::string, std::string>;
    // (credential, provider name, e-mail, password)
    using AuthEvents4 = rt::Event<Credential, std::string, std::string, std::string>;

    static inline engine::RunStatic<AuthEvents0> OnCancel{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents2> OnUnlink{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents2> OnLink{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents2> OnReauth{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents3> OnAuth{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents4> OnLoginAndLink{engine::kPrepared, &General::WithEmptyHandler};
};

} // namespace VantorSDK::Scripts::Account
