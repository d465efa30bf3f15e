#include "app/scenes/DashboardStandIn.h"

#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Constants/Events.h"

namespace app::scenes {

void DashboardStandIn::Start() {
    platform::navigation::GameEventMessages::Send(Constants::Events::ON_HIDE_LOADING_SCREEN);
}

} // namespace app::scenes
