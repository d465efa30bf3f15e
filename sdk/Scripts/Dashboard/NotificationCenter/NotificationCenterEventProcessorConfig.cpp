/*
 * Hands the page's raw messages to the shared page-message walk, together with this processor, the
 * page's args and its log prefix.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterEventProcessorConfig.h"

namespace VantorSDK::Scripts::Config {

const Logging::LogPrefixer& NotificationCenterEventProcessorConfig::Log() {
    return Logging::LogPrefixer::Get<NotificationCenterEventProcessorConfig>();
}

rt::Task<bool> NotificationCenterEventProcessorConfig::HandleJsMessage(std::string rawMessage,
                                                                       std::shared_ptr<NotificationCenterArgs> args) {
    // The walk gets a Ref to this processor in place of the bare pointer.
    return WalkPageMessage(engine::Ref<NotificationCenterEventProcessorConfig>(this), std::move(rawMessage),
                           std::move(args), &Log());
}

} // namespace VantorSDK::Scripts::Config
