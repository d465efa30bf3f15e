/*
 * Looks up an app's attribution token in the current deployment settings at each call.
 */
#include "sdk/Scripts/Constants/Adjust.h"

#include "platform/deployment/DeploymentSettings.h"

namespace Constants {

std::string Adjust::AppToken(const std::string& bundleId) {
    return platform::deployment::DeploymentSettings::Current()->AdjustAppToken(bundleId);
}

} // namespace Constants
