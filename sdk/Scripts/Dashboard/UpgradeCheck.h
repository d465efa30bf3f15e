#pragma once
// The forced upgrade check: the dashboard adds this component to itself whenever its scene starts. Once
// the backend connection is ready it asks "requiresUpgrade" whether the running version must be
// upgraded; when it must, the next frame shows a blocking alert whose only button opens the game's store
// page and quits. A failed check counts as "no upgrade needed".
//
// The answer lives in a static flag, so a reply that arrives after its component was destroyed is
// shown by the next instance at its first frame.
#include "engine/Component.h"
#include "engine/RunStatic.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::FirebaseScripts {
class FirebaseManager;
}

namespace VantorSDK::Scripts::General {

class UpgradeCheck : public engine::Component {
public:
    static constexpr const char* UpgradeCheckFunc = "requiresUpgrade";

    // The running app's version, read when the check starts.
    std::string AppVersion;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void BlockUser();
    // Opens the game's store page, then quits.
    static void ShowAppListing();
    static void KillApp();

    static bool ShouldBlockUser() { return shouldBlockUser; }
    // Whether this component's check has had its answer (or failed).
    bool HasChecked() const { return _check && _check.IsCompleted(); }

private:
    engine::Routine WaitAndCheck();
    static rt::Task<> CheckForUpgradeAsync(engine::Ref<FirebaseScripts::FirebaseManager> manager, std::string appVersion);

    engine::Ref<FirebaseScripts::FirebaseManager> firebaseManager;
    rt::Task<> _check;
    // Set by the answer, consumed by the first frame of any instance of the run that sees it.
    static inline engine::RunStatic<bool> shouldBlockUser{false};
};

} // namespace VantorSDK::Scripts::General

RT_TYPE_NAME(VantorSDK::Scripts::General::UpgradeCheck, "VantorSDK.Scripts.General.UpgradeCheck")
