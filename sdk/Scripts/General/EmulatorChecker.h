#pragma once
// Reports once per run to analytics when the app seems to run on an emulator. Created when the backend
// connection wakes.
#include "sdk/Scripts/General/Singleton.h"

namespace VantorSDK::Scripts::General {

class EmulatorChecker : public Singleton<EmulatorChecker> {
public:
    void Awake() override;
};

} // namespace VantorSDK::Scripts::General

RT_TYPE_NAME(VantorSDK::Scripts::General::EmulatorChecker, "VantorSDK.Scripts.General.EmulatorChecker")
