#pragma once
// The splash scene's way on until the splash and terms gate is built: once started it opens "loading"
// in place of the splash, as the splash's continue does.
#include "engine/Component.h"

namespace app::scenes {

class SplashStandIn : public engine::Component {
public:
    void Start() override;
};

} // namespace app::scenes
