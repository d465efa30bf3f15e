#pragma once
// A slider that slides in for 4 seconds after an advert, placed under one of two spots depending on
// whether the party-power panel is visible (and placed again whenever that panel reports itself shown).
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Game {

class SlideAnimation : public engine::Component {
public:
    static constexpr float kSLIDE_VISIBLE_TIME_SECONDS = 4;
    static constexpr const char* kSlideParameter = "Slide";

    // Editor-set.
    engine::Ref<engine::Animator> slideAnimator;
    engine::Ref<engine::Transform> partyPowerNotVisibleLocation;
    engine::Ref<engine::Transform> partyPowerVisibleLocation;
    bool isOn = true;

    // Slides in when switched on and the last advert has finished.
    void ShowSlider();
    void Place();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine Slide(engine::Ref<SlideAnimation> self);
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::SlideAnimation, "VantorSDK.Scripts.Game.SlideAnimation")
