// tessary: boots the engine headless against the in-process development backend, runs the SDK's
// start-up (the trimmed frame loop, the "boot" content group), and plays the development session through
// the scenes: splash, loading, dashboard (which runs the forced upgrade check), loading, game (the
// current level, or the levels --play names, played by an automatic player tapping through the engine's
// input, on boards that follow --seed; a win with its reward display), Home, loading, dashboard,
// showing the scenes, the level's moves, score, stars and outcome and the points before and after; then it registers the profile on a first run and prints the profile header. The
// development media (assets/Media) is served on 127.0.0.1 for the backend's addresses. On the splash the session
// presses agree on the terms popup as the player would; the agreement, kept in the data folder's
// preferences, lets the next run go straight on. The console log goes to stderr (whatever the engine's
// logger switch says), the session's lines to stdout.
#include "app/DevelopmentSession.h"
#include "app/DevelopmentSettings.h"
#include "app/LoopReport.h"
#include "app/MediaHost.h"
#include "engine/WebRequest.h"
#include "app/NotificationReport.h"
#include "engine/Application.h"
#include "sdk/Scripts/Dashboard/CheckNetworkHandler.h"
#include "sdk/Scripts/Referral/ReferralHandler.h"
#include "app/Registration.h"
#include "app/RunWatchdog.h"
#include "app/Version.h"
#include "app/Wiring.h"
#include "platform/ads/LocalAdMediation.h"
#include "app/scenes/SplashScene.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/WebRequestQueue.h"
#include "platform/android/AndroidNative.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FirebaseException.h"
#include "platform/deployment/DeploymentSettings.h"
#include "platform/testlab/LocalTestLab.h"
#include "platform/testlab/TestLab.h"
#include "platform/notifications/LocalNotifications.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

