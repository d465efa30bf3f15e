/*
 * Carries a triggered event's token to the attribution SDK and keeps it until the SDK confirms it.
 * SendEvent puts the token into a buffer saved in the preferences, and Transmit hands it over if
 * the SDK is ready; OnEventSuccess moves it to the list of sent tokens, OnEventFailure leaves it
 * buffered. Records still idle after the SDK's start are retransmitted following a delay.
 * TransmissionInProgress ties these paths together, as Transmit refuses a record that has it set.
 * Initialize must load both stores before the trackers start, because they may call SendEvent from
 * then on.
 */
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEventHandler.h"

#include "SharedSDK/Scripts/Extensions/ObjectExtensions.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "platform/deployment/DeploymentSettings.h"
#include "engine/YieldInstruction.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelConfigurationCheck.h"
#include "sdk/Scripts/DownFunnelEvents/CashoutTracker.h"
#include "sdk/Scripts/DownFunnelEvents/CompositeEventTracker.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEvent.h"
#include "sdk/Scripts/DownFunnelEvents/LevelCompletedTracker.h"
#include "sdk/Scripts/DownFunnelEvents/SignInTracker.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Integrations/Adjust/AdjustHandler.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>
#include <fmt/format.h>

namespace VantorSDK::Scripts::DownFunnelEvents {

using Integrations::Adjust::AdjustHandler;
using SharedSDK::Scripts::Extensions::ObjectExtensions;

namespace {
void Report(const char* event, const std::string& token) {
    Logging::ULog::LogEvent(event, DownFunnelEventHandler::kTokenParameter, token);
}
} // namespace

// --- the buffer --------------------------------------------------------------------------------------

void DownFunnelEventHandler::EventBuffer::AddEvent(BufferedEvent record) {
    // Keeps one record per token, which GetEvent relies on when it returns the first match.
    if (!GetEvent(record.token)) bufferedEvents.push_back(std::move(record));
}

void DownFunnelEventHandler::EventBuffer::RemoveEvent(const std::string& token) {
    // The token passed in must not refer to the text of a buffered record, as erasing moves
    // records while the comparison still reads it.
    std::erase_if(bufferedEvents, [&](const BufferedEvent& record) { return record.token == token; });
}

DownFunnelEventHandler::BufferedEvent* DownFunnelEventHandler::EventBuffer::GetEvent(const std::string& token) {
    auto it = std::find_if(bufferedEvents.begin(), bufferedEvents.end(),
                           [&](const BufferedEvent& record) { return record.token == token; });
    // The pointer is good only until the buffer next gains or loses a record, so it has to be
    // looked up again after a wait.
    return it == bufferedEvents.end() ? nullptr : &*it;
}

std::vector<DownFunnelEventHandler::BufferedEvent> DownFunnelEventHandler::EventBuffer::IdleEvents() const {
    std::vector<BufferedEvent> idle;
    for (const auto& record : bufferedEvents)
        if (!record.TransmissionInProgress) idle.push_back(record);
    return idle;
}

// --- placement ---------------------------------------------------------------------------------------

namespace {
std::vector<NameEventTokenPair> TokensOf(const char* milestone) {
    std::vector<NameEventTokenPair> pairs;
    // The pairs of all games are copied; each tracker picks the running game's at wake.
    for (const auto& row : platform::deployment::DeploymentSettings::Current()->DownFunnelEventTokens(milestone))
        pairs.push_back({row.gameName, row.eventToken});
    return pairs;
}

template <class T>
T* AddTracker(engine::GameObject* parent, const char* description, const char* milestone) {
    auto* tracker = engine::GameObject::Create(description, parent->transform())->AddComponent<T>();
    tracker->description = description;
    tracker->eventTokens = TokensOf(milestone);
    return tracker;
}
} // namespace

DownFunnelEventHandler* DownFunnelEventHandler::PlaceWithTrackers() {
    // Built inactive, so that the trackers wake with their tokens set, as a scene's objects do.
    auto* object = engine::GameObject::Create("Down Funnel Events");
    object->SetActive(false);
    auto* handler = object->AddComponent<DownFunnelEventHandler>();
    auto* signIn = AddTracker<SignInTracker>(object, "first sign-in", "firstSignIn");
    auto* levels = AddTracker<LevelCompletedTracker>(object, "three levels completed while signed in", "threeLevelsSignedIn");
    levels->triggerThreshold = 3;
    levels->mustBeSignedIn = true;
    AddTracker<CashoutTracker>(object, "first cash-out", "firstCashout");
    auto* both = AddTracker<CompositeEventTracker>(object, "signed in and three levels completed", "signedInAndThreeLevels");
    // The composite refers to the two trackers placed above and has a token of its own.
    both->tracked = {{engine::Ref<DownFunnelEvent>(signIn)}, {engine::Ref<DownFunnelEvent>(levels)}};
    object->SetActive(true);
    return handler;
}

// --- start and stop ----------------------------------------------------------------------------------

void DownFunnelEventHandler::Start() { StartCoroutine(Initialize()); }

engine::Routine DownFunnelEventHandler::Initialize() {
    // Set first, because SendEvent and the handlers of the SDK's answers log through it without a
    // null test.
    _log = &Logging::LogPrefixer::Get("DownFunnelEventHandler");
    _trackers = GetComponentsInChildren<DownFunnelEvent>();
    for (auto* tracker : _trackers) _recognizedEvents.insert(tracker->EventToken());
    engine::Console::Log(fmt::format("{0} found {1} down funnel events that will be initialized",
                                     "DownFunnelEventHandler", _trackers.size()));
    if (engine::Application::isDebugBuild()) DownFunnelConfigurationCheck::Run(_trackers);

    try {
        ObjectExtensions::LoadFromPrefs(&_eventBuffer, Constants::Prefs::DOWN_FUNNEL_EVENT_BUFFER);
    } catch (...) {
        _log->Log(std::current_exception(), "Start");
    }
    // A record stored while in progress may be one the SDK lost with its run: it starts idle, so the
    // retransmission after the SDK's start sends it again. Stored as it was until the buffer changes.
    for (auto& record : _eventBuffer.bufferedEvents) record.TransmissionInProgress = false;
    try {
        // An absent or unreadable list starts empty, so no token counts as sent; the trackers' own
        // stored flags still hold back those that triggered.
        if (!ObjectExtensions::LoadFromPrefs(&_persistent, Constants::Prefs::DOWN_FUNNEL_EVENT_SENT_STORAGE))
            _persistent = SentEvents{};
    } catch (...) {
        _log->Log(std::current_exception(), "Start");
        _persistent = SentEvents{};
    }

    // Subscribed after the buffer is loaded, so that OnAdjustInitialized finds the last run's
    // records.
    AdjustHandler::OnAdjustStarted += rt::Delegate<>::Member<&DownFunnelEventHandler::OnAdjustInitialized>(this);
    *AdjustHandler::OnEventSuccess +=
        rt::Delegate<platform::attribution::EventSuccess>::Member<&DownFunnelEventHandler::OnEventSuccess>(this);
    *AdjustHandler::OnEventFailure +=
        rt::Delegate<platform::attribution::EventFailure>::Member<&DownFunnelEventHandler::OnEventFailure>(this);
    _subscribed = true;

    // Looks again each frame. The trackers start last because CashoutTracker, for one, attaches to
    // the backend's authentication client at once.
    while (!FirebaseScripts::FirebaseManager::IsCreated() || !FirebaseScripts::FirebaseManager::Instance()->IsReady())
        co_yield nullptr;
    for (auto* tracker : _trackers) tracker->OnEventHandlerInitialized();
}

void DownFunnelEventHandler::OnDestroy() {
    // False when the object goes before Initialize got as far as subscribing.
    if (_subscribed) {
        AdjustHandler::OnAdjustStarted -= rt::Delegate<>::Member<&DownFunnelEventHandler::OnAdjustInitialized>(this);
        *AdjustHandler::OnEventSuccess -=
            rt::Delegate<platform::attribution::EventSuccess>::Member<&DownFunnelEventHandler::OnEventSuccess>(this);
        *AdjustHandler::OnEventFailure -=
            rt::Delegate<platform::attribution::EventFailure>::Member<&DownFunnelEventHandler::OnEventFailure>(this);
    }
    Singleton::OnDestroy();
}

// --- sending -----------------------------------------------------------------------------------------

void DownFunnelEventHandler::SendEvent(std::optional<std::string> eventToken) {
    // Outside the try block, so a missing token reaches the caller, while later failures are only
    // logged.
    if (!eventToken) throw rt::ArgumentNullException("eventToken");
    const std::string& token = *eventToken;
    try {
        if (!IsRecognized(token)) {
            engine::Console::LogError("event " + token +
                                      " not recognized, make sure you set it up correctly and aren't sending rando "
                                      "garbage to the down funnel event handler");
            return;
        }
        // A buffered token is already under way or waiting for the SDK, so a second trigger adds
        // nothing.
        if (_eventBuffer.GetEvent(token)) {
            _log->LogWarning("event '" + token + "' already buffered, ignoring");
            return;
        }
        const auto& sent = _persistent.sentEvents;
        if (std::find(sent.begin(), sent.end(), token) != sent.end()) {
            _log->LogError("event '" + token + "' was already sent! ignoring");
            return;
        }
        // Saved before it is handed over: if the run ends without an answer, the next one finds
        // the record, makes it idle and sends it again.
        _eventBuffer.AddEvent({token, false});
        SaveBuffer();
        // If the SDK is not ready, the record stays idle and RetransmitIdleEvents picks it up
        // after the SDK's start.
        if (AdjustHandler::IsReady())
            Transmit(token, false);
        else
            _log->Log("adjust isn't ready yet, queued " + token + " for later transmission");
    } catch (...) {
        _log->LogError("failed to send event '" + token + "'");
        _log->Log(std::current_exception(), "SendEvent");
    }
}

void DownFunnelEventHandler::Transmit(const std::string& token, bool retransmission) {
    BufferedEvent* record = _eventBuffer.GetEvent(token);
    if (!record) return;
    if (record->TransmissionInProgress) {
        engine::Console::LogError("event '" + token + "' is already being transmitted or queued for transmission");
        return;
    }
    // Set before TrackEvent, so an answer given during the call would find it set. The record
    // pointer is not used afterwards, since a success removes the record from the buffer.
    record->TransmissionInProgress = true;
    _log->Log("tracking event " + token + "...");
    AdjustHandler::TrackEvent(platform::attribution::AttributionEvent(token));
    Report(retransmission ? "down_funnel_event_retransmitted" : "down_funnel_event_transmitted", token);
}

void DownFunnelEventHandler::SaveBuffer() {
    ObjectExtensions::SaveToPrefs(&_eventBuffer, Constants::Prefs::DOWN_FUNNEL_EVENT_BUFFER);
}

// --- the attribution SDK's answers -------------------------------------------------------------------

void DownFunnelEventHandler::OnEventSuccess(platform::attribution::EventSuccess success) {
    // Refers to the parameter's own text, so it outlives the record removed below.
    const std::string& token = success.EventToken;
    if (!IsRecognized(token)) {
        engine::Console::LogError("DownFunnelEventHandler event success, but unrecognized event " + token);
        return;
    }
    _eventBuffer.RemoveEvent(token);
    SaveBuffer();
    // From now on SendEvent rejects the token as already sent, in later runs too once the list is
    // saved.
    _persistent.sentEvents.push_back(token);
    ObjectExtensions::SaveToPrefs(&_persistent, Constants::Prefs::DOWN_FUNNEL_EVENT_SENT_STORAGE);
    _log->Log("successfully sent event " + token);
    Report("down_funnel_event_succeeded", token);
}

void DownFunnelEventHandler::OnEventFailure(platform::attribution::EventFailure failure) {
    const std::string& token = failure.EventToken;
    if (!IsRecognized(token)) {
        engine::Console::LogError("DownFunnelEventHandler event failure - unrecognized event " + token);
        return;
    }
    _log->LogError(fmt::format("failed to send event {0}: {1}; Retry: {2}", token, failure.Message,
                               failure.WillRetry ? "True" : "False"));
    Report("down_funnel_event_failed", token);
    if (BufferedEvent* record = _eventBuffer.GetEvent(token)) {
        // Without a retry the record turns idle and stays buffered for the next start of the SDK.
        // With one, an idle record is marked as in progress: after a restart it was loaded as
        // idle, yet the SDK may still hold it from the last run, and RetransmitIdleEvents would
        // otherwise send it as well.
        if (!failure.WillRetry) {
            record->TransmissionInProgress = false;
        } else if (!record->TransmissionInProgress) {
            _log->LogVerbose("event '" + token + "' marked as in-progress due to retry");
            record->TransmissionInProgress = true;
        }
    } else if (!failure.WillRetry) {
        _log->LogError("received failure for '" + token + "' but it's not found in buffer");
    }
}

// --- retransmission after the SDK's start -------------------------------------------------------------

void DownFunnelEventHandler::OnAdjustInitialized() {
    if (_eventBuffer.IsEmpty()) return;
    _log->Log(fmt::format("found {0} idle events in buffer", _eventBuffer.IdleEvents().size()));
    StartCoroutine(RetransmitIdleEvents());
}

engine::Routine DownFunnelEventHandler::RetransmitIdleEvents() {
    // The SDK first gets time to deliver what it still held from the last run.
    co_yield engine::WaitForSeconds(static_cast<float>(kRETRY_DELAY));
    // Only an empty buffer ends here; records the SDK is retrying remain in it but are not idle,
    // so the loop below may start nothing.
    if (_eventBuffer.IsEmpty()) {
        _log->Log("Adjust sent all idle events that were in queue, no idle events remaining");
        co_return;
    }
    auto idle = _eventBuffer.IdleEvents();
    _log->Log(fmt::format("found {0} idle events, queuing for re-transmission", idle.size()));
    // Each token waits in its own coroutine, so one that is confirmed meanwhile drops out without
    // touching the others.
    for (const auto& record : idle) StartCoroutine(WaitAndRetransmit(record.token));
}

// The token is taken by value because the list it came from is gone before the wait ends.
engine::Routine DownFunnelEventHandler::WaitAndRetransmit(std::string token) {
    BufferedEvent* record = _eventBuffer.GetEvent(token);
    if (!record || record->TransmissionInProgress) co_return;
    // Claims the record for the wait, so that a second call for the same token leaves at the test
    // above.
    record->TransmissionInProgress = true;
    co_yield engine::WaitForSeconds(static_cast<float>(kRETRY_DELAY));
    // The buffer may have changed during the wait, so the earlier pointer must not be used.
    record = _eventBuffer.GetEvent(token);
    if (!record) {
        _log->Log("pending " + token + " was successfully sent, aborting retransmission");
        co_return;
    }
    _log->Log("re-transmitting " + token);
    // Transmit refuses a record in progress, so the claim is dropped just before it. With a delay
    // of d the event goes out about 2d after the SDK's start: one d in RetransmitIdleEvents and
    // one in the wait here.
    record->TransmissionInProgress = false;
    Transmit(token, true);
}

} // namespace VantorSDK::Scripts::DownFunnelEvents
