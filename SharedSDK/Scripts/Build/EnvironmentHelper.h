#pragma once
// The build environment. This is a production build: the answers are fixed when the program is built,
// and the emulator settings of development builds refuse or ignore what is asked of them.
#include "engine/RunStatic.h"
#include "runtime/Enum.h"
#include "runtime/TypeName.h"

#include <cstdint>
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

// The publisher of the build.
enum class Company : int32_t {
    Vantor = 0,
    Lumeny = 1,
    Brisko = 2,
};

class EnvironmentHelper {
public:
    EnvironmentHelper() = delete;

    static constexpr const char* ENVIRONMENT_TYPE_FILE = "./Assets/Resources/environment_type.txt";
    static constexpr const char* kIP_ADDRESS_PREF_KEY = "__FirebaseEmulatorIPAddress__";
    static constexpr const char* kLOCAL_HOST = "localhost:5001";

    static bool IsProduction();
    static bool IsStaging();
    static bool IsCloudBuilt();
    static EnvironmentType GetDefaultEnvironment();
    // The environment, decided once on first read.
    static EnvironmentType Environment();
    static std::string StagingLabelText();

    // Whether the engine writes its console lines out.
    static bool IsLoggingEnabled();
    static bool IsInternalUseOnly() { return IsLoggingEnabled(); }
    // From the application's company name, compared exactly: "Vantor", "Lumeny", "Brisko Games". Any
    // other name: ArgumentOutOfRangeException "companyName", "<name> is not a known company name".
    static Company WhichCompany();

    // Production builds refuse these: InvalidOperationException "do not call this in prod builds".
    static std::string LocalHost();
    static std::string EmulatorIPAddress();
    // Stored under kIP_ADDRESS_PREF_KEY and saved at once (main thread).
    static void SetEmulatorIPAddress(const std::string& address);

    // Only outside production, and only once asked for.
    static bool IsEmulationDesired();
    // Refused in production with an error line; an emulator already in use cannot be switched off.
    static void SetIsEmulationDesired(bool desired);
    static bool IsEmulated() { return _isEmulated; }
    static void SetIsEmulated(bool emulated) { _isEmulated = emulated; }
    // Always fails: "emulation was not desired", or, when it was, that emulation should never have begun.
    static void ConfirmEmulated();

private:
    static inline engine::RunStatic<bool> _emulateIfPossible{false};
    static inline engine::RunStatic<bool> _isEmulated{false};
};

} // namespace SharedSDK::Scripts::Build

RT_ENUM_NAMES(SharedSDK::Scripts::Build::EnvironmentType, {SharedSDK::Scripts::Build::EnvironmentType::PROD, "PROD"},
              {SharedSDK::Scripts::Build::EnvironmentType::STAGE, "STAGE"},
              {SharedSDK::Scripts::Build::EnvironmentType::STAGE_DEV1, "STAGE_DEV1"},
              {SharedSDK::Scripts::Build::EnvironmentType::STAGE_DEV2, "STAGE_DEV2"},
              {SharedSDK::Scripts::Build::EnvironmentType::STAGE_DEV3, "STAGE_DEV3"},
              {SharedSDK::Scripts::Build::EnvironmentType::EMULATORSTAGE, "EMULATORSTAGE"})
RT_ENUM_NAMES(SharedSDK::Scripts::Build::Company, {SharedSDK::Scripts::Build::Company::Vantor, "Vantor"},
              {SharedSDK::Scripts::Build::Company::Lumeny, "Lumeny"},
              {SharedSDK::Scripts::Build::Company::Brisko, "Brisko"})
RT_TYPE_NAME(SharedSDK::Scripts::Build::EnvironmentHelper, "SharedSDK.Scripts.Build.EnvironmentHelper")
