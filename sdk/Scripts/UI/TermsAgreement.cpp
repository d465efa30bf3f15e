/*
 * Stores and checks the player's acceptance of the terms. It arrives from the alert's "I Agree"
 * button or from the splash event, which is subscribed to between OnEnable and OnDisable. Both
 * ways pass through StartTermsAgreement, which catches failures, to RecordTermsAgreement, which
 * writes the preferences and raises OnTermsAgreed. A direct caller of RecordTermsAgreement gets
 * its exceptions.
 */
#include "sdk/Scripts/UI/TermsAgreement.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/UI/WebpageBrowser.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/SplashHandler.h"

#include <chrono>

namespace VantorSDK::Scripts::General {

namespace {
using engine::PlayerPrefs;
using Prefs = ::Constants::Prefs;

// OnEnable and OnDisable each build this delegate anew, so the removal relies on delegates of the
// same method and object comparing equal.
rt::Delegate<> AgreeHandler(TermsAgreement* self) {
    return rt::Delegate<>::Member<&TermsAgreement::OnStartTermsAgreement>(self);
}
} // namespace

bool TermsAgreement::HasAgreedToTerms() const {
    // Both parts must hold: a timestamp with version "1.0.2" gives false against "1.0.3", and so
    // does a matching version without a timestamp.
    return !PlayerPrefs::GetString(Prefs::TERMS_AGREEMENT_TIMESTAMP).empty() &&
           PlayerPrefs::GetString(Prefs::TERMS_AGREEMENT_VERSION) == TermsAgreementVersion;
}

void TermsAgreement::ShowTermsOfServiceAgreement() {
    engine::Console::Log("TermsAgreement.ShowTermsOfServiceAgreement()");
    auto message = rt::Format("By playing {0}, you agree to the {1} Terms of Service and Privacy Policy.",
                              Data::GameConfig::GameName(), Data::GameConfig::Publisher());
    auto alert = std::make_shared<Popups::Alert>("Accept Terms & Privacy", std::move(message), true);
    // The alert can outlive this component, so its buttons hold a reference that tests false once
    // the component is destroyed.
    engine::Ref<TermsAgreement> self(this);
    alert->SetPositiveButton("I Agree", [self] { if (self) self->StartTermsAgreement(); }, true)
        .SetNegativeButton("View Online", [self] { if (self) self->ViewTerms(); }, false)
        .Show();
}

void TermsAgreement::OnStartTermsAgreement() { StartTermsAgreement(); }

void TermsAgreement::StartTermsAgreement() {
    engine::Console::Log("Waiting for terms to be completed");
    try {
        RecordTermsAgreement();
    } catch (...) {
        Logging::ULog::Log(std::current_exception(), "StartTermsAgreement", false, true);
        return;
    }
    engine::Console::Log("Finished Terms agreement");
}

void TermsAgreement::RecordTermsAgreement() {
    auto sinceEpoch = engine::WallClock::UtcNow().time_since_epoch();
    double milliseconds = std::chrono::duration<double, std::milli>(sinceEpoch).count();
    PlayerPrefs::SetString(Prefs::TERMS_AGREEMENT_TIMESTAMP, rt::FormatDouble(milliseconds));
    PlayerPrefs::SetString(Prefs::TERMS_AGREEMENT_VERSION, TermsAgreementVersion);
    // Saving comes before the event: handlers find the acceptance stored, and one that throws does
    // not undo it.
    PlayerPrefs::Save();
    OnTermsAgreed.Raise();
}

void TermsAgreement::ViewTerms() {
    engine::Console::Log("TermsAgreement.ViewTerms()");
    GetBrowser()->OnTermsButtonClicked();
    OnTermsViewed.Raise();
}

WebpageBrowser* TermsAgreement::GetBrowser() {
    // Searched for on each call rather than cached, so a browser destroyed with its scene is not
    // handed out again.
    if (auto* found = engine::Object::FindObjectOfType<WebpageBrowser>()) return found;
    return engine::GameObject::Create("WebpageBrowser")->AddComponent<WebpageBrowser>();
}

void TermsAgreement::OnEnable() { UI::SplashHandler::AgreedToTerms().Add(AgreeHandler(this)); }

void TermsAgreement::OnDisable() { UI::SplashHandler::AgreedToTerms().Remove(AgreeHandler(this)); }

} // namespace VantorSDK::Scripts::General
