#pragma once
// Reads what the dashboard shows from its scene objects (texts and which objects are active): the
// layout, points, party power, multiplier, cash-out state, play button and its lock, and the pending
// local notifications. For tests and for the program's report.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct DashboardState {
    std::string layout;                    // "signed in" or "signed out"
    std::string points;                    // the points text; empty while the box is hidden
    std::string partyPower;                // "4/5"; empty while the bar is hidden
    std::optional<std::string> multiplier; // "2x" while the widget shows
    // "sign in", "available", "not enough points", "processing", "completed", "waiting 3h " or "none".
    std::string cashOut;
    std::string playButton;                // "watch advert", "free" or "none"
    std::optional<std::string> playLock;   // the countdown while the play button is locked
    std::vector<int> notifications;        // ids of the pending local notifications, in order
    // The streak-point panel while it shows: "Silver Streak, 20 streak points, collectable now".
    std::optional<std::string> streak;
    // The bundle ids of the maker's games the more-games banners promote, once their list has downloaded.
    std::vector<std::string> promotedGames;
    // The promotion carousel while it shows: "page 1 of 2 playing kite-run.mp4".
    std::optional<std::string> carousel;
    // The polaroid card: its three texts and its display report ("open_app=com.vantor.tilefall").
    std::optional<std::string> polaroid;
    // The more-games panel's groups once its button shows, each banner as "<label> <bundle id>".
    std::vector<std::vector<std::string>> moreGames;

    std::string Line() const;
};

class DashboardReader {
public:
    // The open dashboard's state; none when no dashboard is open.
    static std::optional<DashboardState> Read();
};

} // namespace app
