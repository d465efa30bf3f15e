#pragma once
// The delivery of the conversion milestones. It keeps a durable buffer of the events waiting for the
// attribution service's confirmation ("DownFunnelEventBuffer") and a durable list of the confirmed ones
// ("DownFunnelEvents_Sent"), sends through the attribution wrapper, retransmits what an earlier run left
// unconfirmed once the attribution SDK has started, and reports every step to analytics. A token is
// confirmed at most once per install.
//
// One handler sits in a scene with the trackers as its children and becomes persistent at wake; it
// initialises the trackers once the backend connection is ready. Main thread only: the attribution
// answers arrive already posted there.
#include "engine/Routine.h"
#include "platform/attribution/IAttribution.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Logging {
class LogPrefixer;
}

namespace VantorSDK::Scripts::DownFunnelEvents {

class DownFunnelEvent;

class DownFunnelEventHandler : public General::Singleton<DownFunnelEventHandler> {
public:
    // Game time: it stretches while the game is slowed or stopped.
    static constexpr double kRETRY_DELAY = 15;
    static constexpr const char* kTokenParameter = "down_funnel_event_token";

    struct BufferedEvent {
        std::string token;
        bool TransmissionInProgress = false;
        template <class Self, class Field>
        static void Fields(Self& self, Field&& field) {
            field("token", self.token);
            field("TransmissionInProgress", self.TransmissionInProgress);
        }
    };

    struct EventBuffer {
        std::vector<BufferedEvent> bufferedEvents;
        template <class Self, class Field>
        static void Fields(Self& self, Field&& field) {
            field("bufferedEvents", self.bufferedEvents);
        }
        // Appends only when no record has the token.
        void AddEvent(BufferedEvent record);
        // Removes every record with the token.
        void RemoveEvent(const std::string& token);
        BufferedEvent* GetEvent(const std::string& token);
        bool IsEmpty() const { return bufferedEvents.empty(); }
        // A snapshot of the records not in progress.
        std::vector<BufferedEvent> IdleEvents() const;
    };

    struct SentEvents {
        std::vector<std::string> sentEvents;
        template <class Self, class Field>
        static void Fields(Self& self, Field&& field) {
            field("sentEvents", self.sentEvents);
        }
    };

    // What a scene holds of the milestones: the handler with this game's four authored trackers as its
    // children, their tokens from the deployment settings ("downFunnelEvents"): the first sign-in, three
    // levels completed while signed in, a cash-out, and the sign-in and three levels together.
    static DownFunnelEventHandler* PlaceWithTrackers();

    bool AllowCreationOnDemand() const override { return false; }
    void Start() override;
    void OnDestroy() override;

    // Queues one milestone and transmits it when the attribution SDK has started. A missing token raises
    // ArgumentNullException("eventToken"); unrecognised, buffered and confirmed tokens are refused.
    void SendEvent(std::optional<std::string> eventToken);
    bool IsRecognized(const std::string& token) const { return _recognizedEvents.count(token) != 0; }

    const EventBuffer& Buffer() const { return _eventBuffer; }
    const SentEvents& Sent() const { return _persistent; }
    const std::vector<DownFunnelEvent*>& Trackers() const { return _trackers; }

private:
    engine::Routine Initialize();
    void OnAdjustInitialized();
    void OnEventSuccess(platform::attribution::EventSuccess success);
    void OnEventFailure(platform::attribution::EventFailure failure);
    void Transmit(const std::string& token, bool retransmission);
    void SaveBuffer();
    engine::Routine RetransmitIdleEvents();
    engine::Routine WaitAndRetransmit(std::string token);

    EventBuffer _eventBuffer;
    std::set<std::string> _recognizedEvents;
    SentEvents _persistent;
    Logging::LogPrefixer* _log = nullptr;
    std::vector<DownFunnelEvent*> _trackers; // children of this object: they live as long as it does
    bool _subscribed = false;
};

} // namespace VantorSDK::Scripts::DownFunnelEvents

RT_TYPE_NAME(VantorSDK::Scripts::DownFunnelEvents::DownFunnelEventHandler,
             "VantorSDK.Scripts.DownFunnelEvents.DownFunnelEventHandler")
