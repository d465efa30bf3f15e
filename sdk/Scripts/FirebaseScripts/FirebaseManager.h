#pragma once
// The connection to the hosted backend.
#include "sdk/Scripts/General/Singleton.h"

namespace VantorSDK::Scripts::FirebaseScripts {

class RemoteConfig;

class FirebaseManager : public General::Singleton<FirebaseManager> {
public:
    // Set once start-up has finished.
    bool isReady = false;
    RemoteConfig* remoteConfig = nullptr;

    bool IsReady() const { return isReady; }
    RemoteConfig* GetRemoteConfigs() const { return remoteConfig; }
};

} // namespace VantorSDK::Scripts::FirebaseScripts

RT_TYPE_NAME(VantorSDK::Scripts::FirebaseScripts::FirebaseManager, "VantorSDK.Scripts.FirebaseScripts.FirebaseManager")
