#pragma once
// Cross promotion of the maker's other games, as far as it is built: the more-games panel's builder
// (nothing to build yet, so a start is over at once and counted) and the carousel that is shown or
// hidden. The promotion list itself is CrossPromotionCheck's.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::CrossPromotion {

class VantorGamesHandler : public engine::Component {
public:
    void Initialize() { ++initializations; }
    int initializations = 0;
};

class CrossPromotionContainer : public engine::Component {
public:
    void Show(bool active) { shown = active; }
    bool shown = false;
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::VantorGamesHandler, "VantorSDK.Scripts.CrossPromotion.VantorGamesHandler")
RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::CrossPromotionContainer,
             "VantorSDK.Scripts.CrossPromotion.CrossPromotionContainer")
