/*
 * Lets panels, named events and a fading image follow popups that know nothing of them. The
 * listeners subscribe to Popup's static events in OnEnable and remove the same member delegates in
 * OnDisable; AlphaHit instead polls its mask each frame.
 */
#include "game/Scripts/GameGUI/Popups/PopupActivation.h"

#include "engine/tweening/Tweens.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"

namespace Tessary::Scripts::GameGUI {

namespace {
using NameDelegate = rt::Delegate<std::string>;
} // namespace

void AnyPopupActivation::OnEnable() {
    Popup::OnShowPopup += NameDelegate::Member<&AnyPopupActivation::OnShow>(this);
    Popup::OnHidePopup += NameDelegate::Member<&AnyPopupActivation::OnHide>(this);
}

// Must mirror OnEnable: the events are static, so a delegate left behind could call a component
// that is gone.
void AnyPopupActivation::OnDisable() {
    Popup::OnShowPopup -= NameDelegate::Member<&AnyPopupActivation::OnShow>(this);
    Popup::OnHidePopup -= NameDelegate::Member<&AnyPopupActivation::OnHide>(this);
}

void AnyPopupActivation::OnShow(std::string) {
    if (panel) panel->SetActive(true);
}

void AnyPopupActivation::OnHide(std::string) {
    PopupManager* manager = popupManager ? popupManager.Get() : PopupManager::Instance();
    // Popup::Hide marks its popup as hiding before it raises the event, so that popup is no longer
    // counted here and the panel stays only for another open one. With no manager to ask, the
    // panel goes off at once.
    if (panel && (!manager || !manager->IsAnyPopupOpen())) panel->SetActive(false);
}

void PanelActivation::OnEnable() {
    Popup::OnShowPopup += NameDelegate::Member<&PanelActivation::OnShow>(this);
    Popup::OnHidePopup += NameDelegate::Member<&PanelActivation::OnHide>(this);
}

void PanelActivation::OnDisable() {
    Popup::OnShowPopup -= NameDelegate::Member<&PanelActivation::OnShow>(this);
    Popup::OnHidePopup -= NameDelegate::Member<&PanelActivation::OnHide>(this);
}

void PanelActivation::OnShow(std::string name) {
    lastPopup = name;
    // Entries that share a name all run, in list order.
    for (auto& entry : events)
        if (entry.popup == name) entry.onShow.Raise();
}

void PanelActivation::OnHide(std::string name) {
    lastPopup = name;
    for (auto& entry : events)
        if (entry.popup == name) entry.onHide.Raise();
}

void FadeAnim::OnEnable() {
    Popup::OnHidePopup += NameDelegate::Member<&FadeAnim::OnHide>(this);
    if (!fader) return;
    // Ends a fade still running, so two tweens do not pull the same alpha in different directions.
    engine::Tweens::Kill(fader.Get());
    engine::Tweens::Fade(fader.Get(), kAlpha, kDuration);
}

void FadeAnim::OnDisable() { Popup::OnHidePopup -= NameDelegate::Member<&FadeAnim::OnHide>(this); }

void FadeAnim::OnHide(std::string) {
    if (!fader) return;
    engine::Tweens::Kill(fader.Get());
    engine::Tweens::Fade(fader.Get(), 0, kDuration);
}

void AlphaHit::Update() {
    if (!image) return;
    image->raycastTarget = maskImage && maskImage->enabled() && maskImage->gameObject()->activeInHierarchy();
}

} // namespace Tessary::Scripts::GameGUI
