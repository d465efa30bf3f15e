/*
 * Turns cash-out events into animator flags, label texts, alerts and navigation messages. Some
 * events bring data that a later one needs: the point counts come first and are kept in MinPoints
 * and CurrPoints for the too-few-points screen. CashingOut is kept in the same way, from a
 * cash-out or a verified code until the user presses on, when it helps choose between survey and
 * dashboard. The static events carry the user's decisions back out, so a listener can subscribe
 * without an instance.
 */
#pragma once
// The presentation side of the cash-out view: it hears CashOut's events (and the code screen's, through
// CashOutVerification) and turns each into the view animator's states, texts, alerts, sounds and
// analytics events; its buttons raise its own events, which CashOut answers. It decides whether the
// opinion survey follows a cash-out. Main thread only.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "runtime/BoundTask.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Cashout/CashOut.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <string>

namespace engine {
// Forward declarations are enough for the Ref members below; a source that calls into these types
// includes their own headers, as the test does.
class Animator;
class Button;
class GameObject;
class Image;
class InputField;
class TextLabel;
} // namespace engine

namespace VantorSDK::Scripts::Cashout::UI {

class CashOutUI : public engine::Component {
public:
    using CashoutUIEvent = rt::Event<>;
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::TextLabel>;

    // Raised by the positive button of the confirmation alert, not when the address is found
    // valid, so the request waits for the user's consent.
    static inline engine::RunStatic<CashoutUIEvent> OnConfirmCashout{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUIEvent> OnOwnAccount{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUIEvent> OnNewAccount{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUIEvent> OnResetAuth{engine::kPrepared, &General::WithEmptyHandler};
    // Not the event of the same name in CashOutVerification: that one reports the accepted code,
    // this one follows about two seconds later, once per code.
    static inline engine::RunStatic<CashoutUIEvent> OnVerified{engine::kPrepared, &General::WithEmptyHandler};

    static constexpr const char* kCloseGlyph = "\xEF\x80\x8D";    // U+F00D
    static constexpr const char* kBackGlyph = "\xEF\x84\x84";     // U+F104
    static constexpr const char* kEnvelopeGlyph = "\xEF\x83\xA0"; // U+F0E0
    static constexpr float kVerifiedWaitSeconds = 2.0f;
    static constexpr float kScreenActiveWaitSeconds = 1.0f;

    // --- the layout (set by the view's template) ---
    engine::Ref<engine::Button> BackButton;
    engine::Ref<engine::Button> BackButtonCurrencyPanel;
    GameObjectRef Loading;
    // EmailErrorText takes the errors about the address itself, while UnavailableCashoutReason
    // takes the sign-in and general ones, which also raise an alert.
    TextRef EmailErrorText, PreCashoutTitle, PreCashoutBody, CreateAccountButton, OwnAccountButton, CashoutTitle,
        CashoutSubject, CashoutBody, CashoutPlaceholder, CashoutEmailText, UnavailableCashoutReason,
        NotEnoughPointsText, completeBody;
    // Swapped with CashOutButton as the address changes: grey for "jane", active from "jane@" on.
    GameObjectRef GreyCashOutButton;
    GameObjectRef CashOutButton;
    engine::Ref<engine::InputField> InputField;
    engine::Ref<engine::Animator> UIAnimator;
    engine::Ref<engine::Animator> ProcessingAnimator;
    // Filled with the share CurrPoints / MinPoints, so 250 of 1000 gives 0.25; a minimum of zero
    // or less fills it completely.
    engine::Ref<engine::Image> Slider;
    GameObjectRef OpinionSurveyContainer;

    std::string OwnedAccountSubject = "Time to cash out!";
    std::string NewAccountSubject = "Let's create your account!";
    std::string ConfirmationAlertSubject = "Cash Out Confirmation";
    std::string ConfirmationAlertBody =
        "You are about to cash out to <color=#00B5D0><b>{0}</b></color>, are you sure you want to do this?";
    std::string NotEnoughPointsSubject = "You need to have at least <b><color=black>{0} Vantor Points</color></b> to cash out!";
    std::string NoAuthSubject = "You need to be signed in to cash out!";
    std::string EmailAlreadyUsedSubject = "This email has reached the maximum number of Vantor Accounts";
    std::string EmailAccountClosedSubject = "This email has already been used with a prior account";
    std::string EmailTooRecentlyUsedSubject = "This email has been used within the past 7 days";
    std::string DefaultSubject = "Something went wrong! Please try again later.";
    std::string InvalidEmailErrorSubject = "Please enter a valid email address.";

    // --- state ---
    bool CashingOut = false;
    float MinPoints = 0;
    float CurrPoints = 0;
    // The last refresh started (tests wait on it).
    rt::Task<void> pending;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- bound to the view's controls ---
    void OnOwnAccountButtonPressed();
    void OnNewAccountButtonPressed();
    // Leaves the view: shows the survey if CashingOut is set and the opinion_survey_enabled switch
    // reads "True", otherwise sends the dashboard message. Clears CashingOut both ways.
    void OnCashoutConfirmedButton();
    void ToDashboardScene();
    void ToStepOne();
    void ResetAnimator(bool active);
    void ScreenActive();

    // --- the handlers of CashOut's and the code screen's events ---
    void MinimumPoints(int min, int curr);
    void ShowOwnForm(bool hasCashedOut, CashoutPlatform platform);
    void IsCashingOut(bool status, CashoutPlatform platform);
    void ConfirmCashout(bool status, CashoutPlatform platform);
    void InvalidEmail(bool status, CashoutPlatform platform);
    void CashoutUnavailable(bool status, CashoutPlatform platform);
    void CashoutComplete(bool status, CashoutPlatform platform);
    void CashOutProcessed();
    void CashOutProcessing();
    void NotEnoughLoyaltyPoints();
    void TooSoon();
    void NoAuth();
    void EmailAlreadyUsed();
    void EmailTooSoon();
    void EmailAccountClosed();
    void Default();
    void PendingLightning();
    void VerifiedCashOut();
    void VerifyBackButtonPressed();
    void ProcessingAnimationDone();
    void ProcessingBitcoinShown();

    void SetBackButton(bool toDashboard);
    void DisplayError(const std::string& reason);

private:
    void Subscribe(bool on);
    void ToCashOut();
    void ChooseAccount(bool owned);
    void SetBackButtonStepOne();
    void EmailError(const std::string& subject);
    void OnEmailChanged(std::string text);
    rt::BoundTask<void> CashoutCompleteAsync(CashoutPlatform platform);
    rt::BoundTask<void> VerifiedCashOutAsync();
    // Static, with the component passed as a Ref by value, so the routine carries no raw this
    // through its wait.
    static engine::Routine AfterVerifiedWait(engine::Ref<CashOutUI> self);
    static engine::Routine FireScreenActive(engine::Ref<CashOutUI> self);

    engine::Ref<Scripts::UI::UIController> UI;
    engine::Ref<Data::UserDataManager> userDataManager;
};

} // namespace VantorSDK::Scripts::Cashout::UI

RT_TYPE_NAME(VantorSDK::Scripts::Cashout::UI::CashOutUI, "VantorSDK.Scripts.Cashout.UI.CashOutUI")
