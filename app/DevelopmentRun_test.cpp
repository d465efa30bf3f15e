// The program itself, run as it is shipped: on the fixed frame step two runs from fresh data folders
// write the same log, apart from times and identifiers, however loaded the machine is.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1;
    std::string session; // standard output: the session's lines
    std::string log;     // standard error: the console
};

// The program's own wall-clock limit (60 s unless told) is its guard against a hung run, not a
// measure of this machine: under a sanitizer on a loaded machine a whole run can take longer, so the
// tests give it a limit it only reaches when it hangs.
ProgramRun RunProgram(const fs::path& folder, const std::string& options = {}) {
    const fs::path data = folder / "data", log = folder / "console.log";
    const std::string command = std::string("'") + TESSARY_PROGRAM + "' --timeout 1200 --data '" + data.string() +
                                "' " + options + " 2>'" + log.string() + "'";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.session.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
}

// Times (instants, durations, milliseconds since 1970), identifiers (GUIDs, account ids) and the media
// host's port differ from run to run by nature; nothing else may.
std::string WithoutTimesAndIdentifiers(std::string text) {
    static const std::pair<std::regex, const char*> kRules[] = {
        {std::regex("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"), "<guid>"},
        {std::regex("\\b[A-Za-z0-9]{28}\\b"), "<account>"},
        {std::regex("\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}:\\d{2}"), "<instant>"},
        // The invariant full date and time ("Thursday, 31 December 2026 05:52:44").
        {std::regex("\\b[A-Z][a-z]+day, \\d{2} [A-Z][a-z]+ \\d{4} \\d{2}:\\d{2}:\\d{2}"), "<instant>"},
        {std::regex("\\b\\d{10,}(\\.\\d+)?"), "<epoch-ms>"},
        {std::regex("\\b\\d+(\\.\\d+)?\\s?(ms|s)\\b"), "<duration>"},
        // The port the media host was given.
        {std::regex("127\\.0\\.0\\.1:\\d+"), "<loopback>"},
    };
    for (const auto& [pattern, replacement] : kRules) text = std::regex_replace(text, pattern, replacement);
    return text;
}

fs::path FreshFolder() {
    std::random_device device;
    auto folder = fs::temp_directory_path() / ("tessary-run-" + std::to_string(device()) + std::to_string(device()));
    fs::create_directories(folder);
    return folder;
}

} // namespace

TEST(DevelopmentRunTest, TwoRunsOnTheFixedStepWriteTheSameLogApartFromTimesAndIdentifiers) {
    const auto firstFolder = FreshFolder(), secondFolder = FreshFolder();
    const auto first = RunProgram(firstFolder);
    const auto second = RunProgram(secondFolder);
    ASSERT_EQ(first.exitCode, 0) << first.log;
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_NE(first.session.find("level won: 10 points awarded"), std::string::npos) << first.session;
    EXPECT_EQ(WithoutTimesAndIdentifiers(first.session), WithoutTimesAndIdentifiers(second.session));
    EXPECT_EQ(WithoutTimesAndIdentifiers(first.log), WithoutTimesAndIdentifiers(second.log));
    std::error_code ec;
    fs::remove_all(firstFolder, ec);
    fs::remove_all(secondFolder, ec);
}

