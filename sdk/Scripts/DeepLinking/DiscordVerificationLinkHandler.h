#pragma once
// The Discord verification of a stored code, as far as it is built: a submitted code is kept and the
// handler counts as waiting for its answer, which never comes here.
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::DeepLinking {

class DiscordVerificationLinkHandler {
public:
    DiscordVerificationLinkHandler() = delete;
    static constexpr const char* kPREF_KEY = "discord_verification";

    static void SubmitPromoCode(const std::string& code) {
        Submitted->push_back(code);
        WaitingToVerify = true;
    }
    static inline engine::RunStatic<bool> WaitingToVerify{false};
    static inline engine::RunStatic<std::vector<std::string>> Submitted;
};

} // namespace VantorSDK::Scripts::DeepLinking

RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::DiscordVerificationLinkHandler,
             "VantorSDK.Scripts.DeepLinking.DiscordVerificationLinkHandler")