namespace {

// The caller picks the stream: --help prints to stdout and ends with status 0, an unknown option
// prints to stderr and ends with status 2. The defaults quoted in the text are written by hand, so
// a change to the initial values in main (36000 frames, 60 seconds) or to the option loop has to
// be repeated here.
void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: tessary [options]\n"
                 "  --version        print the version and exit\n"
                 "  --frames N       at most N frames (default 36000); the session quits earlier when done\n"
                 "  --timeout S      at most S seconds of wall-clock time for the whole run (default 60)\n"
                 "  --no-session     only boot and run the frames, without the development session; the run\n"
                 "                   stops at the terms popup when the data folder holds no current agreement\n"
                 "  --play N[-M]     the displayed level the session plays (default: the current level), or a\n"
                 "                   range: after a won level below M it presses Next; an automatic player taps\n"
                 "                   what advances the level's open targets most, else a bonus, else the largest\n"
                 "                   group (when none advances a target it arms a booster it holds: the hammer\n"
                 "                   on a target obstacle, else the shuffle), until the level is won or lost,\n"
                 "                   and out of moves continues once through the advert gate, then cancels;\n"
                 "                   one line per level (outcome, moves left, score, stars), then the count\n"
                 "                   of levels won and lost\n"
                 "  --sign-in P      how the session signs in through the sign-in view: email (default; the\n"
                 "                   development player's address and password), google or facebook (the\n"
                 "                   development accounts of those sign-in stand-ins, each with its own address),\n"
                 "                   or apple, which ends in this platform's cancel and leaves the player signed out\n"
                 "  --account A      after signing in, the session runs an account flow through the account\n"
                 "                   view instead of a level: change-email=ADDRESS (the codes mailed to the\n"
                 "                   current and the new address typed into the code screen; later runs reach\n"
                 "                   the account with TESSARY_DEV_USER_EMAIL=ADDRESS) or delete (the account\n"
                 "                   deleted, with the mailed code when it has an address; the next run signs\n"
                 "                   up afresh)\n"
                 "  --cashout EMAIL  after signing in, the session cashes out through the dashboard's cash-out\n"
                 "                   view instead of a level: the platform and currency chosen from its rows, EMAIL\n"
                 "                   typed and confirmed, the code mailed to it typed into the code screen; it\n"
                 "                   prints the state and the balance. Later runs print the pending cash-out, then\n"
                 "                   acknowledge the completed one and print the countdown to the next\n"
                 "  --platform P     the payout platform of --cashout by its name (default: the first offered)\n"
                 "  --currency C     the currency of --cashout by its symbol or name (default: the platform's first)\n"
                 "  --wallet ID      the Lightning wallet of --cashout --platform Lightning by its id (default: the\n"
                 "                   first installed one offered); the wallet is opened with the withdrawal link\n"
                 "                   and, once the player is back, the pending payout is printed (never the link)\n"
                 "  --cancel-cashout after signing in (and after --cashout when given), cancel the pending Lightning\n"
                 "                   payout from the cash-out view, printing the refund and the balance\n"
                 "  --message-center after signing in, the session presses the dashboard's message button instead\n"
                 "                   of a level: it prints the badge, the page the message center loads (from the\n"
                 "                   media host over https) and whether clicked_nc was reported, then closes it\n"
                 "  --nc-message JSON\n"
                 "                   with the message center's page shown (opened as --message-center does, and\n"
                 "                   again when a handler closed it), the page posts JSON through the web view's\n"
                 "                   bridge; prints the handler that took it, the alerts (pressed), the reward\n"
                 "                   windows' texts, the balance and the multiplier (repeatable, in order with --nc-link)\n"
                 "  --nc-link URL    likewise the page opens the \"msgcenter\" link URL (repeatable)\n"
                 "  --referral       after signing in, the session presses the dashboard's referral button instead\n"
                 "                   of a level: the player's referral link is made, its page loaded (from the media\n"
                 "                   host over https), the page's share button posts its message and the share\n"
                 "                   sheet's text is printed\n"
                 "  --ledger         likewise the points-history button (after --referral's page when both are given)\n"
                 "  --follow         after signing in, the session presses the dashboard's follow button instead of\n"
                 "                   a level and confirms (printing the page opened), the app loses and regains\n"
                 "                   focus, and the session claims the reward and prints the balance's count-up\n"
                 "  --link URL       a link the app is opened with (the first: the launch link; the others\n"
                 "                   arrive once the player is signed in), printing each one's outcome and\n"
                 "                   pressing the alerts its work ends with (repeatable)\n"
                 "  --promo CODE     after the level, type CODE into the dashboard's promo-code form and submit\n"
                 "                   it, printing the alert that answers (repeatable: one code after the other)\n"
                 "  --claim-streak   after the level, open the streak window from the dashboard's streak-point\n"
                 "                   panel and press its claim button, printing the outcome and the counted balance\n"
                 "  --streak         after the level, open the streak window from the dashboard's streak-point\n"
                 "                   panel and print its ladder (badge places, bar, highlighted tier), the jar, the\n"
                 "                   locks and both countdowns; collect the streak points when the lock asks for it,\n"
                 "                   then close the window; it also lists the quest cards in order with their buttons\n"
                 "  --claim-quest ID after the level, open the streak window the same way and press the Claim of\n"
                 "                   quest ID (all: of every claimable quest), printing each reply, the rewards\n"
                 "                   arriving in the jar and the totals after them\n"
                 "  --swipe S        after the level, drag the dashboard's promotion carousel as a finger would:\n"
                 "                   next or prev (a short fast swipe) or DX:SECONDS (DX units, negative towards\n"
                 "                   the next page, over SECONDS), printing the page it settles on (repeatable;\n"
                 "                   the carousel shows while the play button is locked)\n"
                 "  --tap-banner N   after the level, open the more-games panel and tap its banner N (from 1),\n"
                 "                   printing what was launched or opened\n"
                 "  --tap-polaroid   after the level, tap the dashboard's polaroid card, printing what was\n"
                 "                   launched or opened\n"
                 "  --seed S         the seed the game scene's boards follow (default 1)\n"
                 "  --offline        the device reports no network and the connectivity probe is refused: the\n"
                 "                   \"Network Status\" alert comes with the first probe (10 s in); the session\n"
                 "                   presses Retry three times, then stops\n"
                 "  --ads MODE       the local advert SDK's adverts: fill (loaded after 1-3 s, a rewarded one\n"
                 "                   watched in 15 s, an interstitial in 5 s; the default), nofill (none ever\n"
                 "                   loads), leave (the player leaves every advert unfinished)\n"
                 "  --test-scenario N\n"
                 "                   run as the device test lab launches the app for its scenario N, with no\n"
                 "                   development session: 1 goes from the splash to the dashboard, 2 signs the\n"
                 "                   test account in by e-mail, 3 signs out the player it finds signed in at the\n"
                 "                   dashboard (a test run keeps its sign-in in the data folder, so 3 follows 2 on\n"
                 "                   one folder; on a folder without one it fails with \"not signed in as\n"
                 "                   expected\"), 4 plays the level after the last authored one and checks the\n"
                 "                   level numbering; a passed scenario ends the run with 0, a failed one aborts it\n"
                 "  --test-results FILE\n"
                 "                   where a --test-scenario run writes its results lines (without it they are lost)\n"
                 "  --launch-notification NAME|ID\n"
                 "                   start as the local notification of that name or number would (the launch\n"
                 "                   intent carries it), and print the launch data, the \"push_notification_open\"\n"
                 "                   event and the handler that takes its action\n"
                 "  --push K=V[,K=V...]\n"
                 "                   deliver a push with that payload, opened at once, when the notification\n"
                 "                   service first listens and the session's player is signed in (the\n"
                 "                   \"action\" key picks its handler), and print the handler that takes it; a\n"
                 "                   message center it opens (action=ncPushDeepLink,mid=N: message N) prints\n"
                 "                   its page and is closed again; action=openStreakWindow opens the streak window\n"
                 "  --paced          follow the wall clock at 60 frames a second (default: a fixed step that\n"
                 "                   waits for work in flight, so runs repeat whatever the machine's load)\n"
                 "  --data DIR       the persistent data folder, backend data included (default: $XDG_DATA_HOME/tessary)\n"
                 "  --assets DIR     the assets folder (default: assets/ beside the program or in the source tree)\n"
                 "  --config DIR     the configuration folder (default: config/ beside the program or in the source tree)\n"
                 "  --settings FILE  a settings file laid over the deployment settings (also TESSARY_CONFIG)\n");
}

