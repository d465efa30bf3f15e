/*
 * Connects the game to the attribution SDK: it switches the SDK off until the terms are agreed,
 * starts it, and then releases the actions that waited for the start. Waking registers the start
 * with the privacy manager, and the start configures the SDK, enables it and marks it ready.
 * Answers and deep links come back through static callbacks, which move to the main thread before
 * they reach listeners. The ready flag and the waiting list are static, so actions can be added
 * before a handler exists.
 */
#include "sdk/Scripts/Integrations/Adjust/AdjustHandler.h"

#include "SharedSDK/Scripts/General/ThreadHelper.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "platform/attribution/AttributionComponent.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/attribution/LocalAttribution.h"
#include "runtime/Exceptions.h"
#include "runtime/Threading.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Data/PrivacyManager.h"
#include "sdk/Scripts/DeepLinking/DeepLinkManager.h"
#include "sdk/Scripts/General/RandomHandler.h"
#include "sdk/Scripts/General/WaitingActions.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

namespace VantorSDK::Scripts::Integrations::Adjust {

using platform::attribution::AttributionComponent;
using platform::attribution::AttributionConfig;
using platform::attribution::AttributionSdk;
using SharedSDK::Scripts::General::ThreadHelper;

namespace {
// Static functions have no instance and so cannot use the member that Awake fills.
Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get("AdjustHandler"); }

// The answer is posted to the pool so that a simulated one arrives off the main thread, as a real
// one does. It is taken by value because the coroutine outlives its caller.
rt::Task<> RaiseLater(int delayMs, std::function<void()> answer) {
    co_await rt::Delay(delayMs);
    rt::Pool().Post(std::move(answer));
}
} // namespace

const AdjustHandler::StartedRegistration AdjustHandler::OnAdjustStarted{};

void AdjustHandler::StartedRegistration::Add(Action action) const {
    General::WaitingActions::Add(*_trackingStatusObservers, _isReady, std::move(action));
}

void AdjustHandler::StartedRegistration::Remove(const Action& action) const {
    General::WaitingActions::Remove(*_trackingStatusObservers, action);
}

AdjustHandler* AdjustHandler::Instance() {
    engine::Console::LogError("do not call this");
    throw rt::InvalidOperationException(
        "AdjustHandler must be placed in the dashboard scene beside the attribution SDK's object; reading "
        "Instance would create one without it");
}

AdjustHandler* AdjustHandler::PlaceWithSdk() {
    auto* root = engine::GameObject::Create("Attribution");
    // Created before the handler, whose Awake searches the root's children for this component.
    engine::GameObject::Create("Attribution SDK", root->transform())->AddComponent<AttributionComponent>();
    return engine::GameObject::Create("Adjust Handler", root->transform())->AddComponent<AdjustHandler>();
}

void AdjustHandler::Awake() {
    // Looked up before the base makes this object persistent, which moves it away from its scene's root.
    AttributionComponent* sdk = nullptr;
    if (!WasInitialized()) sdk = transform()->root()->GetComponentInChildren<AttributionComponent>(true);
    Singleton::Awake();
    // A duplicate stops here, before it could register a second start.
    if (IsDuplicate() || _instance->Get() != this) return;
    _log = &Log();
    engine::Console::Log("AdjustHandler awake");
    // Taking the SDK's object as a child lets it persist along with the handler. An object cannot
    // be its own parent, hence the second test.
    if (sdk && sdk->gameObject() != gameObject()) sdk->transform()->SetParent(transform());
    if (!Data::PrivacyManager::AreTermsAgreed()) {
        _log->LogVerbose("User hasn't agreed to terms, disable Adjust");
        AttributionSdk::SetEnabled(false);
    }
    Data::PrivacyManager::WhenTermsAgreed += Action(
        [self = engine::Ref<AdjustHandler>(this)] {
            if (self) self->Initialize(true, false);
        },
        "AdjustHandler.Initialize");
}

void AdjustHandler::Initialize(bool sendInBackground, bool eventBuffering) {
    bool sandbox = TestScenarios::TestLoops::IsTestScenario || engine::Application::isEditor();
    _log->Log(std::string("Adjust initializing (") + (sandbox ? "SANDBOX" : "PRODUCTION") + ")");
    _environment = sandbox ? Environment::Sandbox : Environment::Production;
    _logLevel = sandbox ? LogLevel::Verbose : LogLevel::Error;

    AttributionConfig config(Data::GameConfig::AdjustAppToken(), _environment);
    config.SetLogLevel(_logLevel);
    config.SetSendInBackground(sendInBackground);
    config.SetEventBufferingEnabled(eventBuffering);
    // The SDK is kept from opening the link itself, because the delegate below routes it through
    // the deep-link manager.
    config.SetLaunchDeferredDeeplink(false);
    config.SetEventFailureDelegate(&AdjustHandler::EventFailureDelegate);
    config.SetEventSuccessDelegate(&AdjustHandler::EventSuccessDelegate);
    config.SetDeferredDeeplinkDelegate(
        [](const std::string& link) { rt::Forget(OnDeferredDeepLink(link), "AdjustHandler.OnDeferredDeepLink"); });
    // The configuration is moved away here, so every setting and delegate must be in place before
    // this line.
    AttributionSdk::Start(std::move(config));
    // Undoes the switch-off that Awake made while the terms were still open.
    if (!AttributionSdk::IsEnabled()) AttributionSdk::SetEnabled(true);
    DispatchStart();
}

