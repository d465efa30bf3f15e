/*
 * Small display and input components whose editor-set references may be empty, in which case the
 * matching step is skipped. A fade goes through a canvas group on the display's own object, and
 * the keyboard component polls its on-screen keyboard once a frame instead of waiting for a
 * callback.
 */
#include "sdk/Scripts/Dashboard/DashboardDisplays.h"

#include "SharedSDK/Scripts/Extensions/GameObjectExtensions.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/tweening/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "sdk/Scripts/Helper/Formatting.h"

namespace VantorSDK::Scripts::Dashboard {

bool VantorPointsDashboardDisplay::CoinVisible() const { return VantorCoin && VantorCoin->gameObject()->activeSelf(); }

void VantorPointsDashboardDisplay::SetCoinVisible(bool visible) {
    if (VantorCoin) VantorCoin->gameObject()->SetActive(visible);
}

void VantorPointsDashboardDisplay::SetPoints(int points) {
    if (pointsText) pointsText->SetText(Helper::Formatting::FormatVantorPoints(points));
}

void VantorPointsDashboardDisplay::Fade(float startValue, float endValue, float duration, std::function<void()> onEnd) {
    auto* group = SharedSDK::Scripts::Extensions::GameObjectExtensions::AddOrGetComponent<engine::CanvasGroup>(gameObject());
    // Set before the tween is created, so that the fade runs from startValue and not from the
    // alpha an earlier fade left.
    group->SetAlpha(startValue);
    auto& tween = engine::Tweens::Fade(group, endValue, duration);
    // Runs the tween on unscaled time, so a fade still finishes while the time scale is 0.
    tween.SetUpdate(true);
    if (onEnd) tween.OnComplete(std::move(onEnd));
}

void ClickHandler::OnPointerDown(engine::PointerEventData&) { Invoke(); }

void ClickHandler::Invoke() { click.Raise(); }

void Keyboard::Start() { keyboard = engine::TouchScreenKeyboard::Open(text, engine::TouchScreenKeyboardType::NumberPad); }

void Keyboard::Update() {
    if (!keyboard || keyboard->status() != engine::TouchScreenKeyboard::Status::Done) return;
    text = keyboard->text();
    if (txt) txt->SetText(text);
    engine::Console::Log("User input is: " + text);
}

} // namespace VantorSDK::Scripts::Dashboard
