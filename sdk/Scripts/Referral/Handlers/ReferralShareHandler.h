#pragma once
// The referral page's share button: {"action": "shareReferralUrl", "referralUrl": "<link>"} offers the
// link in the native share sheet. A message without a text "referralUrl" is logged as an error; either
// way the message is taken, so the chain ends here.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Referral/ReferralBaseHandler.h"

#include <string>

namespace VantorSDK::Scripts::Referral::Handlers {

class ReferralShareHandler : public ReferralBaseHandler {
public:
    static constexpr const char* kACTION = "shareReferralUrl";
    static constexpr const char* kREFERRAL_URL_KEY = "referralUrl";
    static constexpr const char* kSHARE_TEXT =
        "Join me on Vantor and earn free cash or crypto! Use my referral link to get started: ";
    static constexpr const char* kSHARE_TITLE = "Vantor Referral Link";

    std::string ActionName() const override { return kACTION; }
    // NotImplementedException: the share button is a page message only.
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args) override;
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;

    // Opens the share sheet with the link; an empty link shares nothing.
    static void ShareReferralUrl(const std::string& referralUrl);
};

} // namespace VantorSDK::Scripts::Referral::Handlers

RT_TYPE_NAME(VantorSDK::Scripts::Referral::Handlers::ReferralShareHandler,
             "VantorSDK.Scripts.Referral.Handlers.ReferralShareHandler")
