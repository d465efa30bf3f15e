#pragma once
// The dashboard's referral panel: the referral-details button asks the backend for the player's
// referral link and shows the referral page with it; the points-history button shows the points-history
// page; both in the sliding panel's web view. The page's messages go to the referral processor
// ("Event Config/Referral Event Processor Config") with the panel in ReferralArgs. A referral token kept
// while the player was signed out is redeemed at the next sign-in (AutoReferUser), which the referral
// link handler also calls when the player is signed in. Tokens never reach a log line.
//
// The pages: ReferralInfoUrl and LedgerUrl (the deployment settings "referralPageUrl" and
// "pointsHistoryUrl", "pointsHistoryStagingUrl" outside production, unless the run names others). Main
// thread only; only the buttons' disabled state guards against a second press while a page opens.
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/BoundTask.h"
#include "runtime/Event.h"
#include "runtime/EventArgs.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class TextLabel;
} // namespace engine
namespace VantorSDK::Scripts::UI::Web {
class WebViewAdapter;
}

namespace VantorSDK::Scripts::Referral {

class ReferralHandler : public General::SingleInstance<ReferralHandler> {
public:
    enum class UIState { Ledger = 0, ReferralDetails = 1 };
    using ReferralTokenCreated = rt::Event<std::string, std::string>; // (referralToken, referralUrl)

    static constexpr const char* kREFERRAL_TOKEN_PREF = "referral_token";
    static constexpr const char* kCREATE_REFERRAL_FUNC = "vantorsdk-createReferral";
    static constexpr const char* kREFERRAL_TITLE = "Referral Details";
    static constexpr const char* kLEDGER_TITLE = "Points History";
    // The panel animator's boolean that slides it in.
    static constexpr const char* kVisible = "Visible";

    // --- editor fields ---
    engine::Ref<UI::Web::WebViewAdapter> webView;
    engine::Ref<engine::Animator> referralWebViewOverlay; // its object is the panel
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::GameObject> expandingLine;
    engine::Ref<engine::Button> referralDetailsButton;
    engine::Ref<engine::Button> referralLedgerButton;
    engine::Ref<engine::TextLabel> webviewHeaderText;

    // Raised with the token and link "vantorsdk-createReferral" answered.
    static inline engine::RunStatic<ReferralTokenCreated> OnReferralTokenCreated{engine::kPrepared,
                                                                                  &General::WithEmptyHandler};
    // Pages the run serves itself (the program's media host); empty: the deployment settings.
    static inline engine::RunStatic<std::string> ReferralInfoUrlOverride;
    static inline engine::RunStatic<std::string> LedgerUrlOverride;
    static std::string ReferralInfoUrl();
    static std::string LedgerUrl();

    // Redeems a referral token with "vantorsdk-resolveBuid" under a blocking overlay and shows the
    // outcome; the answer (success or failure) forgets the stored token, a failed call keeps it. Completes
    // once the player has pressed the outcome's Okay.
    static rt::Task<> AutoReferUser(std::string token);
    // The outcome alerts: each forgets the stored token and completes when its Okay is pressed; the
    // success opens actionURL afterwards when it is a web address.
    static rt::Task<> ReferralSuccessAlertAsync(std::string promoCode, std::string actionURL);
    static rt::Task<> ReferralFailedAlertAsync(std::string msg);

    class ReferralArgs : public rt::EventArgs {
    public:
        explicit ReferralArgs(Referral::ReferralHandler* handler) : _handler(handler) {}
        // The panel that received the message; null once it is gone.
        Referral::ReferralHandler* ReferralHandler() const { return _handler.Get(); }

    private:
        engine::Ref<Referral::ReferralHandler> _handler;
    };

    // Bound to the buttons.
    void OnReferralDetailsButtonClicked();
    void OpenLedger();
    void OnCloseReferralWebviewButtonPressed();

    // Shows or hides the referral-details button with its line.
    void SetReferralsEnabled(bool enabled);
    void SetUIInteractable(bool interactable, UIState state, bool isOpening);
    // Whether the panel is slid in (its object active).
    bool IsPanelOpen() const;

    // The last sequence a button, a message or a sign-in started (tests wait on it).
    rt::Task<> pending;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreateReferralToken();
    void HandleReferralTokenCreated(std::string referralToken, std::string referralUrl);
    void OpenReferralInfo(std::string url);
    void OpenReferralLedger();
    void HandleIncomingJsMessage(std::string message);
    void UserSignedIn();
    void SlideReferralPanelIn();
    rt::BoundTask<> SlideReferralPanelOut();
    rt::BoundTask<> OpenWebView(std::string url, std::vector<std::pair<std::string, std::string>> parameters);
    rt::BoundTask<> CreateReferralTokenAsync();
    rt::BoundTask<> OpenReferralInfoAsync(std::string url);
    rt::BoundTask<> OpenReferralLedgerAsync();
    rt::BoundTask<> CloseAsync();
    rt::BoundTask<> HandleJsMessageAsync(std::string message);
    rt::BoundTask<> ListenOnceConfigured();
    void SetWebViewVisible(bool visible);
    void Start(rt::Task<> sequence, const char* origin);

    bool _listeningToPage = false;
};

// A referral handler that does nothing in this build: the platform's referral SDK is not used. Nothing
// creates or calls either.
class IReferralProvider {
public:
    enum class ReferralEvent { SIGNUP = 0 };
    virtual ~IReferralProvider() = default;
    virtual rt::Task<std::string> GetShareLink() = 0;
    virtual void SetUserId(std::string uid) = 0;
    virtual void OnSignout() = 0;
    virtual void TriggerEvent(ReferralEvent referralEvent) = 0;
    virtual std::string GetReferrerId() = 0;
    virtual bool IsFirstInstall() = 0;
};

// Writes one console line per call and answers no link, no referrer and false.
class MockReferralProvider : public IReferralProvider {
public:
    rt::Task<std::string> GetShareLink() override;
    void SetUserId(std::string uid) override;
    void OnSignout() override;
    void TriggerEvent(ReferralEvent referralEvent) override;
    std::string GetReferrerId() override;
    bool IsFirstInstall() override;
};

} // namespace VantorSDK::Scripts::Referral

RT_TYPE_NAME(VantorSDK::Scripts::Referral::ReferralHandler, "VantorSDK.Scripts.Referral.ReferralHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Referral::ReferralHandler::ReferralArgs,
             "VantorSDK.Scripts.Referral.ReferralHandler.ReferralArgs")
