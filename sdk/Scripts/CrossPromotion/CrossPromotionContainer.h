#pragma once
// The carousel's slot on the dashboard: shown (Show(true), while the play button is unavailable) once
// the cross-promotion list's videos are on disk and there is at least one, hidden at once by
// Show(false). Main thread only; the wait is frame-stepped.
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "runtime/TypeName.h"

#include <optional>

namespace VantorSDK::Scripts::CrossPromotion {

class CrossPromotionCheck;

class CrossPromotionContainer : public engine::Component {
public:
    // The carousel's visible root.
    engine::Ref<engine::GameObject> container;

    void Show(bool active);
    bool waitingToShow() const { return _waitingToShow; }

    void Awake() override;

private:
    static engine::Routine WaitForVideos(engine::Ref<CrossPromotionContainer> self);

    engine::Ref<CrossPromotionCheck> _crossPromotionCheck;
    bool _waitingToShow = false;
    std::optional<engine::Coroutine> _wait;
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::CrossPromotionContainer,
             "VantorSDK.Scripts.CrossPromotion.CrossPromotionContainer")
