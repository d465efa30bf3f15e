#pragma once
// The connectivity watchdog: a persistent service that fetches a plain web page every 10 seconds while
// the app believes it is online. A failed probe shows the blocking "Network Status" alert, whose dismissal
// probes again, and raises OnConnectionLost; a good one raises OnConnectionFound. IsConnected is set
// after the signals, so their listeners still see the previous verdict. It shows an alert, so it sits
// with the screens; the backend utilities below it read its flag through FirebaseScripts::NetworkHooks.
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/Singleton.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Helper {

class CheckNetworkHandler : public General::Singleton<CheckNetworkHandler> {
public:
    static constexpr double kINTERNET_CHECK_INTERVAL = 10.0;
    static constexpr int kMAX_RETRIES_IN_SCENARIO = 3;
    static constexpr double kRETRY_DELAY_IN_SCENARIO = 1.0;

    // The page every probe fetches: the deployment setting "siteToCheck" unless the run names another
    // (the program points it at its own media host).
    static inline engine::RunStatic<std::string> SITE_TO_CHECK;
    static std::string SiteToCheck();
    // Points the backend utilities' network hooks at this handler (start-up).
    static void InstallNetworkHooks();

    // Raised after every successful probe, and after the lost-connection alert has been queued.
    static inline engine::RunStatic<rt::Event<>> OnConnectionFound{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnConnectionLost{engine::kPrepared, &General::WithEmptyHandler};

    // Editor settings: in the editor only, replace the device's answers by overrideNetworkAvailable.
    bool overrideReachability = false;
    bool overrideNetworkAvailable = true;

    bool IsConnected = true;
    // The verdict of the live watchdog; true while there is none (it starts out connected).
    static bool IsKnownConnected();
    bool IsInternetReachable() const;

    // One probe as a routine of the handler; the dismiss callback of the lost-connection alert.
    void CheckConnectionAsync();
    void ConnectionLost(const std::string& reason);
    static void ConnectionFound();

    void Awake() override;
    void Update() override;

private:
    static engine::Routine WatchLoop(engine::Ref<CheckNetworkHandler> self);
    static engine::Routine ConfirmStillConnected(engine::Ref<CheckNetworkHandler> self);
    static engine::Routine RunConnectionCheck(engine::Ref<CheckNetworkHandler> self, int retries);
};

} // namespace VantorSDK::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Scripts::Helper::CheckNetworkHandler, "VantorSDK.Scripts.Helper.CheckNetworkHandler")
