#pragma once
// The dashboard's part in the scene flow until the dashboard is built: once set up (started) it tells the
// loading screen to hide ("OnHideLoad") and adds the forced upgrade check to itself; its play button is
// the play entry's way to a game.
#include "engine/Component.h"

namespace app::scenes {

class DashboardStandIn : public engine::Component {
public:
    void Start() override;
};

} // namespace app::scenes
