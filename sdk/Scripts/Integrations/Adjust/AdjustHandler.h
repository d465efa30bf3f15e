#pragma once
// The system's one contact with the attribution SDK. The SDK stays switched off until the player has
// agreed to the terms; then it is started once, with the game's app token, in the production environment
// (the sandbox in a test scenario or the editor), and the observers waiting for the start run. The SDK's
// per-event answers arrive on its worker thread and are raised here as events on the main thread; a
// deferred deep link goes to the deep-link manager.
//
// One handler sits in the dashboard scene beside the SDK's scene object and becomes persistent at wake;
// it is never created on demand, so Instance() is refused.
//
// Threads: the SDK callbacks write their console line on the SDK's thread and post everything else;
// IsReady, the waiting observers and the events are main-thread only.
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "platform/attribution/IAttribution.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/Singleton.h"
#include "sdk/Scripts/General/WaitingActions.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::Logging {
class LogPrefixer;
}

namespace VantorSDK::Scripts::Integrations::Adjust {

class AdjustHandler : public General::Singleton<AdjustHandler> {
public:
    using Action = rt::Delegate<>;
    using Environment = platform::attribution::Environment;
    using LogLevel = platform::attribution::LogLevel;
    using EventSuccess = platform::attribution::EventSuccess;
    using EventFailure = platform::attribution::EventFailure;

    // The name of the generator SimulateEventTracking draws from (also the local SDK's delays).
    static constexpr const char* kRandomName = "AdjustHandler";

    // Adding runs the action at once when the SDK has started, else it waits for the start; removing
    // takes out the first equal waiting action.
    class StartedRegistration : public General::WaitRegistration<StartedRegistration> {
    public:
        void Add(Action action) const;
        void Remove(const Action& action) const;
    };
    static const StartedRegistration OnAdjustStarted;

    static inline engine::RunStatic<rt::Event<EventSuccess>> OnEventSuccess{engine::kPrepared,
                                                                            &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<EventFailure>> OnEventFailure{engine::kPrepared,
                                                                            &General::WithEmptyHandler};

    // Refused: logs "do not call this" and raises InvalidOperationException, since reading it would make
    // a handler without the SDK's object.
    static AdjustHandler* Instance();

    // False until the SDK has started in this run.
    static bool IsReady() { return _isReady; }
    static const std::vector<Action>& TrackingStatusObservers() { return _trackingStatusObservers; }

    // What a scene holds of attribution: a root with the SDK's own object and a handler beside it; the
    // handler wakes (and adopts the SDK's object) at once unless the scene is being built.
    static AdjustHandler* PlaceWithSdk();

    bool AllowCreationOnDemand() const override { return false; }
    void Awake() override;

    // Configures and starts the SDK, then runs the waiting observers.
    void Initialize(bool sendInBackground, bool eventBuffering);

    // Hands the event to the SDK; in the editor nothing is sent.
    static void TrackEvent(const platform::attribution::AttributionEvent& event);
    // The delay of one attribution answer, 150 to 1449 ms, from the generator named kRandomName: the
    // editor aid's and the local SDK's.
    static int DrawAnswerDelayMs();
    // An editor aid that fakes the SDK's answer after 150 to 1449 ms: success four times in five.
    static void SimulateEventTracking(const platform::attribution::AttributionEvent& event);

    // The SDK's callbacks, on its thread.
    static void EventSuccessDelegate(const EventSuccess& success);
    static void EventFailureDelegate(const EventFailure& failure);
    // On the SDK's thread: hands the link to the main thread and waits for its handling there.
    static rt::Task<> OnDeferredDeepLink(std::string link);

    Environment environment() const { return _environment; }
    LogLevel logLevel() const { return _logLevel; }

private:
    static rt::Task<> ProcessDeferredDeepLink(std::string link); // main thread
    void DispatchStart();

    Logging::LogPrefixer* _log = nullptr;
    Environment _environment = Environment::Sandbox;
    LogLevel _logLevel = LogLevel::Verbose;

    static inline engine::RunStatic<bool> _isReady{false};
    static inline engine::RunStatic<std::vector<Action>> _trackingStatusObservers;
};

} // namespace VantorSDK::Scripts::Integrations::Adjust

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Adjust::AdjustHandler, "VantorSDK.Scripts.Integrations.Adjust.AdjustHandler")
