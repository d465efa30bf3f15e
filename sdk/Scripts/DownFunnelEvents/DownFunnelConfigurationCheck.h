#pragma once
// The checks of the trackers' token tables that development builds run at start-up: they only write
// console errors (empty tokens, tokens used twice, trackers without a token for the running game, unknown
// or repeated game names, a tracker's token or game name repeated).
#include <vector>

namespace VantorSDK::Scripts::DownFunnelEvents {

class DownFunnelEvent;

class DownFunnelConfigurationCheck {
public:
    DownFunnelConfigurationCheck() = delete;
    static void Run(const std::vector<DownFunnelEvent*>& trackers);
};

} // namespace VantorSDK::Scripts::DownFunnelEvents
