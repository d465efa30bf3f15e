/*
 * Shows progress on two fill images: one jumps to the new value and the other catches up after a
 * pause. UpdateFills replaces any earlier animation with a new sequence. On an active object it
 * plays at once as _activeSequence; on an inactive one it waits in _pendingSequence until OnEnable
 * plays it, and its first callback then moves it to _activeSequence.
 */
#include "sdk/Scripts/UI/DelayedProgressBar.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/tweening/Sequence.h"
#include "engine/tweening/Tweens.h"

#include <algorithm>

namespace VantorSDK::Scripts::UI {

using engine::Tweens;

void DelayedProgressBar::Awake() {
    // Progress may have been set before Awake runs; resetting the fills then would wipe it out.
    if (_initialized || _pendingSequence) return;
    if (deltaFill) deltaFill->SetFillAmount(0);
    if (currentFill) currentFill->SetFillAmount(0);
    _currentProgress = 0;
}

void DelayedProgressBar::SetProgressValue(float progress) {
    // Setting the current value again does not animate: both fills snap to it and the finished
    // event is raised. SetProgress ignores such a call instead.
    const bool instant = engine::Mathf::Approximately(progress, _currentProgress);
    _currentProgress = std::clamp(progress, 0.0f, 1.0f);
    UpdateFills(instant, true);
}

void DelayedProgressBar::SetProgress(float progress, bool instant, bool invokeEvents) {
    if (engine::Mathf::Approximately(progress, _currentProgress)) return;
    _currentProgress = std::clamp(progress, 0.0f, 1.0f);
    UpdateFills(instant, invokeEvents);
}

void DelayedProgressBar::UpdateFills(bool instant, bool invokeEvents) {
    // Every sequence built below carries this id, so this stops the previous one before the fills
    // are written again.
    Tweens::Kill(engine::TweenId(this));
    _initialized = true;
    const float progress = _currentProgress;
    if (instant) {
        if (deltaFill) deltaFill->SetFillAmount(progress);
        if (currentFill) currentFill->SetFillAmount(progress);
        _pendingSequence.reset();
        if (_activeSequence) _activeSequence->Kill();
        _activeSequence.reset();
        if (invokeEvents) onProgressFinishedChanged.Raise(progress);
        return;
    }
    // The animation needs both images; without them only the stored progress changes and no event
    // follows.
    if (!deltaFill || !currentFill) return;
    // From 0.3 to 0.8 deltaFill jumps ahead and currentFill climbs after it; from 0.8 to 0.3
    // currentFill drops and deltaFill drains. The comparison uses the fill on screen, so it also
    // holds when an animation is interrupted halfway.
    const bool rising = progress > currentFill->fillAmount();
    engine::Image* jumps = rising ? deltaFill.Get() : currentFill.Get();
    engine::Image* follows = rising ? currentFill.Get() : deltaFill.Get();
    jumps->SetFillAmount(progress);

    auto sequence = Tweens::Sequence();
    engine::Ref<DelayedProgressBar> self(this);
    // The callback is owned by the sequence, so a strong pointer here would make the sequence keep
    // itself alive.
    std::weak_ptr<engine::Sequence> weak = sequence;
    sequence->InsertCallback(0, [self, weak] {
        auto running = weak.lock();
        // Only a sequence that is still the pending one moves over; one that started as active
        // stops here.
        if (!self || !running || self->_pendingSequence != running) return;
        self->_activeSequence = std::move(self->_pendingSequence);
    });
    sequence->AppendInterval(hesitationDuration);
    sequence->Append(Tweens::FillAmount(follows, progress, delayedFillDuration).SetEase(delayedFillEase));
    sequence->SetId(engine::TweenId(this)).SetUpdate(useUnscaledTime);
    if (invokeEvents) {
        // Captures the progress this sequence was built for, so the event reports the value the
        // fills have reached.
        sequence->OnComplete([self, progress] {
            if (self) self->onProgressFinishedChanged.Raise(progress);
        });
    }
    if (gameObject()->activeInHierarchy()) {
        _activeSequence = sequence;
        _pendingSequence.reset();
        sequence->Play();
    } else {
        sequence->Pause();
        _pendingSequence = sequence;
    }
}

void DelayedProgressBar::OnEnable() {
    if (_pendingSequence) {
        _pendingSequence->Play();
        return;
    }
    // With nothing pending, both fills snap silently to the stored progress, which also settles an
    // animation cut off by OnDisable.
    UpdateFills(true, false);
}

void DelayedProgressBar::OnDisable() {
    Tweens::Kill(engine::TweenId(this), false);
    _activeSequence.reset();
    if (_pendingSequence && _pendingSequence->IsPlaying()) _pendingSequence.reset();
}

// The fill images may outlive this component, so no tween may go on changing them.
void DelayedProgressBar::OnDestroy() { Tweens::Kill(engine::TweenId(this), false); }

// Acts on the active sequence, or else on the pending one. The result tells whether a sequence is
// held, not whether it was moving: completion does not clear _activeSequence.
bool DelayedProgressBar::Pause() {
    auto& sequence = _activeSequence ? _activeSequence : _pendingSequence;
    if (!sequence) return false;
    sequence->Pause();
    return true;
}

bool DelayedProgressBar::Resume() {
    auto& sequence = _activeSequence ? _activeSequence : _pendingSequence;
    if (!sequence) return false;
    sequence->Play();
    return true;
}

void DelayedProgressBar::SetDeltaFillColor(engine::Color color) {
    if (deltaFill) deltaFill->SetColor(color);
}

void DelayedProgressBar::SetCurrentFillColor(engine::Color color) {
    if (currentFill) currentFill->SetColor(color);
}

} // namespace VantorSDK::Scripts::UI
