#include "sdk/Scripts/Data/PrivacyManager.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "sdk/Scripts/General/TermsAgreement.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>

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
    if (_terms) {
        if (AreTermsAgreed()) {
            engine::Console::Log("PrivacyManager.WhenTermsAgreed, already agreed so invoking action");
            action();
        } else {
            _termsStatusObservers->push_back(std::move(action));
        }
    } else {
        if (IsTrackingAllowed())
            action();
        else
            _trackingStatusObservers->push_back(std::move(action));
    }
}

void PrivacyManager::Registration::Remove(const Action& action) const {
    std::vector<Action>& observers = _terms ? *_termsStatusObservers : *_trackingStatusObservers;
    auto it = std::find(observers.begin(), observers.end(), action);
    if (it != observers.end()) observers.erase(it);
}

void PrivacyManager::Initialize() {
    if (!engine::Application::isPlaying()) {
        engine::Console::Log("not initializing -- app isn't running");
        return;
    }
    auto* terms = TermsAgreement::Instance();
    if (!terms) return;
    terms->OnTermsAgreed.Add(Action::Static<&PrivacyManager::DispatchTermsAgreedEvent>());
    WhenTermsAgreed.Add(Action::Static<&AllowTrackingIfAgreed>());
    SetIsTrackingAllowed(terms->HasAgreedToTerms());
    if (IsTrackingAllowed()) DispatchTrackingAllowedEvent();
    if (AreTermsAgreed()) DispatchTermsAgreedEvent();
}

bool PrivacyManager::AreTermsAgreed() {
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
    std::vector<Action> snapshot;
    for (auto& action : observers)
        if (action) snapshot.push_back(std::move(action));
    observers.clear();
    // One failing consumer must not keep the others from learning of the consent.
    for (const auto& action : snapshot) {
        try {
            action();
        } catch (...) {
            Logging::ULog::Log(std::current_exception(), source, false, true);
        }
    }
}

} // namespace VantorSDK::Scripts::Data
