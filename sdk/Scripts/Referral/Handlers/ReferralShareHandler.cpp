/*
 * Takes the share message from the referral page, checks its link and passes it to the native
 * share sheet.
 */
#include "sdk/Scripts/Referral/Handlers/ReferralShareHandler.h"

#include "platform/share/ShareSheet.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

namespace VantorSDK::Scripts::Referral::Handlers {

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<ReferralShareHandler>(); }
} // namespace

rt::Task<bool> ReferralShareHandler::HandleAction(DeepLinking::DeepLinkInfo, Args) {
    // Thrown straight to the caller, not through a returned task, as this is no coroutine.
    throw rt::NotImplementedException();
}

rt::Task<bool> ReferralShareHandler::HandleAction(std::string, Json message, ArgsPtr) {
    // A message that is no object gets the end iterator, so it is logged like a missing key.
    auto url = message.is_object() ? message.find(kREFERRAL_URL_KEY) : message.end();
    if (url != message.end() && url->is_string())
        ShareReferralUrl(url->get<std::string>());
    else
        Log().LogError("missing valid referralUrl key");
    return rt::FromResult(true);
}

void ReferralShareHandler::ShareReferralUrl(const std::string& referralUrl) {
    Log().Log("ShareReferralUrl(" + referralUrl + ")");
    if (referralUrl.empty()) return;
    platform::share::ShareSheet::Share(kSHARE_TEXT + referralUrl, kSHARE_TITLE);
}

} // namespace VantorSDK::Scripts::Referral::Handlers
