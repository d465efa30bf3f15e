#include "app/scenes/DashboardStandIn.h"

#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Constants/Events.h"
#include "sdk/Scripts/General/UpgradeCheck.h"

namespace app::scenes {

void DashboardStandIn::Start() {
    platform::navigation::GameEventMessages::Send(Constants::Events::ON_HIDE_LOADING_SCREEN);
    // The dashboard adds the forced upgrade check to itself at the end of its start-up, on every visit.
    gameObject()->AddComponent<VantorSDK::Scripts::General::UpgradeCheck>();
}

} // namespace app::scenes
