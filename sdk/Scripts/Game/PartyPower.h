#pragma once
// The party-power panel after a rewarded level: the rewarded plays left in the reward period before the
// level over the maximum (5/5), ticking down half a second later to the count after it (4/5) with a
// burst on the icon; its animation then lets the points display go on (OnPartyPowerAnimationDone) and
// hides the panel 3 seconds after it ends. A level that earned nothing, or a maximum of 0, shows no
// panel and lets the points display go on at once.
//
// Animation events of the panel: SetIsVisible, SetIsHidden, DeductPartyPower, ShowPoints,
// PartyPowerPopupAnimationDone, PartyPowerAnimationDone.
#include "engine/Animator.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/Singleton.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Game {

class PartyPower : public General::Singleton<PartyPower> {
public:
    using LevelCompletedResultPtr = std::shared_ptr<const Data::Model::LevelCompletedResult>;

    static constexpr const char* kShowParameter = "Show";
    static constexpr const char* kShowNoneParameter = "ShowNone";
    static constexpr float kTickDownSeconds = 0.5f;
    static constexpr float kHideAfterSeconds = 3;

    // Each starts every run with one empty handler.
    static inline engine::RunStatic<rt::Event<>> OnPartyPowerPopupShown{engine::kPrepared,
                                                                        &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnPartyPowerPopupAnimationDone{engine::kPrepared,
                                                                                &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnPartyPowerAnimationDone{engine::kPrepared,
                                                                           &General::WithEmptyHandler};

    // Editor-set.
    engine::Ref<engine::TextLabel> PartyPowerText;
    engine::Ref<engine::Animator> PartyPowerAnimator;
    engine::Ref<engine::GameObject> Icon;
    engine::Prefab Explosion;

    bool IsVisible() const { return _isVisible; }
    void SetIsVisible(bool value) { _isVisible = value; }

    void AnimatePartyPower(LevelCompletedResultPtr result);
    void HidePanel();

    // Animation events.
    void SetIsVisible();
    void SetIsHidden() { _isVisible = false; }
    void DeductPartyPower();
    void ShowPoints() { OnPartyPowerAnimationDone->Raise(); }
    void PartyPowerPopupAnimationDone();
    void PartyPowerAnimationDone();

    void Awake() override;

private:
    static engine::Routine UpdatePartyPower(engine::Ref<PartyPower> self, std::string shown);
    static engine::Routine CheckGameStatus(engine::Ref<PartyPower> self);

    std::shared_ptr<const Data::Model::UserRewardConfig> _rewardConfig;
    bool _isVisible = false;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::PartyPower, "VantorSDK.Scripts.Game.PartyPower")
