#pragma once
// An older reward bar: a UI image whose fill grows by fixed steps towards a target kept in the
// preference store; when full it raises the reward moment (OnGameReward) and starts over from offset,
// unless the game handler says no more plays are allowed, in which case it stays full.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/ui/Image.h"
#include "platform/backend/FirebaseAuth.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Effects/ButtonShine.h"

namespace VantorSDK::Scripts::Game {

class ProgressBar : public engine::Component {
public:
    static constexpr const char* kProgressPref = "currRewardProgress";

    // The most recently enabled bar.
    static ProgressBar* Instance() { return _instance->Get(); }

    // Editor-set.
    engine::Ref<engine::Image> slider;
    float maxWidth = 1;
    float targetProgress = 0;
    float speed = 0.5f; // fill per second
    bool canPlay = true;
    bool canFill = true;
    float offset = 0.24f;   // the empty bar's fill
    float fillNumber = 35;  // steps from offset to full
    bool signedIn = false;
    engine::Ref<Effects::ButtonShine> shine;

    float Fill() const { return slider ? slider->fillAmount() : 0.0f; }

    void Increment();
    void AddValue(float value);
    void SaveProgress();
    void ResetBar();
    void SignedIn();
    void SignedOut();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Routine SubscribeWhenReady(engine::Ref<ProgressBar> self);
    void OnAuthStateChanged(platform::backend::FirebaseAuth* sender, const platform::backend::FirebaseAuth::EventArgs& args);
    void SetFill(float fill);
    void AwardPoints();

    bool _subscribed = false;
    static inline engine::RunStatic<engine::Ref<ProgressBar>> _instance;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::ProgressBar, "VantorSDK.Scripts.Game.ProgressBar")
