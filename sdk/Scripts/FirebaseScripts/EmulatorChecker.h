#pragma once
// Reports once per run to analytics ("app_emulated") when the app seems to run on an emulator. Created
// when the backend connection wakes; once tracking is allowed it waits for the connection to be ready
// and asks the advert-mediation SDK whether the device is physical. Nothing else changes.
#include "engine/Routine.h"
#include "sdk/Scripts/General/Singleton.h"

namespace VantorSDK::Scripts::General {

class EmulatorChecker : public Singleton<EmulatorChecker> {
public:
    void Awake() override;
    void Start() override;

    // Starts the report routine; registered with the consent gate.
    void CanSendLogs();
    engine::Routine ReportEmulatorUse();
};

} // namespace VantorSDK::Scripts::General

RT_TYPE_NAME(VantorSDK::Scripts::General::EmulatorChecker, "VantorSDK.Scripts.General.EmulatorChecker")
