#pragma once
// The way to the attribution SDK: calls go to the installed one (this build's local SDK unless a test
// installed another).
#include "platform/attribution/IAttribution.h"

#include <memory>

namespace platform::attribution {

class LocalAttribution;

class AttributionSdk {
public:
    AttributionSdk() = delete;

    static void Start(AttributionConfig config) { Current()->Start(std::move(config)); }
    static bool IsEnabled() { return Current()->IsEnabled(); }
    static void SetEnabled(bool enabled) { Current()->SetEnabled(enabled); }
    static void TrackEvent(const AttributionEvent& event) { Current()->TrackEvent(event); }

    // Makes sdk the one later calls reach (null: the local SDK again).
    static void Install(std::shared_ptr<IAttribution> sdk);
    static std::shared_ptr<IAttribution> Current();
    static void ResetForTesting();
    // This build's own SDK, installed or not (for its settings).
    static std::shared_ptr<LocalAttribution> Local();
};

} // namespace platform::attribution
