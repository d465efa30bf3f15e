#pragma once
// Asks a new player, at a won level, whether the game is fun, in place of the first store-review
// prompt: while it exists it is the registered rate-condition controller. Asked at most once per
// installation (stored) and once per run.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/rendering/Camera.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Dashboard/RateHandler.h"

#include <cstdint>

namespace VantorSDK::Scripts::Game {

class EarlyRatingRequestTrigger : public engine::Component, public Dashboard::RateHandler::IRateConditionController {
public:
    using RateContext = Dashboard::RateHandler::RateContext;
    static constexpr const char* kEarlyRatingViewed = "__kEarlyRatingViewed";
    static constexpr const char* kThumbsDownTrigger = "Thumbs Down";
    static constexpr const char* kCloseTrigger = "Close";

    enum class ApplicablePlatform : std::int32_t { None = 0, Ios = 1, Android = 2 };

    // The default rules, with rating always available, no sign-in required and progress measured
    // against minProgress.
    class EarlyRatingConditions : public Dashboard::RateHandler::DefaultRateConditionController {
    public:
        // A minProgress of 0 or less is an argument-out-of-range failure.
        explicit EarlyRatingConditions(int minProgress);
        bool IsRatingAvailable() override { return true; }
        bool MustBeSignedIn() override { return false; }
        bool HasMadeEnoughProgress() override;

    private:
        int _minProgress;
    };

    // Editor fields.
    std::int32_t applicablePlatforms = 0; // ApplicablePlatform flags
    int minProgress = 1;
    bool mustBeNewUser = true;
    float originalOrthoSize = 7.0f;
    engine::Ref<engine::Animator> ratingRequestDialogAnimator;
    engine::Ref<engine::Transform> particles;
    engine::Ref<engine::Camera> viewCamera;

    bool CanUserRateGame(RateContext context) override;
    bool IsApplicable() const;
    static bool HasAlreadyHappened();
    static void SetHasAlreadyHappened(bool value);
    void ApplyParticleSize();

    void OnThumbsUpButtonPressed();
    void OnThumbsDownButtonPressed();
    void OnCloseButtonPressed();

    void Awake() override;
    void OnDestroy() override;

private:
    bool _registered = false;
    static inline engine::RunStatic<bool> _askedUserAboutFun;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::EarlyRatingRequestTrigger, "VantorSDK.Scripts.Game.EarlyRatingRequestTrigger")
