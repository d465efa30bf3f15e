#pragma once
// The terms gate: records the player's acceptance of the terms of service and privacy policy (time and
// terms version) in the preference store, answers whether the current version has been accepted,
// shows the acceptance alert and announces every acceptance through OnTermsAgreed. Main thread only.
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

namespace VantorSDK::Scripts::General {

class WebpageBrowser;

class TermsAgreement : public Singleton<TermsAgreement> {
public:
    using TermsAgreementEvents = rt::Event<>;

    // The current terms version; a stored acceptance of another version counts as none.
    static constexpr const char* TermsAgreementVersion = "1.0.3";

    // Raised after each recorded acceptance, handlers in subscription order.
    TermsAgreementEvents OnTermsAgreed;
    // Raised after the terms page was opened from the alert.
    TermsAgreementEvents OnTermsViewed;

    bool HasAgreedToTerms() const;
    // The acceptance alert: "I Agree" records, "View Online" opens the terms page and stays up.
    void ShowTermsOfServiceAgreement();
    // The handler of the splash popup's agree event and the entry of test scenarios.
    void OnStartTermsAgreement();
    // Records an acceptance; a failure (also one of an OnTermsAgreed handler) is logged, not thrown.
    void StartTermsAgreement();
    // Writes both preferences, saves, raises OnTermsAgreed.
    void RecordTermsAgreement();
    void ViewTerms();
    // The first active WebpageBrowser of the loaded scenes, else a new object "WebpageBrowser" with one.
    static WebpageBrowser* GetBrowser();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace VantorSDK::Scripts::General

RT_TYPE_NAME(VantorSDK::Scripts::General::TermsAgreement, "VantorSDK.Scripts.General.TermsAgreement")
