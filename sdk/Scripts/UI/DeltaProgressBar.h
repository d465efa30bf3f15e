#pragma once
// A progress bar that shows an earlier progress and the newly gained part in two colours, with a divider
// between them, and plays fill animations: the delta animation always, and the completed animation when
// the new progress reaches 1. A change made while the bar is inactive waits, paused, until it is enabled.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/tweening/Ease.h"
#include "engine/tweening/TweenId.h"
#include "engine/ui/Image.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <memory>

namespace engine {
class Sequence;
class Tween;
}

namespace VantorSDK::Scripts::UI {

class DeltaProgressBar : public engine::Component {
public:
    // What every tween of the bar's sequence carries: the bar as its id, and its time choice.
    struct TweenParams {
        engine::TweenId id;
        bool useUnscaledTime = false;
        engine::Tween& Apply(engine::Tween& tween) const;
    };

    class IFillAnimation {
    public:
        virtual ~IFillAnimation() = default;
        virtual void Setup(DeltaProgressBar* owner) = 0;
        virtual void SetProgress(float previousProgressClamped, float newProgressClamped) = 0;
        virtual void BuildSequence(engine::Sequence& sequence, const TweenParams& tweenParams,
                                   float previousProgressClamped, float newProgressClamped) = 0;
    };

    // An animation that keeps its bar and needs nothing of the progress before it builds.
    class OwnedFillAnimation : public IFillAnimation {
    public:
        void Setup(DeltaProgressBar* owner) override { _owner = owner; }
        void SetProgress(float, float) override {}

    protected:
        DeltaProgressBar* _owner = nullptr;
    };

    // The gained part fills after a pause, then finishedChanging is raised.
    class LegacyDeltaAnimation : public OwnedFillAnimation {
    public:
        float fillDuration = 1;
        float hesitationDuration = 0.5f;
        engine::Ease fillEase = engine::Ease::Linear;
        void BuildSequence(engine::Sequence& sequence, const TweenParams& tweenParams, float previousProgressClamped,
                           float newProgressClamped) override;
    };

    // The front fill turns to the full colour, then fills to 1 after a pause; then filled is raised.
    class LegacyCompleteAnimation : public OwnedFillAnimation {
    public:
        engine::Color fullProgressColor{1, 0, 0, 1};
        float fillDuration = 0.5f;
        float hesitationDuration = 0.5f;
        engine::Ease fillEase = engine::Ease::Linear;
        engine::Ease colorEase = engine::Ease::Linear;
        float foreColorChangeDuration = 0.1f;
        void BuildSequence(engine::Sequence& sequence, const TweenParams& tweenParams, float previousProgressClamped,
                           float newProgressClamped) override;
    };

    // A full overlay that fades from its initial colour to another; then filled is raised.
    class OverlaySolidColorAnimation : public IFillAnimation {
    public:
        engine::Ref<engine::Image> overlayFill;
        engine::Color overlayInitialColor = engine::Color::white();
        engine::Color overlayColor = engine::Color::white();
        float duration = 1;
        float hesitationDuration = 0.5f;
        engine::Ease colorEase = engine::Ease::Linear;
        bool fadeStartsAfterDeltaFill = false;
        void Setup(DeltaProgressBar* owner) override;
        void SetProgress(float previousProgressClamped, float newProgressClamped) override;
        void BuildSequence(engine::Sequence& sequence, const TweenParams& tweenParams, float previousProgressClamped,
                           float newProgressClamped) override;

    private:
        DeltaProgressBar* _owner = nullptr;
    };

    rt::Event<float> finishedChanging;
    rt::Event<> filled;
    // Editor settings.
    engine::Color previousProgressColor = engine::Color::white();
    engine::Color updatedProgressColor{1, 0.92156863f, 0.015686275f, 1};
    bool showDivider = true;
    bool useUnscaledTime = false;
    std::shared_ptr<IFillAnimation> completedAnimation;
    std::shared_ptr<IFillAnimation> deltaFillAnimation; // must be set
    engine::Ref<engine::Image> previousProgressFill;   // in front: the earlier progress
    engine::Ref<engine::Image> updatedProgressFill;    // behind: the new progress
    engine::Ref<engine::Image> divider;                // optional

    // invokeEvents is accepted and not used: the animations raise the events.
    void SetProgress(float previousProgress, float updatedProgress, bool instant, bool invokeEvents);
    bool Pause();
    bool Resume();
    void OverrideFillColors(engine::Color currentProgress, engine::Color newProgress);
    const std::shared_ptr<engine::Sequence>& CurrentSequence() const { return _sequence; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The front fill's amount, with the divider following it.
    void SetPreviousFill(float amount);
    void ShowDivider(bool shown);
    void UpdateDividerPosition();

private:
    void InitializeIfNeeded();

    bool _initialized = false;
    std::shared_ptr<engine::Sequence> _sequence;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::DeltaProgressBar, "VantorSDK.Scripts.UI.DeltaProgressBar")
