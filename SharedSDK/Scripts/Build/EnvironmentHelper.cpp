#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"

namespace SharedSDK::Scripts::Build {

bool EnvironmentHelper::IsProduction() { return true; }

bool EnvironmentHelper::IsStaging() { return false; }

bool EnvironmentHelper::IsCloudBuilt() { return true; }

EnvironmentType EnvironmentHelper::GetDefaultEnvironment() { return EnvironmentType::PROD; }

EnvironmentType EnvironmentHelper::Environment() {
    static const EnvironmentType current = GetDefaultEnvironment();
    return current;
}

std::string EnvironmentHelper::StagingLabelText() { return "PRODUCTION"; }

} // namespace SharedSDK::Scripts::Build