void AdjustHandler::DispatchStart() {
    // Set before the dispatch, so an action added by a running observer runs at once and does not
    // join a list already being worked through.
    _isReady = true;
    General::WaitingActions::Dispatch(*_trackingStatusObservers, "AdjustHandler.OnAdjustStarted");
}

void AdjustHandler::TrackEvent(const platform::attribution::AttributionEvent& event) {
    if (engine::Application::isEditor()) return;
    AttributionSdk::TrackEvent(event);
}

int AdjustHandler::DrawAnswerDelayMs() {
    using platform::attribution::LocalAttribution;
    // The upper bound is exclusive, so one is added to make the longest delay, 1449 ms, possible.
    return Helper::RandomHandler::GetRandomInt(LocalAttribution::kMinConfirmationMs,
                                               LocalAttribution::kMaxConfirmationMs + 1, std::string(kRandomName));
}

void AdjustHandler::SimulateEventTracking(const platform::attribution::AttributionEvent& event) {
    // Delay and outcome come from the same named generator, so swapping the two draws would change
    // both results for a given generator state.
    int delay = DrawAnswerDelayMs();
    // Draws 0 to 4; 0 to 3 succeed and 4 fails.
    bool success = Helper::RandomHandler::GetRandomInt(0, 5, std::string(kRandomName)) < 4;
    std::function<void()> answer;
    if (success) {
        EventSuccess record;
        record.EventToken = event.EventToken;
        record.Message = "simulated success";
        record.Adid = "adidhere";
        record.CallbackId = "callbackid";
        record.Timestamp = "timestamp";
        // The record is captured by copy, since the answer runs after this function has returned.
        answer = [record] { EventSuccessDelegate(record); };
    } else {
        EventFailure record;
        record.EventToken = event.EventToken;
        record.Message = "simulated failure";
        record.WillRetry = false;
        record.Adid = "adidhere";
        record.CallbackId = "callbackid";
        record.Timestamp = "timestamp";
        answer = [record] { EventFailureDelegate(record); };
    }
    rt::Forget(RaiseLater(delay, std::move(answer)), "AdjustHandler.SimulateEventTracking");
}

void AdjustHandler::EventSuccessDelegate(const EventSuccess& success) {
    engine::Console::Log("AdjustHandler - event success " + success.EventToken);
    // Copied because the caller's reference need not live until the main thread runs this.
    std::function<void()> raise = [success] { OnEventSuccess->Raise(success); };
    rt::Forget(ThreadHelper::RunOnMainThread(std::move(raise)), "AdjustHandler.EventSuccessDelegate");
}

void AdjustHandler::EventFailureDelegate(const EventFailure& failure) {
    engine::Console::Log("AdjustHandler - event failure " + failure.EventToken + ", " + failure.Message);
    std::function<void()> raise = [failure] { OnEventFailure->Raise(failure); };
    rt::Forget(ThreadHelper::RunOnMainThread(std::move(raise)), "AdjustHandler.EventFailureDelegate");
}

rt::Task<> AdjustHandler::OnDeferredDeepLink(std::string link) {
    // The link is passed on by value, so the inner coroutine keeps its own copy after this lambda
    // is gone.
    std::function<rt::Task<>()> process = [link] { return ProcessDeferredDeepLink(link); };
    rt::Task<rt::Task<>> posted = ThreadHelper::RunOnMainThread<rt::Task<>>(std::move(process));
    // The first wait ends once the main thread has started the handling and returned its task; the
    // second ends when the handling is complete. Without the second, a failure in the handling
    // would not reach this task.
    rt::Task<> processing = co_await posted;
    co_await processing;
}

rt::Task<> AdjustHandler::ProcessDeferredDeepLink(std::string link) {
    // Links carry codes, and the warning reaches analytics: the query values stay out of it.
    Log().LogWarning("OnDeferredDeepLink: '" + Logging::LogRedaction::WithoutQueryValues(link) + "'");
    rt::Task<bool> processing = DeepLinking::DeepLinkManager::ProcessExternalDeepLink(link);
    bool processed = co_await processing;
    // An unprocessed link is only logged; it is neither retried nor reported to the caller.
    if (!processed) engine::Console::LogWarning("AdjustHandler: Deep link was not processed by DeepLinkManager");
}

} // namespace VantorSDK::Scripts::Integrations::Adjust
