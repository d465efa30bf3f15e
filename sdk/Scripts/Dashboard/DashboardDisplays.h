#pragma once
// Small scene components of the dashboard's kit: the points display with its coin icon that the
// points-gift window counts up into, a pointer-down relay that fires an editor-set action, and a
// number-pad input field driven by the device's on-screen keyboard.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <functional>
#include <memory>
#include <string>

namespace VantorSDK::Scripts::Dashboard {

class VantorPointsDashboardDisplay : public engine::Component {
public:
    engine::Ref<engine::TextLabel> pointsText;
    engine::Ref<engine::RectTransform> VantorCoin;

    // Whether the coin icon's object is active in itself; setting it switches that object.
    bool CoinVisible() const;
    void SetCoinVisible(bool visible);
    // Shows the value through the points formatter.
    void SetPoints(int points);
    // Sets the display's alpha to startValue and tweens it to endValue over duration seconds of real
    // time; onEnd runs when the tween completes. The display's canvas group is added when missing.
    void Fade(float startValue, float endValue, float duration, std::function<void()> onEnd);
};

// Fires click on pressing down (not on release), also when the finger then leaves before release.
class ClickHandler : public engine::Component, public engine::IPointerDownHandler {
public:
    rt::Event<> click;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void Invoke();
};

// Opens the number-pad keyboard with text when the scene starts; once the player is done, the entered
// text is kept in text and shown in txt.
class Keyboard : public engine::Component {
public:
    std::shared_ptr<engine::TouchScreenKeyboard> keyboard;
    engine::Ref<engine::TextLabel> txt;
    std::string text;

    void Start() override;
    void Update() override;
};

} // namespace VantorSDK::Scripts::Dashboard

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::VantorPointsDashboardDisplay, "VantorSDK.Scripts.Dashboard.VantorPointsDashboardDisplay")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::ClickHandler, "VantorSDK.Scripts.Dashboard.ClickHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::Keyboard, "VantorSDK.Scripts.Dashboard.Keyboard")
