#pragma once
// A finished sign-in's static event, one per class that raises it (Owner: the sign-in view AuthHandler
// and the credential handler CredentialHandler derive from it, so readers write
// CredentialHandler::OnAuthComplete). Declared here, below the account's folder, so that the dashboard
// announces a sign-in without reaching the account's classes: it names the event
// AuthCompleteEvents<CredentialHandler>::OnAuthComplete.
//
// Each run's event starts with one empty handler.
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <string>

namespace VantorSDK::Scripts::Account {

template <class Owner>
struct AuthCompleteEvents {
    // Every successful sign-in (not a re-authentication): the uid.
    static inline engine::RunStatic<rt::Event<std::string>> OnAuthComplete{engine::kPrepared,
                                                                           &General::WithEmptyHandler};
};

} // namespace VantorSDK::Scripts::Account
