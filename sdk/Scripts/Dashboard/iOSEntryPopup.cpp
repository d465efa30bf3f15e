/*
 * Animates the popup by blending from a lowered, transparent start to the remembered resting look,
 * one step per frame.
 */
#include "sdk/Scripts/Dashboard/iOSEntryPopup.h"

#include "engine/Time.h"

#include <algorithm>

namespace VantorSDK::Scripts::Dashboard {

void iOSEntryPopup::ShowPopup() {
    if (!PopupTab || !BackgroundFade) return;
    // Captured once: a later call may come in mid-slide, when the current height and alpha are not
    // the resting ones.
    if (!_valuesSet) {
        _backgroundFadeColor = BackgroundFade->color();
        _popupTabHeight = PopupTab->localPosition().y;
        _valuesSet = true;
    }
    // Two slides at once would both write the position and colour.
    if (_slide) StopCoroutine(_slide);
    _slide = StartCoroutine(SlideIn(engine::Ref<iOSEntryPopup>(this)));
}

void iOSEntryPopup::Place(float s, float startHeight) {
    engine::Color color = _backgroundFadeColor;
    color.a = s * _backgroundFadeColor.a;
    BackgroundFade->SetColor(color);
    auto position = PopupTab->localPosition();
    position.y = (1 - s) * startHeight + s * _popupTabHeight;
    PopupTab->SetLocalPosition(position);
}

engine::Routine iOSEntryPopup::SlideIn(engine::Ref<iOSEntryPopup> self) {
    // For a tab 190 high the start lies 100 below the resting height.
    const float startHeight = self->_popupTabHeight - self->PopupTab->rect().height / 1.9f;
    for (float t = 0; t <= POPUP_FADE_TIME; t += engine::Time::deltaTime()) {
        const float p = std::clamp(t * 4, 0.0f, 1.0f);
        // Halfway, t = 0.125 gives p = 0.5 and s = 0.75 - 0.25 = 0.5; the slope is zero at both
        // ends.
        const float s = 3 * p * p - 2 * p * p * p;
        // Either object may have gone since the last frame.
        if (!self->PopupTab || !self->BackgroundFade) co_return;
        self->Place(s, startHeight);
        co_yield nullptr;
    }
    if (!self->PopupTab || !self->BackgroundFade) co_return;
    // Frame steps rarely land on exactly 0.25 s, so the resting look is set explicitly.
    self->Place(1, startHeight);
}

} // namespace VantorSDK::Scripts::Dashboard
