/*
 * Lets actions wait for the player's consent and releases them once it is given. Registration::Add
 * and Remove pick the terms or the tracking queue by a flag, and WaitingActions does the running
 * and queueing. Initialize links the two: it subscribes to the terms service and registers
 * AllowTrackingIfAgreed as a terms action, so dispatching the terms queue also opens the tracking
 * queue. Initialize has to run in play mode before an acceptance can reach either queue.
 */
#include "sdk/Scripts/Data/PrivacyManager.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "sdk/Scripts/General/WaitingActions.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

namespace VantorSDK::Scripts::Data {

namespace {
using General::TermsAgreement;

void AllowTrackingIfAgreed() {
    PrivacyManager::SetIsTrackingAllowed(PrivacyManager::AreTermsAgreed());
    if (PrivacyManager::IsTrackingAllowed()) PrivacyManager::DispatchTrackingAllowedEvent();
}
} // namespace

const PrivacyManager::Registration PrivacyManager::WhenTermsAgreed{true};
const PrivacyManager::Registration PrivacyManager::WhenTrackingAllowed{false};

void PrivacyManager::Registration::Add(Action action) const {
    if (!action) return;
    // Only the terms queue logs an immediate run; both hand the current state to WaitingActions,
    // which needs it to choose between running and queueing.
    if (_terms) {
        if (AreTermsAgreed()) engine::Console::Log("PrivacyManager.WhenTermsAgreed, already agreed so invoking action");
        General::WaitingActions::Add(*_termsStatusObservers, AreTermsAgreed(), std::move(action));
    } else {
        General::WaitingActions::Add(*_trackingStatusObservers, IsTrackingAllowed(), std::move(action));
    }
}

void PrivacyManager::Registration::Remove(const Action& action) const {
    General::WaitingActions::Remove(_terms ? *_termsStatusObservers : *_trackingStatusObservers, action);
}

void PrivacyManager::Initialize() {
    if (!engine::Application::isPlaying()) {
        engine::Console::Log("not initializing -- app isn't running");
        return;
    }
    auto* terms = TermsAgreement::Instance();
    if (!terms) return;
    terms->OnTermsAgreed.Add(Action::Static<&PrivacyManager::DispatchTermsAgreedEvent>());
    // Registered at start-up, ahead of later terms actions, so tracking is already allowed when
    // those run.
    WhenTermsAgreed.Add(Action::Static<&AllowTrackingIfAgreed>());
    SetIsTrackingAllowed(terms->HasAgreedToTerms());
    if (IsTrackingAllowed()) DispatchTrackingAllowedEvent();
    if (AreTermsAgreed()) DispatchTermsAgreedEvent();
}

bool PrivacyManager::AreTermsAgreed() {
    // Only a yes is kept. A no, or a missing terms service, is asked again on the next call.
    if (!_termsAgreed) {
        auto* terms = TermsAgreement::Instance();
        _termsAgreed = terms && terms->HasAgreedToTerms();
    }
    return _termsAgreed;
}

void PrivacyManager::DispatchTermsAgreedEvent() { Dispatch(_termsStatusObservers, "PrivacyManager.DispatchTermsAgreedEvent"); }

void PrivacyManager::DispatchTrackingAllowedEvent() {
    Dispatch(_trackingStatusObservers, "PrivacyManager.DispatchTrackingAllowedEvent");
}

void PrivacyManager::Dispatch(std::vector<Action>& observers, const char* source) {
    General::WaitingActions::Dispatch(observers, source);
}

} // namespace VantorSDK::Scripts::Data
