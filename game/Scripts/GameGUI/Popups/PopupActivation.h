#pragma once
// Small components that follow the popups: a panel shown while any popup is open, events run for the
// popup of a given name, a fading image, an image whose taps follow a mask, events on enable and
// disable.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace Tessary::Scripts::GameGUI {

class PopupManager;

// Shows the panel when a popup shows and hides it once no popup is open.
class AnyPopupActivation : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<PopupManager> popupManager;

    void OnEnable() override;
    void OnDisable() override;
    void OnShow(std::string name);
    void OnHide(std::string name);
};

// The events of one popup name: run when a popup of that name shows and when it begins to hide.
struct ActivationEvents {
    std::string popup;
    rt::Event<> onShow;
    rt::Event<> onHide;
};

class PanelActivation : public engine::Component {
public:
    std::vector<ActivationEvents> events;
    // The popup name seen last.
    std::string lastPopup;

    void OnEnable() override;
    void OnDisable() override;
    void OnShow(std::string name);
    void OnHide(std::string name);
};

// Fades its image to 0.9 in 1 s when enabled, and to 0 when any popup hides.
class FadeAnim : public engine::Component {
public:
    static constexpr float kAlpha = 0.9f;
    static constexpr float kDuration = 1.0f;
    engine::Ref<engine::Image> fader;

    void OnEnable() override;
    void OnDisable() override;
    void OnHide(std::string name);
};

// The image takes taps only while the mask image shows.
class AlphaHit : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> maskImage;

    void Update() override;
};

class EnableEvent : public engine::Component {
public:
    rt::Event<> onEnable;
    rt::Event<> onDisable;

    void OnEnable() override { onEnable.Raise(); }
    void OnDisable() override { onDisable.Raise(); }
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::AnyPopupActivation, "Tessary.Scripts.GameGUI.AnyPopupActivation")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::PanelActivation, "Tessary.Scripts.GameGUI.PanelActivation")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::FadeAnim, "Tessary.Scripts.GameGUI.FadeAnim")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::AlphaHit, "Tessary.Scripts.GameGUI.AlphaHit")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::EnableEvent, "Tessary.Scripts.GameGUI.EnableEvent")
