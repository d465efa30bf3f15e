#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"

namespace VantorSDK::Scripts::FirebaseScripts {

bool RemoteConfig::VerboseLoggingEnabled() const {
    if (!_fbRemoteConfig) return false;
    return _fbRemoteConfig->GetValue(kENABLE_VERBOSE_LOGGING).BooleanValue();
}

} // namespace VantorSDK::Scripts::FirebaseScripts