// Only the starting value of the data folder, since --data replaces it. The first usable source
// wins: with XDG_DATA_HOME unset and HOME=/home/u the result is /home/u/.local/share/tessary. The
// function only builds a path and creates nothing on disk.
std::filesystem::path DefaultDataFolder() {
    // A variable that is set but empty counts as unset. Without the second test the path would
    // become the relative "tessary" and the data would land in whatever folder the program was
    // started from.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tessary";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tessary";
    // With neither variable usable the data stays under the working directory, so two runs share
    // it only when started from the same folder.
    return std::filesystem::current_path() / "tessary-data";
}

// Reads a decimal number from 0 to 100000000 or ends the program, so a returned value needs no
// error check. The upper bound lets callers cast the long to int without loss. A caller that needs
// a minimum above 0 checks it itself, as --frames, --play and --timeout do.
long ParseCount(const char* option, const char* text) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    // strtol leaves end at the first character it could not use, so anything but the terminator
    // there means trailing text: "12x" stops at the x and is refused. A number too large for long
    // comes back as the largest long, which the upper bound turns down as well.
    if (!end || *end || n < 0 || n > 100000000) {
        std::fprintf(stderr, "tessary: %s needs a whole number, not '%s'\n", option, text);
        // Status 2 is the one main returns for bad usage. Exiting from here is possible because
        // options are parsed before the watchdog, the engine and the media host exist, so there is
        // nothing to shut down in order.
        std::exit(2);
    }
    return n;
}

} // namespace

