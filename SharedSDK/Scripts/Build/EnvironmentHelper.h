#pragma once
// The build environment. This is a production build: the answers are fixed when the program is built.
#include "runtime/Enum.h"
#include "runtime/TypeName.h"

#include <string>

namespace SharedSDK::Scripts::Build {

enum class EnvironmentType : int32_t {
    PROD = 0,
    STAGE = 1,
    STAGE_DEV1 = 2,
    STAGE_DEV2 = 3,
    STAGE_DEV3 = 4,
    EMULATORSTAGE = 5,
};

class EnvironmentHelper {
public:
    EnvironmentHelper() = delete;

    static constexpr const char* ENVIRONMENT_TYPE_FILE = "./Assets/Resources/environment_type.txt";

    static bool IsProduction();
    static bool IsStaging();
    static bool IsCloudBuilt();
    static EnvironmentType GetDefaultEnvironment();
    // The environment, decided once on first read.
    static EnvironmentType Environment();
    static std::string StagingLabelText();
};

} // namespace SharedSDK::Scripts::Build

RT_ENUM_NAMES(SharedSDK::Scripts::Build::EnvironmentType, {SharedSDK::Scripts::Build::EnvironmentType::PROD, "PROD"},
              {SharedSDK::Scripts::Build::EnvironmentType::STAGE, "STAGE"},
              {SharedSDK::Scripts::Build::EnvironmentType::STAGE_DEV1, "STAGE_DEV1"},
              {SharedSDK::Scripts::Build::EnvironmentType::STAGE_DEV2, "STAGE_DEV2"},
              {SharedSDK::Scripts::Build::EnvironmentType::STAGE_DEV3, "STAGE_DEV3"},
              {SharedSDK::Scripts::Build::EnvironmentType::EMULATORSTAGE, "EMULATORSTAGE"})
RT_TYPE_NAME(SharedSDK::Scripts::Build::EnvironmentHelper, "SharedSDK.Scripts.Build.EnvironmentHelper")
