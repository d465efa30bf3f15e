/*
 * Flies the window's multiplier badge onto the dashboard's own badge after a successful
 * activation, then destroys the window. SetActivationComplete fires the animator trigger and, on
 * the dashboard, starts a coroutine that builds the tween sequence at the end of the frame and
 * leaves it paused until the dismiss event plays it. Meanwhile a shared record keeps the dashboard
 * badge under an inactive object, and the flight's completion or the window's destruction gives it
 * back, whichever comes first.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/ActivateMultiplierWindow.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/YieldInstruction.h"
#include "engine/rendering/Shader.h"
#include "engine/tweening/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Helper/Components/DashboardReferences.h"

namespace VantorSDK::Scripts::Popups {

namespace {

constexpr const char* kColor = "_Color";
constexpr const char* kSize = "_Size";

Data::UserDataManager* Users() { return Data::UserDataManager::IsCreated() ? Data::UserDataManager::Instance() : nullptr; }

// The dashboard's badge while the flight holds it: the placeholder keeps its place in the layout and
// the hider below it keeps it out of view.
struct HeldBadge {
    engine::Ref<engine::RectTransform> badge;
    engine::Ref<engine::GameObject> placeholder;
    engine::Ref<engine::Transform> parent;
    int index = 0;

    // Puts the badge back where it was and removes the placeholder (once).
    void Release() {
        // The badge has to leave before the placeholder is destroyed, because it hangs below it
        // and would be destroyed with it. Emptying both refs at the end turns a second call into a
        // no-op, which matters because OnComplete and OnDestroy release the same record.
        if (badge && parent) {
            badge->SetParent(parent.Get(), false);
            badge->SetSiblingIndex(index);
        }
        if (placeholder) engine::Object::Destroy(placeholder.Get());
        badge = {};
        placeholder = {};
    }
};

} // namespace

ActivateMultiplierWindow::ActivateMultiplierWindow() : _activatedTrigger(kActivated) {}

void ActivateMultiplierWindow::Awake() {
    // The string has to match the event name on the dismiss clip; without that match nothing plays
    // the flight or closes the window.
    RegisterAnimationEvent("OnDismissAnimationEvent", [this] { OnDismissAnimationEvent(); });
}

void ActivateMultiplierWindow::Start() {
    if (logInToEarnText) logInToEarnText->SetActive(false);
}

void ActivateMultiplierWindow::SetMultiplier(std::optional<float> multiplier) {
    if (!multiplierText) return;
    // Without a value the old text stays in the label and is merely hidden.
    if (multiplier) multiplierText->SetText(Data::Model::UserRewardConfig::GetFormattedMultiplier(*multiplier) + "x");
    multiplierText->gameObject()->SetActive(multiplier.has_value());
}

void ActivateMultiplierWindow::SetActivationComplete() {
    _activatedSuccessfully = true;
    if (windowAnimator) windowAnimator->SetTrigger(_activatedTrigger);
    if (!Loading::SceneChecker::IsInDashboard()) return;
    auto* users = Users();
    // A user manager that does not exist yet counts as signed out, so the hint shows then too.
    if (logInToEarnText) logInToEarnText->SetActive(!users || !users->IsSignedIn());
    StartCoroutine(BadgeRoutine(engine::Ref<ActivateMultiplierWindow>(this)));
}

// Static and given a Ref because the window can be destroyed, or the scene changed, while the
// routine waits; both are tested again before a member is used.
engine::Routine ActivateMultiplierWindow::BadgeRoutine(engine::Ref<ActivateMultiplierWindow> self) {
    co_yield engine::WaitForEndOfFrame();
    if (!self || !Loading::SceneChecker::IsInDashboard()) co_return;
    auto* references = Helper::Components::DashboardReferences::Instance();
    if (!references || !references->MultiplierBadge) co_return;
    self->BuildFlight(references->MultiplierBadge.Get());
}

void ActivateMultiplierWindow::BuildFlight(engine::RectTransform* badge) {
    auto* badgeCanvas = badge->GetComponentInParent<engine::Canvas>(true);
    const float badgeScale = badgeCanvas ? badgeCanvas->scaleFactor() : 1.0f;
    const float windowScale = windowCanvas ? windowCanvas->scaleFactor() : 1.0f;
    // Converts between the two canvases: a badge canvas factor of 1.5 and a window factor of 2
    // give 0.75, the scale the window's badge shrinks to. A missing canvas counts as 1, and a zero
    // window factor gives 1 instead of a division by zero.
    const float ratio = windowScale != 0 ? badgeScale / windowScale : 1.0f;
    badge->gameObject()->SetActive(true);
    // The badge may have been inactive until now, so its layout is brought up to date before its
    // size and position are copied.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(badge);

    auto held = std::make_shared<HeldBadge>();
    held->badge = badge;
    held->parent = badge->parent();
    held->index = badge->GetSiblingIndex();
    auto* placeholder = engine::GameObject::CreateUI("badge placeholder", badge->parent());
    engine::RectTransform* place = placeholder->rectTransform();
    place->SetAnchorMin(badge->anchorMin());
    place->SetAnchorMax(badge->anchorMax());
    place->SetPivot(badge->pivot());
    place->SetSizeDelta(badge->sizeDelta());
    place->SetAnchoredPosition(badge->anchoredPosition());
    place->SetLocalRotation(badge->localRotation());
    place->SetLocalScale(badge->localScale());
    place->SetSiblingIndex(held->index);
    held->placeholder = placeholder;
    auto* hider = engine::GameObject::CreateUI("badge hider", place);
    // An inactive parent hides the badge while its own active flag stays true, so it shows again
    // as soon as Release reparents it.
    hider->SetActive(false);
    badge->SetParent(hider->transform(), false);

    if (blurImage) {
        // The tweens work on a copy so that the material the image was given keeps its values.
        _blurCopy = engine::Material::Create(blurImage->material());
        blurImage->SetMaterial(_blurCopy.Get());
    }

    engine::Ref<ActivateMultiplierWindow> self(this);
    _animationSequence = engine::Tweens::Sequence();
    if (multiplierBadge)
        _animationSequence->Join(engine::Tweens::Move(multiplierBadge.Get(), place->position(), kBADGE_MOVE_DURATION)
                                     .SetEase(engine::Ease::OutQuart));
    if (multiplierBadgeScale)
        _animationSequence->Join(engine::Tweens::Scale(multiplierBadgeScale.Get(), ratio, kBADGE_MOVE_DURATION)
                                     .SetEase(engine::Ease::Linear));
    if (_blurCopy) {
        _animationSequence->Join(engine::Tweens::Color(_blurCopy.Get(), engine::Color::white(),
                                                       engine::Shader::PropertyToID(kColor), kBADGE_MOVE_DURATION));
        _animationSequence->Join(
            engine::Tweens::Float(_blurCopy.Get(), 0.0f, engine::Shader::PropertyToID(kSize), kBADGE_MOVE_DURATION));
    }
    _animationSequence->AppendInterval(0); // a flight without parts still ends
    _animationSequence->OnPlay([self] {
        if (self && self->windowAnimator) self->windowAnimator->SetEnabled(false);
    });
    // Release comes before the self test, so the badge returns even if the window is already gone;
    // the lambda's share of the record keeps it alive for that.
    _animationSequence->OnComplete([self, held] {
        held->Release();
        if (!self) return;
        if (self->_blurCopy) engine::Object::Destroy(self->_blurCopy.Get());
        engine::Object::Destroy(self->gameObject());
    });
    _animationSequence->Pause();
    _heldBadge = held;
}

void ActivateMultiplierWindow::OnDismissAnimationEvent() {
    auto* users = Users();
    // HasMultiplier is read at dismissal, so a multiplier that has ended since the activation
    // skips the flight, as does a sequence that was never built.
    if (_activatedSuccessfully && users && users->HasMultiplier() && _animationSequence) {
        _animationSequence->Play();
        return;
    }
    engine::Object::Destroy(gameObject());
}

void ActivateMultiplierWindow::OnDestroy() {
    // The flight is stopped before its badge is taken back. After a completed flight the record is
    // already empty and the release below changes nothing.
    if (_animationSequence) _animationSequence->Kill();
    // A window that goes without its flight gives the dashboard's badge back.
    if (auto held = std::static_pointer_cast<HeldBadge>(_heldBadge)) held->Release();
    if (_blurCopy) engine::Object::Destroy(_blurCopy.Get());
}

} // namespace VantorSDK::Scripts::Popups
