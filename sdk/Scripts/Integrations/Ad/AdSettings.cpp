/*
 * Both overloads hand the options to the current mediation SDK object, with or without a country
 * and a state. In the editor they stop earlier: the values are logged and the call returns, so the
 * SDK is not reached there. The class keeps no state of its own.
 */
#include "sdk/Scripts/Integrations/Ad/AdSettings.h"

#include "engine/Application.h"
#include "platform/ads/AdMediationSdk.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::Integrations::Ad {

namespace {
// Gives {"a", "b"} as "a,b" and an empty list as empty text. The text goes into the editor log
// lines only; the SDK receives the list itself.
std::string Joined(const std::vector<std::string>& options) {
    std::string joined;
    for (const auto& option : options) joined += (joined.empty() ? "" : ",") + option;
    return joined;
}
} // namespace

void AdSettings::SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions) {
    if (engine::Application::isEditor()) {
        Logging::ULog::Log("SetDataProcessingOptions: params set: " + Joined(dataProcessingOptions) + " (no effect in editor)");
        return;
    }
    // The nullopt values say that no country or state was given, which is distinct from passing 0
    // for them.
    platform::ads::AdMediationSdk::Current()->SetDataProcessingOptions(dataProcessingOptions, std::nullopt, std::nullopt);
}

void AdSettings::SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions, int country, int state) {
    if (engine::Application::isEditor()) {
        Logging::ULog::Log(fmt::format("{}: params set: {}, country = {}, state = {} (no effect in editor)",
                                       "SetDataProcessingOptions", Joined(dataProcessingOptions), country, state));
        return;
    }
    platform::ads::AdMediationSdk::Current()->SetDataProcessingOptions(dataProcessingOptions, country, state);
}

} // namespace VantorSDK::Scripts::Integrations::Ad
