/*
 * Runs the shown points from the previous to the new figure, then closes the window. SetComplete
 * stores the figures and starts the clock; before that, Update does nothing. If either figure is
 * absent, the window just waits out the duration and closes.
 */
#include "sdk/Scripts/Popups/RedeemVantorPointGiftWindow.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "sdk/Scripts/Helper/Formatting.h"

#include <algorithm>
#include <cmath>

namespace VantorSDK::Scripts::Popups {

void RedeemVantorPointGiftWindow::SetComplete(std::optional<std::int32_t> previousPoints,
                                              std::optional<std::int32_t> newPoints, std::optional<float> duration) {
    _previousPoints = previousPoints;
    _newPoints = newPoints;
    _duration = duration.value_or(defaultCoinStreamDuration);
    // Update divides by the duration, so a zero or negative one gives way to the default.
    if (_duration <= 0) _duration = defaultCoinStreamDuration;
    _elapsed = 0;
    _shownPoints = previousPoints.value_or(0);
    _complete = true;
    const bool known = previousPoints && newPoints;
    if (redeemedPointAmountText)
        redeemedPointAmountText->SetText(
            known ? "+" + Helper::Formatting::FormatVantorPoints(*newPoints - *previousPoints) : kLOG_IN_TO_SEE);
    if (pointsText) pointsText->SetText(Helper::Formatting::FormatVantorPoints(_shownPoints));
}

void RedeemVantorPointGiftWindow::Update() {
    if (!_complete || _closed) return;
    _elapsed += engine::Time::unscaledDeltaTime();
    const float progress = std::clamp(_elapsed / _duration, 0.0f, 1.0f);
    if (_previousPoints && _newPoints) {
        // Squaring makes the count start slowly: from 100 to 200, half the time gives 0.25 and
        // shows 125.
        const double eased = static_cast<double>(progress) * progress;
        const double value = *_previousPoints + (static_cast<double>(*_newPoints) - *_previousPoints) * eased;
        _shownPoints = progress >= 1 ? *_newPoints : static_cast<std::int32_t>(std::nearbyint(value));
        if (pointsText) pointsText->SetText(Helper::Formatting::FormatVantorPoints(_shownPoints));
    }
    if (progress >= 1) {
        _playedStreamFlag = true;
        CloseAndDestroy();
    }
}

void RedeemVantorPointGiftWindow::CloseAndDestroy() {
    if (_closed) return;
    // Set before the event is raised, so a listener that calls this method again returns at once.
    _closed = true;
    onWindowClosed.Raise(_playedStreamFlag);
    engine::Object::Destroy(gameObject());
}

} // namespace VantorSDK::Scripts::Popups
