#pragma once
// This build's attribution SDK. It sends nothing off the device: a tracked event is confirmed with a
// success record 150 to 1449 ms later on the engine clock (the delay drawn when it is tracked), on a
// worker thread (rt::Pool()). Events not yet confirmed are kept in <data>/attribution/queue.json (written
// whole, through a temporary and a rename), so those a run left are confirmed after the next start, as
// the SDK would deliver what it still held. Without a data folder the queue lives in memory only.
//
// Start configures it afresh (the wrapper starts it once per run); the enabled switch is the process's.
// Main thread, except the callbacks, which run on the worker.
#include "platform/attribution/IAttribution.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::attribution {

class LocalAttribution : public IAttribution {
public:
    static constexpr int kMinConfirmationMs = 150;
    static constexpr int kMaxConfirmationMs = 1449;
    // Under the persistent data folder.
    static constexpr const char* kQueueFile = "attribution/queue.json";

    LocalAttribution();

    void Start(AttributionConfig config) override;
    bool IsEnabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    void TrackEvent(const AttributionEvent& event) override;

    // Draws the delay of one confirmation in milliseconds, on the main thread (the program hands it the
    // run's named generator; by default a generator of its own, seeded 0). Out-of-range draws are clamped.
    void SetConfirmationDelay(std::function<int()> draw);
    // The tokens tracked and not yet confirmed in the current start, in tracking order.
    std::vector<std::string> Pending() const;

    struct Session; // one start's configuration and queue; shared with the confirmations in flight

private:
    int DrawDelay();
    void Schedule(const std::string& token);

    std::atomic<bool> _enabled{true};
    std::function<int()> _draw;
    std::shared_ptr<Session> _session;
};

} // namespace platform::attribution
