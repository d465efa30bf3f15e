#pragma once
// The versions the build carries: the application's own, and the SDK version records kept as text
// resources ("SharedSDK_version", "VantorSDK_version"). Each record is loaded once, at its first use,
// and the outcome (the record, or the failure) is kept for the run. Readable from any thread: a first
// read off the main thread has the main thread load it and waits for that.
#include "SharedSDK/Scripts/Build/Version.h"
#include "engine/ScriptableObject.h"
#include "runtime/TypeName.h"

#include <optional>
#include <string>

namespace SharedSDK::Scripts::General {

class AppVersionInfo : public engine::ScriptableObject {
public:
    static constexpr const char* kVANTOR_SDK_VERSION = "VantorSDK_version";
    static constexpr const char* kSHARED_SDK_VERSION = "SharedSDK_version";

    // The application's version as the platform reports it.
    static std::string AppVersion();
    // From the shared foundation's record; without it: InvalidOperationException "Shared SDK is not present".
    static std::int32_t BuildNumber();
    static std::string SharedSdkVersion();
    // From the rewards SDK's record; without it: InvalidOperationException "Vantor SDK is not present".
    static std::string VantorSdkVersion();
    // "1.0.7 (412)", with " [STAGING]" after it outside production.
    static std::string FullVersion();

private:
    static const Build::Version& SharedVersion();
    static const std::optional<Build::Version>& VantorVersion();
};

} // namespace SharedSDK::Scripts::General

RT_TYPE_NAME(SharedSDK::Scripts::General::AppVersionInfo, "SharedSDK.Scripts.General.AppVersionInfo")
