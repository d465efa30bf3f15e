/*
 * Each progress change becomes one tween sequence: SetProgress places both fills at the earlier
 * progress, then lets the delta animation, and at 1 the completed animation, add their steps to
 * that sequence. The bar keeps at most one sequence in _sequence, which the component's enable,
 * disable and destroy calls resume, pause and kill. The animations write back through their owner,
 * so Setup has to hand them the bar before BuildSequence runs. Callbacks hold a Ref and test it,
 * because the bar may be gone when they fire.
 */
#include "sdk/Scripts/UI/DeltaProgressBar.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/tweening/Sequence.h"
#include "engine/tweening/Tweens.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace VantorSDK::Scripts::UI {

using engine::Tweens;

// Tags the tween with the bar's id, which is what lets OnDestroy kill by id, and returns it so
// that the call can sit inside Append or Insert.
engine::Tween& DeltaProgressBar::TweenParams::Apply(engine::Tween& tween) const {
    return tween.SetId(id).SetUpdate(useUnscaledTime);
}

// --- the bar -----------------------------------------------------------------------------------------

void DeltaProgressBar::Awake() {
    // A progress set before the component woke has already initialized the bar, and it must not be
    // reset to 0 here.
    if (!_initialized) SetProgress(0, 0, true, false);
}

void DeltaProgressBar::Start() { InitializeIfNeeded(); }

// Runs once, from whichever of Start, SetProgress or OverrideFillColors comes first. The
// animations get their owner here, so SetProgress calls it before building.
void DeltaProgressBar::InitializeIfNeeded() {
    if (_initialized) return;
    _initialized = true;
    if (divider) {
        auto* rect = divider->rectTransform();
        if (rect) {
            // With anchors and pivot in the centre, the local position written by
            // UpdateDividerPosition is that of the divider's middle.
            rect->SetAnchorMin({0.5f, 0.5f});
            rect->SetAnchorMax({0.5f, 0.5f});
            rect->SetPivot({0.5f, 0.5f});
        }
        ShowDivider(showDivider);
    }
    if (deltaFillAnimation) deltaFillAnimation->Setup(this);
    if (completedAnimation) completedAnimation->Setup(this);
}

void DeltaProgressBar::SetProgress(float previousProgress, float updatedProgress, bool instant, bool) {
    // Fields may still be unset while the component wakes; the first real call sets the bar up.
    if (!previousProgressFill || !updatedProgressFill) return;
    if (!deltaFillAnimation) throw rt::InvalidOperationException("DeltaProgressBar needs a delta fill animation");
    InitializeIfNeeded();
    // An unfinished earlier change is dropped, otherwise two sequences would drive the same fills.
    if (_sequence) _sequence->Kill();
    _sequence.reset();

    // The earlier progress is capped at the new one, so a drop shows no gained part: from 0.8 to
    // 0.3 both fills start at 0.3. LegacyDeltaAnimation then adds no fill tween, just its pause
    // and event.
    const float previousClamped = std::min(std::clamp(previousProgress, 0.0f, 1.0f), updatedProgress);
    updatedProgressFill->SetFillAmount(previousClamped);
    SetPreviousFill(previousClamped);
    previousProgressFill->SetColor(previousProgressColor);
    updatedProgressFill->SetColor(updatedProgressColor);
    const float updated = std::clamp(updatedProgress, 0.0f, 1.0f);
    ShowDivider(updated < 1);

    deltaFillAnimation->SetProgress(previousClamped, updated);
    if (completedAnimation) completedAnimation->SetProgress(previousClamped, updated);

    auto sequence = Tweens::Sequence();
    const TweenParams params{engine::TweenId(this), useUnscaledTime};
    params.Apply(*sequence);
    deltaFillAnimation->BuildSequence(*sequence, params, previousClamped, updated);
    // The completed animation is built second because it reads the sequence's duration to place
    // itself relative to the delta animation.
    if (updated >= 1 && completedAnimation) completedAnimation->BuildSequence(*sequence, params, previousClamped, updated);
    engine::Ref<DeltaProgressBar> self(this);
    // The sequence owns this callback, so a shared pointer to itself would keep it alive for ever.
    // The comparison keeps an old sequence from clearing a newer one.
    std::weak_ptr<engine::Sequence> weak = sequence;
    sequence->OnComplete([self, weak] {
        if (self && self->_sequence == weak.lock()) self->_sequence.reset();
    });
    // Stored before Complete, so that the completion callback recognises the sequence and clears
    // it.
    _sequence = sequence;
    // The instant path completes the same sequence instead of setting the fills separately, so
    // both paths end in the same state.
    if (instant || !engine::Application::isPlaying()) {
        sequence->Complete(true);
        return;
    }
    if (gameObject()->activeInHierarchy())
        sequence->Play();
    else
        sequence->Pause();
}

