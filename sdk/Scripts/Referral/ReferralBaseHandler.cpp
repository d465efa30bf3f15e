/*
 * Refuses deep links by throwing at the call itself, as that overload is no coroutine, and hands
 * page messages to PageMessageAction with the subclass's HandleAction as callback.
 */
#include "sdk/Scripts/Referral/ReferralBaseHandler.h"

#include "runtime/Exceptions.h"

namespace VantorSDK::Scripts::Referral {

rt::Task<bool> ReferralBaseHandler::Handle(DeepLinking::DeepLinkInfo, Args) {
    throw rt::NotImplementedException();
}

rt::Task<bool> ReferralBaseHandler::Handle(std::string rawJsMessage, Json message, ArgsPtr args) {
    return PageMessageAction(rawJsMessage, message, [&] { return HandleAction(rawJsMessage, message, std::move(args)); });
}

} // namespace VantorSDK::Scripts::Referral
