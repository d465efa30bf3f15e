/*
 * Shows the cash-out's states on screen: it listens to the events of CashOut, the verification and
 * the loading animation, and answers them with texts, animator flags, alerts and sounds. While
 * enabled it is subscribed; disabling takes the handlers off again. The account step leads to the
 * e-mail form, the player's confirmation goes back as an event, and the outcome arrives as
 * another. CashingOut remembers a finished cash-out until the player leaves, which decides whether
 * the survey is offered. The back button changes its action with the step, so a step that moves
 * the screen also sets the button.
 */
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/YieldInstruction.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/navigation/GameEventMessage.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/Configs.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/General/LoadingAnimation.h"
#include "sdk/Scripts/Cashout/CashOutVerification.h"

#include <algorithm>
#include <cctype>

namespace VantorSDK::Scripts::Cashout::UI {

using Logging::LogPrefixer;
using Logging::ULog;
using Popups::Alert;
using Scripts::UI::SoundEffects;
using Scripts::UI::UIController;
using Verification::LoadingAnimation;

namespace {

const LogPrefixer& Log() { return LogPrefixer::Get<CashOutUI>(); }

// Widgets are optional in this screen: one that is not assigned is passed over, here and in
// SetActive.
void SetText(const CashOutUI::TextRef& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetActive(const CashOutUI::GameObjectRef& object, bool active) {
    if (object) object->SetActive(active);
}

// Takes the clip as a member pointer, so the SoundEffects instance is needed only when the sound
// is played, and without one the call is silent.
void Play(engine::Ref<engine::AudioClip> SoundEffects::*clip) {
    if (auto* sounds = SoundEffects::Instance()) sounds->PlaySound((sounds->*clip).Get());
}

void SetLabel(engine::Button* button, const char* glyph) {
    if (!button) return;
    // Looks among inactive children as well, so the glyph is right even if the button is set up
    // while hidden.
    if (auto* label = button->GetComponentInChildren<engine::TextLabel>(true)) label->SetText(glyph);
}

// The remote switch reads as true only for the text "true", in any letter case.
bool SurveyEnabled() {
    // Without a remote configuration the survey is off, and the instance is not created just to
    // ask.
    if (!FirebaseScripts::RemoteConfig::IsCreated()) return false;
    std::string text = FirebaseScripts::RemoteConfig::Instance()->GetConfig(::Constants::Configs::OPINION_SURVEY_ENABLED);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}

} // namespace

// The e-mail field is wired once for the object's life, unlike the cash-out events, which follow
// OnEnable and OnDisable.
void CashOutUI::Awake() {
    userDataManager = Data::UserDataManager::Instance();
    if (InputField) InputField->onValueChanged += rt::Delegate<std::string>::Member<&CashOutUI::OnEmailChanged>(this);
    CashingOut = false;
    SetBackButton(true);
}

// Set only here, after Awake and the first OnEnable, so the methods that use UI check it for null.
void CashOutUI::Start() { UI = UIController::Instance(); }

void CashOutUI::OnEnable() {
    SetActive(OpinionSurveyContainer, false);
    Subscribe(true);
}

// The processing animator is switched off too, and stays off until ProcessingAnimationDone enables
// it on a later visit.
void CashOutUI::OnDisable() {
    Subscribe(false);
    if (ProcessingAnimator) ProcessingAnimator->SetEnabled(false);
}

// One list serves both directions, so a handler that is added is also removed. A handler left
// behind would be called on a disabled or destroyed screen, since the events outlive it.
void CashOutUI::Subscribe(bool on) {
    // Removal works because a member delegate built again from the same method and object equals
    // the one that was added.
    auto pair = [on](auto& event, auto handler) {
        if (on)
            event += handler;
        else
            event -= handler;
    };
    using Auth = rt::Delegate<bool, CashoutPlatform>;
    using Plain = rt::Delegate<>;
    pair(CashOut::OnMinimumPoints, rt::Delegate<int, int>::Member<&CashOutUI::MinimumPoints>(this));
    pair(CashOut::OnCashoutBefore, Auth::Member<&CashOutUI::ShowOwnForm>(this));
    pair(CashOut::OnCashingOut, Auth::Member<&CashOutUI::IsCashingOut>(this));
    pair(CashOut::OnValidEmail, Auth::Member<&CashOutUI::ConfirmCashout>(this));
    pair(CashOut::OnInvalidEmail, Auth::Member<&CashOutUI::InvalidEmail>(this));
    pair(CashOut::OnCashoutUnavailable, Auth::Member<&CashOutUI::CashoutUnavailable>(this));
    pair(CashOut::OnCashoutComplete, Auth::Member<&CashOutUI::CashoutComplete>(this));
    pair(CashOut::OnCashOutProcessed, Plain::Member<&CashOutUI::CashOutProcessed>(this));
    pair(CashOut::OnCashOutProcessing, Plain::Member<&CashOutUI::CashOutProcessing>(this));
    pair(CashOut::OnBelowMinimumPoints, Plain::Member<&CashOutUI::NotEnoughLoyaltyPoints>(this));
    pair(CashOut::OnTooSoon, Plain::Member<&CashOutUI::TooSoon>(this));
    pair(CashOut::OnNoAuth, Plain::Member<&CashOutUI::NoAuth>(this));
    pair(CashOut::OnEmailAlreadyUsed, Plain::Member<&CashOutUI::EmailAlreadyUsed>(this));
    pair(CashOut::OnEmailTooSoon, Plain::Member<&CashOutUI::EmailTooSoon>(this));
    pair(CashOut::OnEmailAccountClosed, Plain::Member<&CashOutUI::EmailAccountClosed>(this));
    pair(CashOut::OnDefault, Plain::Member<&CashOutUI::Default>(this));
    pair(CashOut::OnPendingLightning, Plain::Member<&CashOutUI::PendingLightning>(this));
    pair(Verification::CashOutVerification::OnVerified, Plain::Member<&CashOutUI::VerifiedCashOut>(this));
    pair(Verification::CashOutVerification::OnCancelled, Plain::Member<&CashOutUI::VerifyBackButtonPressed>(this));
    pair(LoadingAnimation::OnProcessingAnimationDone, Plain::Member<&CashOutUI::ProcessingAnimationDone>(this));
    pair(LoadingAnimation::OnProcessingAnimationBitcoinShown, Plain::Member<&CashOutUI::ProcessingBitcoinShown>(this));
}

// --- the account step and the e-mail form -------------------------------------------------------------

void CashOutUI::MinimumPoints(int min, int curr) {
    // Kept for NotEnoughLoyaltyPoints, whose event carries no numbers. They are floats so that the
    // bar's division keeps its fraction.
    MinPoints = static_cast<float>(min);
    CurrPoints = static_cast<float>(curr);
}

// A player who has cashed out before goes straight to the e-mail form, step 2; anyone else first
// sees step 1 and chooses between an existing and a new account.
void CashOutUI::ShowOwnForm(bool hasCashedOut, CashoutPlatform platform) {
    const std::string& name = platform.name;
    SetText(CashoutTitle, name);
    SetText(CashoutSubject, OwnedAccountSubject);
    SetText(CashoutBody, rt::Format("This is the {0} email address that you are cashing out to.", name));
    SetText(CashoutPlaceholder, std::string(kEnvelopeGlyph) + rt::Format(" {0} Email", name));
    SetText(CreateAccountButton, rt::Format("Create a {0} account", name));
    SetText(OwnAccountButton, rt::Format("I have a {0} account", name));
    if (!UIAnimator) return;
    if (hasCashedOut) {
        UIAnimator->SetBool("Step 1", false);
        UIAnimator->SetBool("Step 2", true);
        return;
    }
    SetText(PreCashoutTitle, name);
    SetText(PreCashoutBody, rt::Format("Enter the email address you want to use as your {0} account.", name));
    UIAnimator->SetBool("Step 1", true);
    UIAnimator->SetBool("Step 2", false);
}

void CashOutUI::ToCashOut() {
    if (UIAnimator) {
        UIAnimator->SetBool("Step 1", false);
        UIAnimator->SetBool("Step 2", true);
    }
    // From the form, back means step 1, not the dashboard.
    SetBackButton(false);
}

void CashOutUI::OnOwnAccountButtonPressed() { ChooseAccount(true); }
void CashOutUI::OnNewAccountButtonPressed() { ChooseAccount(false); }

// Both account buttons end here. They differ in the texts, the logged value (1 for owned, 0 for
// new) and the event raised, and then share the way to the form.
void CashOutUI::ChooseAccount(bool owned) {
    ULog::LogEvent("cashout_first_choice", "owns_coinbase_acc", std::int64_t{owned ? 1 : 0});
    SetText(CashoutSubject, owned ? OwnedAccountSubject : NewAccountSubject);
    const std::string name = CashOut::Instance->Get() ? CashOut::Instance->Get()->CurrentPlatform.name : std::string();
    SetText(CashoutBody, rt::Format(owned ? "This is the {0} email address that you are cashing out to."
                                          : "Enter the email address you want to use as your {0} account.",
                                    name));
    (owned ? OnOwnAccount : OnNewAccount)->Raise();
    ToCashOut();
}

// Swaps the grey button for the live one as soon as the text holds an "@"; "a@" is enough. This is
// no check of the address: a bad one is reported through InvalidEmail.
void CashOutUI::OnEmailChanged(std::string text) {
    const bool hasAt = text.find('@') != std::string::npos;
    SetActive(GreyCashOutButton, !hasAt);
    SetActive(CashOutButton, hasAt);
}

void CashOutUI::IsCashingOut(bool status, CashoutPlatform) { CashingOut = status; }

// Nothing is sent yet: the cash-out goes on only when OK raises OnConfirmCashout, and Cancel just
// closes the alert. The address is repeated in the alert so the player can catch a typing error.
void CashOutUI::ConfirmCashout(bool, CashoutPlatform) {
    const std::string email = CashoutEmailText ? CashoutEmailText->text() : std::string();
    auto alert = std::make_shared<Alert>(ConfirmationAlertSubject, rt::Format(ConfirmationAlertBody, email), true);
    alert->SetPositiveButton("OK", [] { OnConfirmCashout->Raise(); }, true);
    alert->SetNegativeButton("Cancel", nullptr, true);
    alert->Show();
}

// --- states --------------------------------------------------------------------------------------------

void CashOutUI::CashoutUnavailable(bool status, CashoutPlatform) {
    if (UIAnimator) UIAnimator->SetBool("Unavailable", status);
}

void CashOutUI::CashoutComplete(bool, CashoutPlatform platform) {
    // The task is kept in pending so that its end can be waited for, and Forget lets it run on
    // without a caller.
    pending = CashoutCompleteAsync(std::move(platform));
    rt::Forget(pending, "CashOutUI.CashoutComplete");
}

// The platform is taken by value, because the coroutine still runs after the event that passed it
// has returned.
rt::BoundTask<void> CashOutUI::CashoutCompleteAsync(CashoutPlatform platform) {
    SetText(completeBody, platform.name == "Lightning" ? "Look out for a confirmation email with further details."
                                                       : platform.name + " will send you an email when complete.");
    if (userDataManager) {
        // The balance is refreshed before the indicator goes, so the player does not see the old
        // points behind the processing animation.
        auto refresh = userDataManager->UpdateUserRewardConfig(false, nullptr);
        co_await refresh;
    }
    SetActive(Loading, false);
    if (UIAnimator) UIAnimator->SetTrigger("Processing");
    // From here the confirm button may offer the survey, and the back button leads to the
    // dashboard, as there is no form to return to.
    CashingOut = true;
    SetBackButton(true);
}

void CashOutUI::CashOutProcessed() {
    SetBackButton(true);
    if (UIAnimator) UIAnimator->SetBool("Complete", true);
    Play(&SoundEffects::onCashOutComplete);
}

void CashOutUI::CashOutProcessing() {
    if (UIAnimator) UIAnimator->SetBool("Processing", true);
    auto* cashOut = CashOut::Instance->Get();
    const std::string platform = cashOut && cashOut->GetLastCashOut() ? cashOut->GetLastCashOut()->Platform : std::string();
    SetText(completeBody, platform == "Lightning" ? "We'll send you a confirmation email when complete."
                                                  : platform + " will send you an email when complete.");
}

// With 500 points and a minimum of 2000 the bar fills to 500 / 2000 = 0.25. MinimumPoints has to
// have run before, or both numbers are not this player's.
void CashOutUI::NotEnoughLoyaltyPoints() {
    if (UIAnimator) UIAnimator->SetBool("Not Enough Points", true);
    // Cast to an integer so the text shows a whole number of points.
    SetText(NotEnoughPointsText, rt::Format(NotEnoughPointsSubject, static_cast<long long>(MinPoints)));
    // No minimum means nothing is missing: the bar is full instead of a division by zero.
    if (Slider) Slider->SetFillAmount(MinPoints > 0 ? CurrPoints / MinPoints : 1.0f);
}

void CashOutUI::TooSoon() {
    if (UIAnimator && !UIAnimator->GetBool("Too Soon")) UIAnimator->SetBool("Too Soon", true);
}

void CashOutUI::PendingLightning() {
    SetBackButton(true);
    if (UIAnimator) UIAnimator->SetBool("Pending Lightning", true);
}

// --- errors --------------------------------------------------------------------------------------------

void CashOutUI::DisplayError(const std::string& reason) {
    Log().LogError(reason);
    SetActive(Loading, false);
    SetBackButton(true);
    SetText(UnavailableCashoutReason, reason);
    auto alert = std::make_shared<Alert>("Oops", reason, true);
    alert->SetPositiveButton("Okay", nullptr, true).Show();
}

// For errors the player can mend by typing another address: the message appears at the form, with
// no alert and no change to the back button.
void CashOutUI::EmailError(const std::string& subject) {
    SetText(EmailErrorText, subject);
    SetActive(Loading, false);
    ULog::LogEvent("cashout_error", "error_code", subject);
}

void CashOutUI::NoAuth() { DisplayError(NoAuthSubject); }
void CashOutUI::Default() { DisplayError(DefaultSubject); }
void CashOutUI::InvalidEmail(bool, CashoutPlatform) { EmailError(InvalidEmailErrorSubject); }
void CashOutUI::EmailAlreadyUsed() { EmailError(EmailAlreadyUsedSubject); }
void CashOutUI::EmailTooSoon() { EmailError(EmailTooRecentlyUsedSubject); }
void CashOutUI::EmailAccountClosed() { EmailError(EmailAccountClosedSubject); }

// --- the code screen -----------------------------------------------------------------------------------

void CashOutUI::VerifiedCashOut() {
    pending = VerifiedCashOutAsync();
    rt::Forget(pending, "CashOutUI.VerifiedCashOut");
}

// The indicator comes on again for the refresh, and the rest waits in a coroutine until the pause
// after a verification is over.
rt::BoundTask<void> CashOutUI::VerifiedCashOutAsync() {
    SetActive(Loading, true);
    if (userDataManager) {
        auto refresh = userDataManager->UpdateUserRewardConfig(false, nullptr);
        co_await refresh;
    }
    StartCoroutine(AfterVerifiedWait(engine::Ref<CashOutUI>(this)));
}

engine::Routine CashOutUI::AfterVerifiedWait(engine::Ref<CashOutUI> self) {
    co_yield engine::WaitForSeconds(kVerifiedWaitSeconds);
    if (auto* cashOut = CashOut::Instance->Get()) cashOut->SetCashOutProcessingUI();
    self->SetBackButton(true);
    self->CashingOut = true;
    if (self->UI) self->UI->DisableObjectWhenHidden(UIController::View::CashOut, true);
    OnVerified->Raise();
}

void CashOutUI::VerifyBackButtonPressed() {
    if (UI) {
        // Set before the view is switched off, so that it counts as hidden and disabled from now
        // on.
        UI->DisableObjectWhenHidden(UIController::View::CashOut, true);
        if (auto* view = UI->GetUIView(UIController::View::CashOut)) view->gameObject()->SetActive(false);
    }
    SetActive(Loading, false);
}

// The processing loop takes over only when the loading animation has ended, so the two do not run
// together.
void CashOutUI::ProcessingAnimationDone() {
    if (ProcessingAnimator) ProcessingAnimator->SetEnabled(true);
}

void CashOutUI::ProcessingBitcoinShown() { Play(&SoundEffects::onCashOut); }

// --- leaving -------------------------------------------------------------------------------------------

void CashOutUI::OnCashoutConfirmedButton() {
    if (CashingOut) {
        // Cleared before the survey is shown; otherwise each further press would open it again and
        // never reach the dashboard.
        CashingOut = false;
        if (SurveyEnabled()) {
            SetActive(OpinionSurveyContainer, true);
            return;
        }
    }
    ToDashboardScene();
}

void CashOutUI::ToDashboardScene() {
    // Drops the input focus, so that the e-mail field does not stay selected behind the next
    // screen.
    if (auto* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
    // Must come before ToDashboard, which hides the view with the animation chosen here.
    if (UI) UI->ChangeHideAnimation(UIController::View::CashOut, UIController::HideAnimation::ToBottom);
    Play(&SoundEffects::uiButton1);
    if (UI)
        UI->ToDashboard();
    else
        platform::navigation::GameEventMessages::Send("dashboard");
}

// Gives the back button one of two meanings: a close sign that leaves for the dashboard, or an
// arrow that returns to step 1.
void CashOutUI::SetBackButton(bool toDashboard) {
    // Cleared first, so a press runs only the action of the current step and not those of earlier
    // ones.
    if (BackButton) BackButton->onClick.Clear();
    const char* glyph = toDashboard ? kCloseGlyph : kBackGlyph;
    SetLabel(BackButton.Get(), glyph);
    SetLabel(BackButtonCurrencyPanel.Get(), glyph);
    auto action = toDashboard ? rt::Delegate<>::Member<&CashOutUI::ToDashboardScene>(this)
                              : rt::Delegate<>::Member<&CashOutUI::ToStepOne>(this);
    if (BackButton) BackButton->onClick += action;
    // The currency panel's button keeps what it had: its actions add up over a visit.
    if (BackButtonCurrencyPanel) BackButtonCurrencyPanel->onClick += action;
}

// Also wipes the e-mail error, which belongs to the form being left.
void CashOutUI::ToStepOne() {
    SetText(EmailErrorText, "");
    if (UIAnimator) {
        UIAnimator->SetBool("Step 1", true);
        UIAnimator->SetBool("Step 2", false);
    }
    SetBackButtonStepOne();
}

// On step 1 the two buttons part: the currency panel's one closes the view, while the main one
// goes back to the currency choice.
void CashOutUI::SetBackButtonStepOne() {
    if (BackButton) BackButton->onClick.Clear();
    SetLabel(BackButtonCurrencyPanel.Get(), kCloseGlyph);
    if (BackButtonCurrencyPanel) BackButtonCurrencyPanel->onClick += rt::Delegate<>::Member<&CashOutUI::ToDashboardScene>(this);
    if (BackButton)
        BackButton->onClick += rt::Delegate<>(
            [self = engine::Ref<CashOutUI>(this)] {
                // The button holds only a reference, so a press after the screen is destroyed does
                // nothing.
                if (!self) return;
                if (self->UIAnimator) self->UIAnimator->SetTrigger("BackToCurrencySelection");
                // Both animators have to move: this screen's slides away and the view's own brings
                // the currency list back.
                if (auto* cashOut = CashOut::Instance->Get(); cashOut && cashOut->CurrencySelectionAnimator)
                    cashOut->CurrencySelectionAnimator->SetTrigger(CashOut::Return);
            },
            "BackToCurrencySelection");
}

// Toggling the object restarts its animator. With true it goes off and on again and ends visible;
// with false it goes on and off and ends hidden.
void CashOutUI::ResetAnimator(bool active) {
    if (UIAnimator) {
        UIAnimator->gameObject()->SetActive(!active);
        UIAnimator->gameObject()->SetActive(active);
    }
    OnResetAuth->Raise();
}

void CashOutUI::ScreenActive() { StartCoroutine(FireScreenActive(engine::Ref<CashOutUI>(this))); }

engine::Routine CashOutUI::FireScreenActive(engine::Ref<CashOutUI> self) {
    co_yield engine::WaitForSeconds(kScreenActiveWaitSeconds);
    // The screen may be destroyed during the wait, so the reference is checked again before the
    // animator is used.
    if (self && self->UIAnimator) self->UIAnimator->SetTrigger("ScreenActive");
}

} // namespace VantorSDK::Scripts::Cashout::UI
