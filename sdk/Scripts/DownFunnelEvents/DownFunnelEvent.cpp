/*
 * Holds what the trackers share: picking the running game's token, naming the stored record,
 * logging, listening for sign-in changes and the final send. Awake must come first, since the
 * token it fixes decides whether a tracker runs at all and under which key its record is kept. A
 * tracker's TriggerRecord stores its flag and then ends in the base Trigger here.
 */
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEvent.h"

#include "engine/Console.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEventHandler.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

namespace VantorSDK::Scripts::DownFunnelEvents {

DownFunnelEvent::DownFunnelEvent() { General::WithEmptyHandler(OnTriggered); }

std::optional<std::string> DownFunnelEvent::GetEventTokenForCurrentGame() const {
    // The first matching pair wins; a later pair for the same game is not reached.
    for (const auto& pair : eventTokens)
        if (pair.gameName == Data::GameConfig::GameName()) return pair.eventToken;
    return std::nullopt;
}

void DownFunnelEvent::Awake() {
    // No pair and a pair with an empty token come out alike: HaveTokenForCurrentGame is false.
    _eventToken = GetEventTokenForCurrentGame().value_or(std::string());
    // With the token abc a CashoutTracker gets the key CashoutTracker_abc, so a changed token
    // starts a new record.
    _prefsKey = rt::TypeNameOf(*this).Name + "_" + _eventToken;
    _log = &Logging::LogPrefixer::Get(_prefsKey);
    if (HaveTokenForCurrentGame()) engine::Console::Log(_log->PrependMessage() + ": awake");
}

void DownFunnelEvent::OnDestroy() {
    if (HaveTokenForCurrentGame()) engine::Console::Log(_log->PrependMessage() + ": destroyed");
}

Logging::LogPrefixer& DownFunnelEvent::Log() const {
    return _log ? *_log : Logging::LogPrefixer::Get(rt::TypeNameOf(*this).Name);
}

void DownFunnelEvent::LogFailure(const std::exception_ptr& failure, const char* source) const { Log().Log(failure, source); }

bool DownFunnelEvent::AddAuthStateListener(const platform::backend::FirebaseAuth::Handler& handler) {
    using FirebaseScripts::FirebaseManager;
    auto* manager = FirebaseManager::IsShuttingDown() ? nullptr : FirebaseManager::Instance();
    auto auth = manager ? manager->GetAuth() : nullptr;
    if (!auth) return false;
    auth->StateChanged += handler;
    return true;
}

void DownFunnelEvent::RemoveAuthStateListener(const platform::backend::FirebaseAuth::Handler& handler) {
    using FirebaseScripts::FirebaseManager;
    if (FirebaseManager::IsShuttingDown() || !FirebaseManager::IsCreated()) return;
    if (auto auth = FirebaseManager::Instance()->GetAuth()) auth->StateChanged -= handler;
}

void DownFunnelEvent::Trigger() {
    Log().LogVerbose("triggered");
    // Without a handler nothing is sent, but listeners such as a composite are still told.
    if (auto* handler = DownFunnelEventHandler::Instance()) handler->SendEvent(_eventToken);
    OnTriggered.Raise(this);
}

} // namespace VantorSDK::Scripts::DownFunnelEvents
