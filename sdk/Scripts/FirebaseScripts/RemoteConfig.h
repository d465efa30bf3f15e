#pragma once
// Remote configuration: typed getters over the backend's tuning keys, with defaults.
#include "platform/backend/FirebaseRemoteConfig.h"
#include "sdk/Scripts/General/Singleton.h"

#include <memory>

namespace VantorSDK::Scripts::FirebaseScripts {

class RemoteConfig : public General::Singleton<RemoteConfig> {
public:
    static constexpr const char* kENABLE_VERBOSE_LOGGING = "enable_verbose_logging";

    // The first fetch has finished, whatever its outcome.
    bool IsServerRemoteConfigInitialized = false;

    // "enable_verbose_logging", false by default.
    bool VerboseLoggingEnabled() const;

    // The backend SDK's client (set by the start-up routine).
    std::shared_ptr<platform::backend::FirebaseRemoteConfig> _fbRemoteConfig;
};

} // namespace VantorSDK::Scripts::FirebaseScripts

RT_TYPE_NAME(VantorSDK::Scripts::FirebaseScripts::RemoteConfig, "VantorSDK.Scripts.FirebaseScripts.RemoteConfig")
