/*
 * Looks up a publisher's mediation key in the current deployment settings, keeping no copy here.
 */
#include "sdk/Scripts/Constants/Ads.h"

#include "platform/deployment/DeploymentSettings.h"

namespace Constants {

std::string Ads::MaxSDKKey(const std::string& publisherLabel) {
    return platform::deployment::DeploymentSettings::Current()->MaxSdkKey(publisherLabel);
}

} // namespace Constants