TEST(DevelopmentRunTest, WithoutTheSessionTheRunStopsAtTheTermsPopupUntilTheDataFolderHoldsAnAgreement) {
    const auto folder = FreshFolder();
    const std::string stopped = "the terms popup shows and nobody agrees without the development session; stopping here";
    const auto fresh = RunProgram(folder, "--no-session");
    EXPECT_EQ(fresh.exitCode, 0) << fresh.log;
    EXPECT_NE(fresh.session.find(stopped), std::string::npos) << fresh.session;
    EXPECT_NE(fresh.log.find("FirstOpenTermsHandler: Terms not agreed to. Showing agreement."), std::string::npos);

    // The session agrees as the player would; its agreement stays in the data folder.
    const auto played = RunProgram(folder);
    ASSERT_EQ(played.exitCode, 0) << played.log;
    EXPECT_NE(played.session.find("pressed agree on the terms popup"), std::string::npos) << played.session;

    const auto agreed = RunProgram(folder, "--no-session --frames 400");
    EXPECT_EQ(agreed.exitCode, 0) << agreed.log;
    EXPECT_EQ(agreed.session.find(stopped), std::string::npos) << agreed.session;
    EXPECT_NE(agreed.log.find("FirstOpenTermsHandler: Terms already agreed to. Continue to game."), std::string::npos);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// A level that cannot be played ends the run on it, saying so on both outputs, with the exit code of bad
// content: no other level is played in its place, and a board far beyond the largest is never built.
TEST(DevelopmentRunTest, ABrokenLevelEndsTheRunWithAClearErrorAndNoOtherLevelIsPlayed) {
    const auto folder = FreshFolder();
    fs::copy(fs::path(TESSARY_SOURCE_DIR) / "assets", folder / "assets", fs::copy_options::recursive);
    std::ofstream(folder / "assets" / "Resources" / "Levels" / "Level_3.json", std::ios::trunc)
        << R"({"num": 3, "moves": 20, "colors": 4, "size": {"x": 2000, "y": 2000}})";
    const auto run = RunProgram(folder, "--play 3 --assets '" + (folder / "assets").string() + "'");
    EXPECT_EQ(run.exitCode, 2) << run.log;
    EXPECT_NE(run.session.find("level 3 cannot be played: its level record Levels/Level_3 does not load"),
              std::string::npos)
        << run.session;
    EXPECT_EQ(run.session.find("playing level"), std::string::npos) << run.session;
    EXPECT_NE(run.log.find("Level 3: the board must be from 1 × 1 to 12 × 12, not 2000 × 2000."), std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("LevelManager: level 3 cannot be played"), std::string::npos) << run.log;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// Without fills the development settings' lowered threshold sends the one advert metrics report after
// the third failed rewarded load, its text in the log last line first; a second run on the same data
// folder within the report interval sends none and says how long the interval still runs.
TEST(DevelopmentRunTest, WithoutFillsOneMetricsReportGoesOutAndTheNextRunWithinTheIntervalSendsNone) {
    const auto folder = FreshFolder();
    const std::string sent =
        "advert metrics report sent (rewarded max consecutive load failures 3 >= 3): \"ad_metrics\" with 25 parameters, "
        "triggering_ad_type Rewarded";
    const auto first = RunProgram(folder, "--ads nofill");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_NE(first.session.find(sent), std::string::npos) << first.session;
    EXPECT_NE(first.log.find("Sending full ad metrics report: rewarded max consecutive load failures 3 >= 3"), std::string::npos);
    const size_t closing = first.log.find("[metric] =======================================");
    const size_t failed = first.log.find("[metric] ---->ERROR code: 204; No Fill");
    const size_t heading = first.log.find("[metric] ========== Ad Metrics Report ==========");
    ASSERT_NE(heading, std::string::npos) << first.log;
    EXPECT_LT(closing, failed);
    EXPECT_LT(failed, heading) << "last line first";
    EXPECT_NE(first.log.find("[metric] >Max consecutive load failures: 3"), std::string::npos);

    const auto second = RunProgram(folder, "--ads nofill");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_EQ(second.session.find("advert metrics report sent"), std::string::npos) << second.session;
    EXPECT_EQ(second.log.find("[metric] "), std::string::npos);
    EXPECT_TRUE(std::regex_search(second.log, std::regex("ad metric conditions triggered, but ignored: 16[78]\\.\\d\\d hours "
                                                         "until report can be sent again")))
        << second.log;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// A player who leaves the advert before the game: the game scene's skip handler gives its Home button back
// and the loading screen leads back to the dashboard, so the level is not played.
TEST(DevelopmentRunTest, AnAdvertLeftUnfinishedGivesTheGamesButtonsBackAndPlaysNoLevel) {
    const auto folder = FreshFolder();
    const auto run = RunProgram(folder, "--ads leave");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.session.find("the advert was left unfinished: the level is not played"), std::string::npos) << run.session;
    EXPECT_NE(run.log.find("AdSkipHandler: OnAdDismissed: making the buttons usable again"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("AdSkipHandler: OnAdDismissed: reloading game scene"), std::string::npos);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// The notification options, each run stopping at the terms popup of a fresh data folder: the launch and
// the push are reported before it shows.
TEST(DevelopmentRunTest, TheProgramStartsFromANotificationAndTakesAPushThroughTheHandlers) {
    struct Case {
        const char* options;
        int exitCode;
        std::vector<std::string> lines;
    } cases[] = {
        {"--launch-notification PartyPowerRefilled",
         0,
         {"launch notification: PartyPowerRefilled (2), \"\U0001F389 Party Power refilled!\", local",
          "analytics: push_notification_open notification_subject=\U0001F389 Party Power refilled! "
          "notification_id=PartyPowerRefilled notification_type=local",
          "push action '' taken by EmptyActionHandler"}},
        {"--launch-notification 3",
         0,
         {"launch notification: CashOutAvailable (3), \"\U0001F451 Cash out available!\", local"}},
        {"--launch-notification partypowerrefilled",
         0,
         {"launch notification: none (the launch intent names no known notification)"}},
        {"--push action=testAction,x=1", 0, {"push delivered: 2 pairs, opened", "push action 'testAction' taken by no handler"}},
        {"--push action=openNotificationCenter,mid=42",
         0,
         {"push action 'openNotificationCenter' taken by OpenNotificationCenterHandler", "no message center: nobody is signed in"}},
        {"--push mid", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const auto folder = FreshFolder();
        const auto run = RunProgram(folder, std::string("--no-session ") + c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.log;
        for (const auto& line : c.lines) EXPECT_NE(run.session.find(line + "\n"), std::string::npos) << run.session;
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

// With the session, the push comes once the player is signed in: the message center opens on the pushed
// message's page, or closes with the error alert for a message the player lacks, and the server's pop-up
// (of the shipped settings) opens after it and is closed; or the streak window opens.
TEST(DevelopmentRunTest, ThePushOfASignedInPlayerOpensTheMessageCenterOnItsPageOrTheStreakWindow) {
    struct Case {
        const char* options;
        std::vector<std::string> lines;
    } cases[] = {
        {"--push action=ncPushDeepLink,mid=2",
         {"message center shows /nc/push/2/; closing it", "push action 'ncPushDeepLink' taken by OpenNotificationCenterFromPushHandler",
          "pop-up message shows /nc/popup/2/; pressing its close button"}},
        {"--push action=openNotificationCenter,mid=42",
         {"push action 'openNotificationCenter' taken by OpenNotificationCenterHandler",
          "message center closed without its page: Error alert; pressing its button", "level won: 10 points awarded"}},
        // The window opens over the dashboard, and the level won there brings streak points to collect, so
        // the dashboard after it opens the window by itself.
        {"--push action=openStreakWindow",
         {"streak window opened by the push", "push action 'openStreakWindow' taken by OpenStreakWindowFromPushHandler",
          "level won: 10 points awarded", "streak window opened by the dashboard: streak points ready to collect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const auto folder = FreshFolder();
        const auto run = RunProgram(folder, c.options);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        size_t at = 0;
        for (const auto& line : c.lines) {
            const auto found = run.session.find(line + "\n", at);
            EXPECT_NE(found, std::string::npos) << line << " in order in\n" << run.session;
            if (found != std::string::npos) at = found;
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

// The message center's page asks for the streak window: the center closes and the window opens over the
// dashboard.
TEST(DevelopmentRunTest, TheMessageCentersPageOpensTheStreakWindowInItsPlace) {
    const auto folder = FreshFolder();
    const auto run = RunProgram(folder, "--nc-message '\"openStreakWindow\"'");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    size_t at = 0;
    for (const std::string line : {"the page posts \"openStreakWindow\"", "streak window opened by the page",
                                   "taken by OpenStreakWindowFromNcHandler", "message center closed"}) {
        const auto found = run.session.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in order in\n" << run.session;
        if (found != std::string::npos) at = found;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// A won level advances the settings' daily quests: the game's quest panel shows the one nearest its
// end (the one-win quest, completed by the first win), and the completed quest opens the streak window
// over the level before the player goes home.
TEST(DevelopmentRunTest, AWonLevelShowsTheQuestItAdvancedAndACompletedOneOpensTheStreakWindow) {
    const auto folder = FreshFolder();
    const auto run = RunProgram(folder, "");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    size_t at = 0;
    for (const std::string line : {"level won: 10 points awarded", "reward display: quest panel: win-1 0 -> 1/1",
                                   "reward display: quest panel: completed",
                                   "streak window opened by the quest panel; closing it", "pressing Home on the win menu"}) {
        const auto found = run.session.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in order in\n" << run.session;
        if (found != std::string::npos) at = found;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// The cross promotion of config/development.json as a player meets it: the dashboard line lists the
// polaroid and the more-games groups, the polaroid's tap opens its game's page (not installed), and the
// first banner launches the installed wallet; a locked dashboard (a period maximum of one level, met by
// the first run) shows the carousel, which the swipes turn with wrap-around.
TEST(DevelopmentRunTest, TheDashboardsCrossPromotionIsListedTappedAndSwiped) {
    const auto folder = FreshFolder();
    const auto run = RunProgram(folder, "--tap-polaroid --tap-banner 1");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    for (const char* line : {"polaroid \"Tile Fall\" \"Drop, match and clear\" \"Free to play\" (open_app=com.vantor.tilefall)",
                             "more games [Play Now com.vantor.wallet] [Download com.vantor.kiterun, Download com.vantor.orbitbloom]",
                             "polaroid tapped: opened https://play.google.com/store/apps/details?id=com.vantor.tilefall",
                             "more games banner 1 tapped: launched com.vantor.wallet"})
        EXPECT_NE(run.session.find(line), std::string::npos) << line << "\n" << run.session;

    const auto config = folder / "config";
    fs::copy(fs::path(TESSARY_SOURCE_DIR) / "config", config, fs::copy_options::recursive);
    std::ifstream in(config / "development.json");
    std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"periodMaximum\": 500";
    ASSERT_NE(settings.find(from), std::string::npos);
    settings.replace(settings.find(from), from.size(), "\"periodMaximum\": 10");
    std::ofstream(config / "development.json") << settings;
    const auto locked = RunProgram(folder, "--config '" + config.string() + "' --swipe next --swipe -150:0.5 --swipe next");
    ASSERT_EQ(locked.exitCode, 0) << locked.log;
    for (const char* line : {"carousel page 1 of 2 playing", "carousel swiped next: page 2 of 2",
                             "carousel swiped -150:0.5: page 2 of 2", "carousel swiped next: page 1 of 2",
                             "carousel page 1 of 2 playing com.vantor.kiterun"})
        EXPECT_NE(locked.session.find(line), std::string::npos) << line << "\n" << locked.session;
    std::error_code ec;
    fs::remove_all(folder, ec);
}
