#pragma once
// The more-games panel's builder, as far as it is built: nothing to build yet, so a start is over at
// once and counted.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::CrossPromotion {

class VantorGamesHandler : public engine::Component {
public:
    void Initialize() { ++initializations; }
    int initializations = 0;
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::VantorGamesHandler, "VantorSDK.Scripts.CrossPromotion.VantorGamesHandler")
