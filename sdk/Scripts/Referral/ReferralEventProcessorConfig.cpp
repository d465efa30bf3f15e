/*
 * Hands the referral page's messages to the shared page-message walk together with the processor
 * itself, the caller's arguments and this type's log prefix, so that an unhandled message is
 * reported under the referral processor's name.
 */
#include "sdk/Scripts/Referral/ReferralEventProcessorConfig.h"

namespace VantorSDK::Scripts::Config {

const Logging::LogPrefixer& ReferralEventProcessorConfig::Log() {
    return Logging::LogPrefixer::Get<ReferralEventProcessorConfig>();
}

rt::Task<bool> ReferralEventProcessorConfig::HandleJsMessage(std::string rawMessage,
                                                             std::shared_ptr<ReferralArgs> args) {
    return WalkPageMessage(engine::Ref<ReferralEventProcessorConfig>(this), std::move(rawMessage), std::move(args),
                           &Log());
}

} // namespace VantorSDK::Scripts::Config