bool DeltaProgressBar::Pause() {
    // A finished sequence has been cleared, so false means that there was nothing to pause.
    if (!_sequence) return false;
    _sequence->Pause();
    return true;
}

bool DeltaProgressBar::Resume() {
    if (!_sequence) return false;
    _sequence->Play();
    return true;
}

// These colours last until the next SetProgress, which puts the two colour fields back.
void DeltaProgressBar::OverrideFillColors(engine::Color currentProgress, engine::Color newProgress) {
    InitializeIfNeeded();
    if (previousProgressFill) previousProgressFill->SetColor(currentProgress);
    if (updatedProgressFill) updatedProgressFill->SetColor(newProgress);
}

void DeltaProgressBar::OnEnable() {
    // Position updates are skipped while the bar is inactive, so the divider catches up here.
    UpdateDividerPosition();
    if (_sequence && _sequence->IsActive() && !_sequence->IsPlaying()) _sequence->Play();
}

void DeltaProgressBar::OnDisable() {
    if (_sequence && _sequence->IsPlaying()) _sequence->Pause();
}

void DeltaProgressBar::OnDestroy() {
    if (_sequence) _sequence->Kill();
    _sequence.reset();
    Tweens::Kill(engine::TweenId(this));
}

// Changes to the front fill's amount go through here, because setting the image directly would
// leave the divider behind.
void DeltaProgressBar::SetPreviousFill(float amount) {
    if (!previousProgressFill) return;
    previousProgressFill->SetFillAmount(amount);
    UpdateDividerPosition();
}

void DeltaProgressBar::ShowDivider(bool shown) {
    if (divider) divider->gameObject()->SetActive(shown);
}

void DeltaProgressBar::UpdateDividerPosition() {
    if (!divider || !previousProgressFill || !gameObject()->activeInHierarchy()) return;
    if (!showDivider) {
        ShowDivider(false);
        return;
    }
    auto* fill = previousProgressFill->rectTransform();
    auto* mark = divider->rectTransform();
    if (!fill || !mark) return;
    const engine::Rect rect = fill->rect();
    // The edge of the fill in its own space: with xMin -100, width 200 and amount 0.25, x is -50.
    // It then goes through world space into the space of the divider's parent, as the two may hang
    // under different parents.
    const float x = rect.xMin() + rect.width * std::clamp(previousProgressFill->fillAmount(), 0.0f, 1.0f);
    const engine::Vector3 world = fill->TransformPoint({x, 0, 0});
    const engine::Vector3 local = mark->parent() ? mark->parent()->InverseTransformPoint(world) : world;
    mark->SetLocalPosition(local);
}

// --- the fill animations -------------------------------------------------------------------------------

void DeltaProgressBar::LegacyDeltaAnimation::BuildSequence(engine::Sequence& sequence, const TweenParams& tweenParams,
                                                           float previousProgressClamped, float newProgressClamped) {
    DeltaProgressBar* owner = _owner;
    // Going from 0.4 to 1, SetProgress has just hidden the divider. It is shown again for the
    // fill, and the completed animation hides it at its end.
    owner->ShowDivider(previousProgressClamped < 1);
    sequence.AppendInterval(hesitationDuration);
    if (!engine::Mathf::Approximately(previousProgressClamped, newProgressClamped)) {
        auto& fill = Tweens::FillAmount(owner->updatedProgressFill.Get(), newProgressClamped, fillDuration);
        sequence.Append(tweenParams.Apply(fill.SetEase(fillEase)));
    }
    engine::Ref<DeltaProgressBar> bar(owner);
    sequence.AppendCallback([bar, newProgressClamped] {
        if (bar) bar->finishedChanging.Raise(newProgressClamped);
    });
}

