#pragma once
// The coin celebration of a finished level: two streams of coin particles, one to the points counter and
// one to the streak counter (the targets the target list names), their progress reported through static
// events, the points target bumped as coins hit it. The effect finishes once both streams are done and
// the points target has shrunk back, or after a time-out, and then destroys its own object.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/audio/AudioClip.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/UI/Effects/ParticleAttractionAnimation.h"
#include "sdk/Scripts/UI/TargetTracking/VantorCoinTarget.h"

namespace VantorSDK::Scripts::UI::Effects {

class RewardAnimation : public engine::Component {
public:
    // Each starts every run with one empty handler.
    static inline engine::RunStatic<rt::Event<>> AnimationStarted{engine::kPrepared,
                                                                  &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> AnimationFinished{engine::kPrepared,
                                                                   &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<float>> VantorPointAnimationProgress{
        engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<float>> StreakPointAnimationProgress{
        engine::kPrepared, &General::WithEmptyHandler};

    // Editor-set.
    engine::Ref<ParticleAttractionAnimation> vantorPointAnimation;
    engine::Ref<ParticleAttractionAnimation> streakPointAnimation;
    float IncrementSpeed = 0; // the points display's count-up length, in seconds
    engine::Ref<engine::AudioClip> ExplosionSound;
    engine::Ref<engine::AudioClip> IncrementSound;
    float timeoutInSeconds = 10;

    void Setup(int totalStreakPointsAwarded, float streakBonusPercentageBonus);
    // Ends once the points coins have started to hit their target (points progress above 0).
    engine::Routine WaitUntilVantorPointsStartImpactingCor();

    bool Finished() const { return _finished; }
    void SetFinished(bool value) { _finished = value; }
    float VantorPointProgress() const { return _pointsProgress; }
    float StreakPointProgress() const { return _streakProgress; }

    // Bound to the streams' progressChanged and finished events (Bind does it).
    void OnVantorPointProgress(float progress);
    void OnVantorPointAnimationFinished() { _pointsFinishedHitting = true; }
    void OnStreakPointProgress(float progress);
    void OnStreakPointAnimationFinished() { _streakFinishedHitting = true; }
    // What the editor wires: each stream's two events to the handlers above.
    void Bind();

    void Update() override;


private:
    static engine::Routine TimeOut(engine::Ref<RewardAnimation> self);
    bool PointsTargetAtRest() const;
    void Finish();

    engine::Ref<TargetTracking::VantorCoinTarget> _pointsTarget;
    bool _pointsFinishedHitting = false;
    bool _streakFinishedHitting = false;
    float _pointsProgress = 0;
    float _streakProgress = 0;
    bool _finished = false;
};

} // namespace VantorSDK::Scripts::UI::Effects

RT_TYPE_NAME(VantorSDK::Scripts::UI::Effects::RewardAnimation, "VantorSDK.Scripts.UI.Effects.RewardAnimation")
