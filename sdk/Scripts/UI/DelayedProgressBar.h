#pragma once
// A progress bar with a second, lagging fill that marks a change: rising, the back fill jumps to the new
// value and the front fill catches up after a pause; falling, the front fill drops and the back fill
// follows. A change made while the bar is inactive waits, paused, until it is enabled.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/tweening/Ease.h"
#include "engine/ui/Image.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <memory>

namespace engine {
class Sequence;
}

namespace VantorSDK::Scripts::UI {

class DelayedProgressBar : public engine::Component {
public:
    // Raised with the progress when a change has finished.
    rt::Event<float> onProgressFinishedChanged;
    // Editor settings.
    float delayedFillDuration = 1;
    float hesitationDuration = 0.5f;
    engine::Ease delayedFillEase = engine::Ease::OutCubic;
    bool useUnscaledTime = false;
    engine::Ref<engine::Image> deltaFill;   // behind, lagging
    engine::Ref<engine::Image> currentFill; // in front

    float Progress() const { return _currentProgress; }
    // Instant when the value is the stored one again (the event is still raised).
    void SetProgressValue(float progress);
    void SetProgress(float progress, bool instant, bool invokeEvents);
    bool Pause();
    bool Resume();
    void SetDeltaFillColor(engine::Color color);
    void SetCurrentFillColor(engine::Color color);
    void SetEmpty() { SetProgressValue(0); }
    void SetHalf() { SetProgressValue(0.5f); }
    void SetFull() { SetProgressValue(1); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateFills(bool instant, bool invokeEvents);

    bool _initialized = false;
    float _currentProgress = -1;
    std::shared_ptr<engine::Sequence> _pendingSequence;
    std::shared_ptr<engine::Sequence> _activeSequence;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::DelayedProgressBar, "VantorSDK.Scripts.UI.DelayedProgressBar")