void DeltaProgressBar::LegacyCompleteAnimation::BuildSequence(engine::Sequence& sequence, const TweenParams& tweenParams,
                                                              float, float) {
    DeltaProgressBar* owner = _owner;
    // The end of what the delta animation added. With both animations at their defaults and a
    // gained part, start is 1.5: the colour turns from 1.5 to 1.6, the fill runs from 2.0 to 2.5,
    // and filled is raised at 2.5.
    const float start = sequence.Duration(false);
    auto& color = Tweens::Color(owner->previousProgressFill.Get(), fullProgressColor, foreColorChangeDuration);
    sequence.Insert(start, tweenParams.Apply(color.SetEase(colorEase)));
    if (hesitationDuration > 0) sequence.AppendInterval(hesitationDuration);
    const float hesitation = std::max(0.0f, hesitationDuration);
    engine::Ref<DeltaProgressBar> bar(owner);
    // A custom tween rather than FillAmount, so that each step passes through SetPreviousFill and
    // moves the divider.
    auto& fill = Tweens::To(
        [bar] { return bar ? bar->previousProgressFill->fillAmount() : 1.0f; },
        [bar](float amount) {
            if (bar) bar->SetPreviousFill(amount);
        },
        1.0f, fillDuration);
    sequence.Insert(start + hesitation, tweenParams.Apply(fill.SetEase(fillEase)));
    sequence.InsertCallback(start + hesitation + fillDuration, [bar] {
        if (!bar) return;
        bar->ShowDivider(false);
        bar->filled.Raise();
    });
}

void DeltaProgressBar::OverlaySolidColorAnimation::Setup(DeltaProgressBar* owner) {
    // Kept even without an overlay, since BuildSequence still needs the bar to hide the divider
    // and raise filled.
    _owner = owner;
    if (!overlayFill) return;
    overlayFill->SetColor(overlayInitialColor);
    overlayFill->gameObject()->SetActive(false);
}

void DeltaProgressBar::OverlaySolidColorAnimation::SetProgress(float previousProgressClamped, float) {
    if (!overlayFill) return;
    // The earlier progress is capped at the new one, so this holds when the bar was full and stays
    // full; the overlay then shows at once. Otherwise its colour is rewound for the next fade.
    if (previousProgressClamped >= 1)
        overlayFill->gameObject()->SetActive(true);
    else
        overlayFill->SetColor(overlayInitialColor);
}

void DeltaProgressBar::OverlaySolidColorAnimation::BuildSequence(engine::Sequence& sequence, const TweenParams& tweenParams,
                                                                 float, float) {
    if (overlayFill) {
        overlayFill->SetFillAmount(1);
        overlayFill->gameObject()->SetActive(true);
        // Counted from the end of the delta animation or from the start of the sequence. After a
        // delta of 1.5 seconds and with a pause of 0.5, the fade begins at 2.0 or, overlapping the
        // delta, at 0.5.
        const float at = fadeStartsAfterDeltaFill ? sequence.Duration(true) + hesitationDuration : hesitationDuration;
        auto& fade = Tweens::Color(overlayFill.Get(), overlayColor, duration);
        sequence.Insert(at, tweenParams.Apply(fade.SetEase(colorEase)));
    }
    engine::Ref<DeltaProgressBar> bar(_owner);
    // The duration is read after the fade was inserted, so the callback falls at the end of both
    // animations.
    sequence.InsertCallback(sequence.Duration(false), [bar] {
        if (!bar) return;
        bar->ShowDivider(false);
        bar->filled.Raise();
    });
}

} // namespace VantorSDK::Scripts::UI