// Runs in a fixed order: parse and cross-check the options, start the deadline, load the settings,
// make the engine, the media host and the backend, wire the engine, boot it, then run it frame by
// frame. Bad usage or unusable settings end with 2, a timeout or an unfinished run with 1, and a
// run that quits by itself with the engine's exit code.
int main(int argc, char** argv) {
    // The program's log is a console sink of its own: the engine's logger switch silences only the
    // console's device output, not this.
    engine::Console::SetStderrEnabled(false);
    // Whether stderr is a terminal is asked once, when the sink is made, and decides for the whole
    // run how the markup is rendered. The newline is appended before the write, so a line and its
    // end go out in one call and another writer cannot slip between them.
    engine::Console::AddSink([terminal = ::isatty(STDERR_FILENO) == 1](const engine::ConsoleLine& line) {
        std::string text = engine::Console::RenderMarkup(engine::Console::Format(line), terminal);
        text += '\n';
        std::fwrite(text.data(), 1, text.size(), stderr);
    });
    int frames = 36000;
    // 0 means that --play was not given. The option refuses levels below 1, so the value cannot be
    // confused with a requested level.
    int playLevel = 0;
    int lastLevel = 0;
    int seed = app::DevelopmentSession::kDefaultSeed;
    long timeoutSeconds = 60;
    bool session = true;
    bool offline = false;
    // Any value of 0 or more marks a test run. ParseCount never returns a negative number, so -1
    // can only mean that the option was absent, and scenario 0 still counts as given.
    int testScenario = -1;
    std::string testResults;
    std::string signInWith = "email";
    auto accountFlow = app::DevelopmentSession::AccountFlow::None;
    std::string newEmail;
    std::vector<std::string> promoCodes;
    std::string cashOutEmail, cashOutPlatform, cashOutCurrency, cashOutWallet;
    bool cancelCashOut = false;
    bool messageCenter = false;
    std::vector<app::DevelopmentSession::PageEvent> pageEvents;
    bool referral = false;
    bool ledger = false;
    bool follow = false;
    bool claimStreak = false;
    bool streakWindow = false;
    std::string claimQuest;
    std::vector<std::string> swipes;
    int tapBanner = 0;
    bool tapPolaroid = false;
    // Optional rather than empty values, because for this and for push the question of whether the
    // option was given at all decides later if a NotificationReport is created.
    std::optional<std::string> launchNotification;
    std::optional<std::map<std::string, std::string>> push;
    std::vector<std::string> links;
    auto adverts = platform::ads::LocalAdMediation::Mode::Fill;
    std::filesystem::path configDirectory, settingsFile;
    // Collects what the engine is constructed from. The loop and the lines after it fill it in,
    // and it has to be complete by the time the engine is made.
    engine::EngineOptions options;
    options.version = app::kVersion;
    options.persistentDataPath = DefaultDataFolder();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. Call it exactly once per option that has a value. The next argument
        // is taken whatever it looks like: "--promo --seed" makes "--seed" the promo code. The
        // error names the option correctly because i has not moved yet at that point.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tessary: %s needs a value\n", argv[i]);
                std::exit(2);
            }
            return argv[++i];
        };
        // This option and --help return as soon as they are reached, so later arguments are never
        // examined: "--version --bogus" prints the version and succeeds, while "--bogus --version"
        // fails on the first.
        if (arg == "--version") {
            std::printf("tessary %s\n", app::kVersion);
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--frames") {
            frames = static_cast<int>(ParseCount("--frames", value()));
            if (frames < 1) {
                std::fprintf(stderr, "tessary: --frames needs at least 1 frame\n");
                return 2;
            }
        } else if (arg == "--play") {
            // N, or a range N-M.
            std::string text = value();
            // "5" has no dash, so the whole text is the first level and the last level is the same
            // 5. "5-8" gives 5 and 8. "5-" leaves an empty second part, which reads as 0 and is
            // refused below for being less than 5, and "-5" is refused in the same way because its
            // first part is empty.
            const auto dash = text.find('-');
            playLevel = static_cast<int>(ParseCount("--play", text.substr(0, dash).c_str()));
            lastLevel = dash == std::string::npos ? playLevel
                                                  : static_cast<int>(ParseCount("--play", text.substr(dash + 1).c_str()));
            if (playLevel < 1 || lastLevel < playLevel) {
                std::fprintf(stderr, "tessary: --play needs a level of 1 or more, or a range N-M with M at least N\n");
                return 2;
            }
        } else if (arg == "--sign-in") {
            signInWith = value();
            if (signInWith != "email" && signInWith != "google" && signInWith != "facebook" && signInWith != "apple") {
                std::fprintf(stderr, "tessary: --sign-in needs email, google, facebook or apple, not '%s'\n", signInWith.c_str());
                return 2;
            }
        } else if (arg == "--account") {
            const std::string flow = value();
            // The prefix is 13 characters long, so the address starts at index 13. A text of
            // exactly the prefix carries no address, which is why the size has to be greater and
            // not merely equal; such a text falls through to the error.
            constexpr std::string_view kChange = "change-email=";
            if (flow == "delete") {
                accountFlow = app::DevelopmentSession::AccountFlow::Delete;
            } else if (flow.starts_with(kChange) && flow.size() > kChange.size()) {
                accountFlow = app::DevelopmentSession::AccountFlow::ChangeEmail;
                newEmail = flow.substr(kChange.size());
            } else {
                std::fprintf(stderr, "tessary: --account needs change-email=ADDRESS or delete, not '%s'\n", flow.c_str());
                return 2;
            }
        } else if (arg == "--seed") {
            seed = static_cast<int>(ParseCount("--seed", value()));
        } else if (arg == "--timeout") {
            timeoutSeconds = ParseCount("--timeout", value());
            if (timeoutSeconds < 1) {
                std::fprintf(stderr, "tessary: --timeout needs at least 1 second\n");
                return 2;
            }
        } else if (arg == "--ads") {
            const std::string mode = value();
            if (mode == "fill") {
                adverts = platform::ads::LocalAdMediation::Mode::Fill;
            } else if (mode == "nofill") {
                adverts = platform::ads::LocalAdMediation::Mode::NoFill;
            } else if (mode == "leave") {
                adverts = platform::ads::LocalAdMediation::Mode::Leave;
            } else {
                std::fprintf(stderr, "tessary: --ads needs fill, nofill or leave, not '%s'\n", mode.c_str());
                return 2;
            }
        } else if (arg == "--cashout") {
            cashOutEmail = value();
        } else if (arg == "--platform") {
            cashOutPlatform = value();
        } else if (arg == "--currency") {
            cashOutCurrency = value();
        } else if (arg == "--wallet") {
            cashOutWallet = value();
        } else if (arg == "--cancel-cashout") {
            cancelCashOut = true;
        } else if (arg == "--message-center") {
            messageCenter = true;
        } else if (arg == "--nc-message") {
            // The first member tells the kinds apart: false for a posted message, true for an
            // opened link. Both options append to one list, so the order on the command line is
            // the order the session receives. Either of them also turns on the message center,
            // since the events need its page.
            pageEvents.push_back({false, value()});
            messageCenter = true;
        } else if (arg == "--nc-link") {
            const std::string link = value();
            if (!rt::StartsWith(link, "msgcenter:", true)) {
                std::fprintf(stderr, "tessary: --nc-link needs a msgcenter: link, not '%s'\n", link.c_str());
                return 2;
            }
            pageEvents.push_back({true, link});
            messageCenter = true;
        } else if (arg == "--referral") {
            referral = true;
        } else if (arg == "--ledger") {
            ledger = true;
        } else if (arg == "--follow") {
            follow = true;
        } else if (arg == "--link") {
            // Order matters: the first link becomes the launch link in the engine options, and the
            // session gets the rest.
            links.emplace_back(value());
        } else if (arg == "--promo") {
            promoCodes.emplace_back(value());
        } else if (arg == "--test-scenario") {
            testScenario = static_cast<int>(ParseCount("--test-scenario", value()));
        } else if (arg == "--test-results") {
            testResults = value();
        } else if (arg == "--claim-streak") {
            claimStreak = true;
        } else if (arg == "--streak") {
            streakWindow = true;
        } else if (arg == "--claim-quest") {
            claimQuest = value();
        } else if (arg == "--swipe") {
            std::string swipe = value();
            float dx = 0;
            double seconds = 0;
            // Parsed here only to refuse bad text before anything starts. dx and seconds are
            // dropped afterwards, and the session receives the original text.
            if (!app::DevelopmentSession::ParseSwipe(swipe, dx, seconds)) {
                std::fprintf(stderr, "tessary: --swipe needs next, prev or DX:SECONDS (0 to 10 seconds)\n");
                return 2;
            }
            swipes.push_back(std::move(swipe));
        } else if (arg == "--tap-banner") {
            tapBanner = static_cast<int>(ParseCount("--tap-banner", value()));
        } else if (arg == "--tap-polaroid") {
            tapPolaroid = true;
        } else if (arg == "--launch-notification") {
            launchNotification = value();
            if (launchNotification->empty()) {
                std::fprintf(stderr, "tessary: --launch-notification needs a notification's name or number\n");
                return 2;
            }
        } else if (arg == "--push") {
            const std::string text = value();
            // An unreadable payload gives an empty optional, which is what the check below tests.
            // When --push is repeated, the last payload replaces the earlier ones.
            push = app::ParsePushPayload(text);
            if (!push) {
                std::fprintf(stderr, "tessary: --push needs KEY=VALUE pairs separated by commas, not '%s'\n", text.c_str());
                return 2;
            }
        } else if (arg == "--no-session") {
            session = false;
        } else if (arg == "--offline") {
            offline = true;
        } else if (arg == "--paced") {
            options.clock = engine::ClockMode::Paced;
        } else if (arg == "--assets") {
            // The option names the assets folder, while the engine wants the Resources folder
            // inside it: --assets /a gives /a/Resources. The media folder is later found as a
            // sibling of that one.
            options.resourcesRoot = std::filesystem::path(value()) / "Resources";
        } else if (arg == "--data") {
            options.persistentDataPath = value();
        } else if (arg == "--config") {
            configDirectory = value();
        } else if (arg == "--settings") {
            settingsFile = value();
        } else {
            std::fprintf(stderr, "tessary: unknown option '%s'\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    // Checked after the loop so that the options may come in any order: "--currency C --cashout
    // EMAIL" is as good as the reverse.
    if (cashOutEmail.empty() && (!cashOutPlatform.empty() || !cashOutCurrency.empty())) {
        std::fprintf(stderr, "tessary: --platform and --currency choose the payout of --cashout EMAIL\n");
        return 2;
    }
    // The platform name is compared in lower case, so "Lightning" and "LIGHTNING" both pass. No
    // separate test for the e-mail is needed: a wallet that gets past this check has a platform,
    // and the check above has already refused a platform without an e-mail.
    if (!cashOutWallet.empty() && rt::ToLowerInvariant(cashOutPlatform) != "lightning") {
        std::fprintf(stderr, "tessary: --wallet chooses the wallet of --cashout EMAIL --platform Lightning\n");
        return 2;
    }
    // Decides several later steps: the session is off, the test account is made in advance, the
    // sign-in is kept between runs, and the run has to end by quitting.
    const bool testRun = testScenario >= 0;
    if (testRun) {
        // Launched as the test lab launches the app: its scenario drives the run, nobody else plays.
        session = false;
        // The intent carries the scenario number as an extra and the results path, which stays
        // empty when --test-results was not given. It is set well before the engine boots, as a
        // real launch intent would be.
        platform::testlab::TestLab::Local()->SetLaunchIntent(
            {platform::testlab::kTestLoopAction, {{platform::testlab::kScenarioExtra, testScenario}}, testResults});
    } else if (!testResults.empty()) {
        std::fprintf(stderr, "tessary: --test-results needs --test-scenario\n");
        return 2;
    }
    // Derived only after the loop, when a --data option has had its say. The sign-in keys, the
    // backend data and the media certificate further down come from the same folder, so --data
    // moves all of them together.
    options.temporaryCachePath = options.persistentDataPath / "cache";
    // The first link is the one the app is started with.
    if (!links.empty()) options.absoluteURL = links.front();
    // The function is handed over as a pointer, so it has to be set before the engine is
    // constructed from these options.
    options.registration = &app::Register;
    // Only the starting limit, the full timeout. The frame loop lowers it before each frame to the
    // time that is really left.
    options.workWaitLimitSeconds = static_cast<double>(timeoutSeconds);
    // One deadline for the whole run, shared by the watchdog, the backend and the frame loop. It
    // counts from the end of option parsing, so loading the settings and booting use up part of
    // it. The steady clock keeps it unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // The hard bound: whatever the main thread is doing at the deadline, the run ends there with the
    // clear error. When the frame loop below reports the limit itself, the watchdog only ends the process.
    std::atomic<bool> limitReported{false};
    // Locals are destroyed in reverse order, so the clock and limitReported outlive the watchdog
    // declared after them. Keep this order: the watchdog's callback holds limitReported by
    // reference.
    app::RunWatchdog::SteadyClock wallClock;
    app::RunWatchdog watchdog(deadline, wallClock, [&limitReported, timeoutSeconds] {
        // exchange returns the previous value, so exactly one side finds false and reports the
        // limit. If the frame loop was first, this ends the process without a second message.
        // _exit runs no destructors and flushes no stdio buffers, so it works even while the main
        // thread is stuck.
        if (limitReported.exchange(true)) ::_exit(1);
        app::RunWatchdog::EndProcess(timeoutSeconds);
    });

    using platform::deployment::DeploymentSettings;
    app::DevelopmentSettings development;
    platform::backend::DevelopmentBackend::Options backendOptions;
    // Everything that reads the settings or the keys sits in this block, so a failure in any of it
    // ends the run with status 2 before an engine exists.
    try {
        // Has to come before Current, which is asked for the deployment on the next line. Both
        // paths are empty when their options were not given.
        DeploymentSettings::Configure({configDirectory, settingsFile});
        auto deployment = DeploymentSettings::Current();
        // Without --config the development settings are read from the folder the deployment
        // settings were found in, so both come from one place: a source file /x/config/a.json
        // gives /x/config.
        auto folder = configDirectory.empty() ? deployment->SourceFile().parent_path() : configDirectory;
        development = app::DevelopmentSettings::Load(folder);
        // The sign-in stand-ins' token key lives in the data folder; the backend gets its public half.
        auto providerTokens = std::make_shared<platform::signin::ProviderTokenMinter>(options.persistentDataPath / "signin");
        // The same minter goes to the backend options and to the provider accounts below. They
        // have to share it, because the backend can only accept tokens signed with the key whose
        // public half it was given.
        backendOptions = development.BackendOptions(options.persistentDataPath / "backend", *deployment, providerTokens);
        development.InstallProviderAccounts(providerTokens, *deployment);
        // Gives the backend the run's own deadline and not a fresh time span, so its work is
        // bounded by the same moment as the rest.
        backendOptions.Deadline = deadline;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessary: %s\n", e.what());
        return 2;
    }

    // Declared before the engine so that it stops after the engine has closed its connections to it.
    std::unique_ptr<app::MediaHost> media;
    // Filled only once the media host serves, and read further down only under mediaServed, so an
    // empty pair never replaces the referral addresses.
    std::pair<std::string, std::string> referralPages;
    // From here on the options are only read. Anything the engine should know has to be set above
    // this line.
    engine::Engine engine(options);
    // The media the development backend's addresses point at: assets/Media beside the resources.
    media = std::make_unique<app::MediaHost>(engine::Resources::Root().parent_path() / "Media");
    // Turns true only after Start has returned. Everything that depends on the host's addresses
    // (the probe, the referral pages, the avatar, the remote configuration's origin) asks this
    // flag first.
    bool mediaServed = false;
    // The order counts: ServeOverHttps comes before the certificate is read and trusted, and the
    // addresses are asked for after Start because the host's origin is known only then. A failure
    // is not fatal. It is reported, and the run goes on without the media.
    try {
        // Over https under the data folder's own certificate, which this program's web requests trust.
        media->ServeOverHttps(options.persistentDataPath / "media" / "loopback.pem");
        engine::WebRequest::SetTrustedCertificates(media->CertificatePem());
        media->Start();
        mediaServed = true;
        backendOptions.Avatars = media->Avatars();
        referralPages = {media->ReferralPageUrl(), media->LedgerUrl()};
        backendOptions.CrossPromotion = media->WithUrls(development.crossPromotion);
        // The polaroid names its video "videourl".
        backendOptions.Polaroid = media->WithUrls(development.polaroid);
        // Renames the key and keeps the value: {"url": U} becomes {"videourl": U}, and a polaroid
        // without "url" stays as it is. The erase comes last because the iterator refers to the
        // entry being copied.
        if (auto url = backendOptions.Polaroid.find("url"); url != backendOptions.Polaroid.end()) {
            backendOptions.Polaroid["videourl"] = *url;
            backendOptions.Polaroid.erase("url");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessary: the media host could not start (%s); the session skips the avatar\n", e.what());
    }
    // The settings name the media host's pages (the message center's, and the one host its web view may
    // take messages from) by its origin, known once it serves.
    backendOptions.RemoteConfigValues =
        development.RemoteConfigFor(mediaServed ? std::optional<std::string>(media->Origin()) : std::nullopt);

    // Shared by the wiring, the media host and the session's mail lookup, so it is held through
    // shared pointers and not tied to one of them.
    std::shared_ptr<platform::backend::DevelopmentBackend> backend;
    try {
        // Made only now because its options are complete only now: the avatars, promotions and
        // polaroid were filled in after the media host started, and the remote configuration after
        // that.
        backend = std::make_shared<platform::backend::DevelopmentBackend>(backendOptions);
        // The message center's pages show this backend's messages to the holder of the page's id token.
        media->ServeMessagesOf(backend);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessary: %s\n", e.what());
        return 2;
    }
    // An ordinary run skips this, and so does a test run whose settings name no test account.
    if (testRun && !development.testLab.email.empty()) {
        // The test account exists before the lab signs it in, as a device lab's account would.
        try {
            // GetResult brings a failed sign-up back as an exception, so the outcome is known
            // before the engine boots and the scenario starts.
            backend->SignUp(development.testLab.email, development.testLab.password).GetResult();
        } catch (const platform::backend::FirebaseException& e) {
            // This error is the normal case from the second run on: the backend's data stays in
            // the data folder, so the account made by the first run is still there. Other backend
            // errors end the run, since the scenario could not sign in.
            if (e.ErrorCode() != static_cast<int>(platform::backend::AuthError::EmailAlreadyInUse)) {
                std::fprintf(stderr, "tessary: the test account could not be made: %s\n", e.what());
                return 2;
            }
        }
    }
    // Stays empty until the splash calls the callback below, and for the whole run without a
    // session. The check after the loop therefore tests it before asking whether the session
    // finished.
    engine::Ref<app::DevelopmentSession> running;
    platform::android::AndroidNative::SetInstalledPackages(development.installedPackages);
    if (launchNotification)
        platform::android::AndroidNative::Host()->SetLaunchExtras(
            {{platform::notifications::LocalNotifications::kLocalIdKey, *launchNotification}});
    // The values are matched by position to the fields of Wiring: backend, physical device,
    // session callback, adverts, test lab, sign-in file. A new field in the middle would shift
    // those after it. The callback takes main's variables by reference and reads them when the
    // splash places the session, not here. Wiring has to be done before the boot below.
    app::Wire(engine, {backend, development.physicalDevice, [&] {
        // The callback is passed in every run, so a run without a session is handled here: nothing
        // is created and running stays empty.
        if (!session) return;
        auto* player = engine::GameObject::Create("DevelopmentSession")->AddComponent<app::DevelopmentSession>();
        running = engine::Ref<app::DevelopmentSession>(player);
        player->email = development.email;
        player->password = development.password;
        player->signInWith = signInWith;
        // The profile step needs pictures to choose from, so it is skipped both when the media
        // host failed and when the host has no avatars.
        player->editProfile = mediaServed && !backendOptions.Avatars.empty();
        player->profileUserName = development.profileUserName;
        player->profileDisplayName = development.profileDisplayName;
        player->playLevel = playLevel;
        player->promoCodes = promoCodes;
        player->claimStreak = claimStreak;
        player->streakWindow = streakWindow;
        player->claimQuest = claimQuest;
        player->swipes = swipes;
        player->tapBanner = tapBanner;
        player->tapPolaroid = tapPolaroid;
        player->launchLink = !links.empty();
        // With links A, B and C the engine options hold A, launchLink is true and the session gets
        // B and C. A single link leaves this list empty. The guard is needed because begin() + 1
        // is not valid on an empty vector.
        if (!links.empty()) player->links.assign(links.begin() + 1, links.end());
        player->lastLevel = lastLevel;
        player->seed = seed;
        player->accountFlow = accountFlow;
        player->newEmail = newEmail;
        player->cashOutEmail = cashOutEmail;
        player->messageCenter = messageCenter;
        player->pageEvents = pageEvents;
        player->referral = referral;
        player->ledger = ledger;
        player->follow = follow;
        player->cashOutPlatform = cashOutPlatform;
        player->cashOutCurrency = cashOutCurrency;
        player->cashOutWallet = cashOutWallet;
        player->cancelCashOut = cancelCashOut;
        // Captures the shared pointer by value, so the backend lives at least as long as the
        // session can ask for a mailed code.
        player->latestMail = [backend](const std::string& to, std::int64_t after) { return backend->Mailbox().Latest(to, after); };
        // Flushed line by line because stdout is buffered when it goes to a file or a pipe. A line
        // still in the buffer would be lost if the watchdog ended the process with _exit.
        player->report = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
    }, adverts, development.testLab,
              // The test lab's scenarios follow one another on one device, so a sign-in lasts from one run
              // to the next; the development session signs in afresh each run.
              testRun ? options.persistentDataPath / "kept-sign-in.json" : std::filesystem::path()});
    // The connectivity watchdog probes the media host's page, so no run needs the internet; without the
    // host there is nothing to probe and no watchdog.
    using VantorSDK::Scripts::Helper::CheckNetworkHandler;
    // Set before EnsureCreated below, so the first probe already goes to the local page.
    if (mediaServed) CheckNetworkHandler::SITE_TO_CHECK = media->ProbeUrl();
    // The referral pages are the media host's development pages.
    if (mediaServed) {
        VantorSDK::Scripts::Referral::ReferralHandler::ReferralInfoUrlOverride = referralPages.first;
        VantorSDK::Scripts::Referral::ReferralHandler::LedgerUrlOverride = referralPages.second;
    }
    // Both halves are needed: the first makes the device report no network, the second makes the
    // probe itself fail. They are set before the boot, so the run is offline from its first frame.
    // The media object exists even when its start failed, so the call needs no check.
    if (offline) {
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        media->RefuseProbe(true);
    }
    // Wiring, launch extras, probe address and network state all have to be in place by now. The
    // lines after it create objects in the booted engine.
    engine.Boot("splash");
    if (mediaServed) CheckNetworkHandler::EnsureCreated();
    if (launchNotification || push) {
        auto* object = engine::GameObject::Create("NotificationReport");
        // The object is created at the splash, and the flow then moves through other scenes.
        // Without this it would go away with the splash, before a push that waits for the sign-in
        // is delivered.
        engine::Object::DontDestroyOnLoad(object);
        auto* notifications = object->AddComponent<app::NotificationReport>();
        notifications->launch = launchNotification.has_value();
        notifications->push = push;
        // Waits for a sign-in only when one will happen. The apple choice ends in a cancel and a
        // run without a session signs nobody in, so waiting there would hold the push back for
        // good.
        notifications->afterSignIn = session && signInWith != "apple";
        notifications->say = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
    }
    engine::Console::Log("tessary " + std::string(app::kVersion) + " running");
    for (const auto& line : app::DescribeLoopRewrite()) engine::Console::Log(line);
    // On the fixed step a frame does not start while a backend answer or a download is still on its
    // worker: the engine blocks until the work is handed back to the main thread, so nothing here spins
    // and no frame limit is used up by a slow machine. The wall clock bounds the whole run: no wait for
    // a worker outlasts what is left of it.
    bool timedOut = false;
    // Frames are run one at a time so that the deadline, the quit flag and the terms popup are
    // looked at between them. Three things end the loop: the frame count, a quit, or the time
    // limit. The code after it works out which one it was.
    for (int i = 0; i < frames && !engine.HasQuit(); ++i) {
        const std::chrono::duration<double> left = deadline - std::chrono::steady_clock::now();
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        // With a timeout of 60 seconds and 45 gone, a wait in the next frame may last 15 seconds
        // at most. Leaving the starting limit in place would let a late wait run far past the
        // deadline.
        engine.SetWorkWaitLimitSeconds(left.count());
        engine.RunFrames(1);
        // Only a plain run stops here: a session agrees on the popup itself, and a test run is
        // driven by its scenario. Stopping counts as success, because running the remaining frames
        // would change nothing while nobody presses the button.
        if (!session && !testRun && app::scenes::ShowingTermsPopup()) {
            std::printf("the terms popup shows and nobody agrees without the development session; stopping here\n");
            engine::Console::Log("tessary stopped at the terms popup after frame " + std::to_string(engine::Time::frameCount()));
            return 0;
        }
    }
    // The engine ends a run itself when one wait for a worker reaches the limit.
    const bool finished = !session || (running && running->Finished());
    // The second half covers a wait that ran into the limit inside a frame: the engine has then
    // quit, so the loop ended without setting timedOut. It asks for an unfinished session, so a
    // session that completed just before the deadline is not reported as a timeout. Without a
    // session finished is true and only timedOut counts.
    if (timedOut || (!finished && std::chrono::steady_clock::now() >= deadline)) {
        // The other side of the exchange in the watchdog's callback: the message is written here
        // only if the watchdog has not already taken the report.
        if (!limitReported.exchange(true)) std::fputs(app::RunWatchdog::Message(timeoutSeconds).c_str(), stderr);
        return 1;
    }
    // A scenario ends by quitting the engine, so using up the frames without a quit means it hung
    // or needs a larger --frames.
    if (testRun && !engine.HasQuit()) {
        std::fprintf(stderr, "tessary: test scenario %d did not end within %d frames\n", testScenario, frames);
        return 1;
    }
    // The same rule for the development session. A run with neither a session nor a scenario may
    // use all its frames, and it passes both checks.
    if (session && !engine.HasQuit()) {
        std::fprintf(stderr, "tessary: the development session did not finish within %d frames\n", frames);
        return 1;
    }
    engine::Console::Log("tessary stopped after frame " + std::to_string(engine::Time::frameCount()));
    // After a quit the engine's own code is passed on, so a failure it reports reaches the shell.
    // The 0 is for a plain run that used up its frames.
    return engine.HasQuit() ? engine.ExitCode() : 0;
}
