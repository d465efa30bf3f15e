/*
 * Compares the trackers' token tables with the known game names and with each other, and writes
 * what it finds to the console. One pass over the trackers reports the problems inside a single
 * table and gathers the tokens and the trackers without one; problems that span trackers are
 * reported after the pass. It changes no tracker but needs them awake, since
 * HaveTokenForCurrentGame reads the token fixed in Awake.
 */
#include "sdk/Scripts/DownFunnelEvents/DownFunnelConfigurationCheck.h"

#include "engine/Console.h"
#include "sdk/Scripts/Constants/GameUnique.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEvent.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <map>
#include <string>

namespace VantorSDK::Scripts::DownFunnelEvents {

namespace {
// The texts that occur more than once, each once, in order of first occurrence.
std::vector<std::string> Repeated(const std::vector<std::string>& texts) {
    std::map<std::string, int> seen;
    std::vector<std::string> repeated;
    // Testing for exactly 2 adds a text once however often it recurs: for a, b, a, a the third
    // text brings a to 2 and is added, the fourth makes 3 and is not.
    for (const auto& text : texts)
        if (++seen[text] == 2) repeated.push_back(text);
    return repeated;
}
} // namespace

void DownFunnelConfigurationCheck::Run(const std::vector<DownFunnelEvent*>& trackers) {
    std::vector<std::string> allTokens;
    bool anyEmpty = false;
    std::vector<std::string> withoutToken;
    bool anyWithToken = false;
    const auto validNames = Constants::GameUnique::GAME_NAME::ValidNames();
    for (const auto* tracker : trackers) {
        std::vector<std::string> tokens, names, unknown;
        for (const auto& pair : tracker->eventTokens) {
            anyEmpty = anyEmpty || pair.eventToken.empty();
            tokens.push_back(pair.eventToken);
            names.push_back(pair.gameName);
            if (std::find(validNames.begin(), validNames.end(), pair.gameName) == validNames.end())
                unknown.push_back(pair.gameName);
        }
        for (const auto& token : tokens)
            if (!token.empty()) allTokens.push_back(token); // empty ones are reported on their own
        if (tracker->HaveTokenForCurrentGame()) anyWithToken = true;
        else withoutToken.push_back(tracker->Description());
        if (!unknown.empty())
            engine::Console::LogError(tracker->Description() + " contains unrecognized game name(s): " +
                                      fmt::format("{}", fmt::join(unknown, ",")));
        if (auto twice = Repeated(tokens); !twice.empty())
            engine::Console::LogError("duplicate tokens found for " + tracker->Description() + ": " +
                                      fmt::format("{}", fmt::join(twice, ",")));
        if (auto twice = Repeated(names); !twice.empty())
            engine::Console::LogError("duplicate game names found for " + tracker->Description() + ": " +
                                      fmt::format("{}", fmt::join(twice, ",")));
    }
    if (anyEmpty)
        engine::Console::LogError("There are empty event tokens in one or more down funnel events. These won't be triggered");
    // Tokens of all trackers and all games are pooled, so a token shared by two trackers, or by
    // two games of one tracker, is found here.
    if (auto twice = Repeated(allTokens); !twice.empty()) {
        engine::Console::LogError("duplicate event tokens in down funnel events: " + fmt::format("{}", fmt::join(twice, ",")));
        engine::Console::LogError("each event token should be unique. Set them up in Adjust dashboard and check your configuration");
    }
    // Reported only when some tracker has a token: with three of four set the fourth is named,
    // with none set for the running game nothing is written.
    if (anyWithToken && !withoutToken.empty())
        engine::Console::LogError("The following events still need configuration (or it is incorrect): " +
                                  fmt::format("{}", fmt::join(withoutToken, ",")));
}

} // namespace VantorSDK::Scripts::DownFunnelEvents
