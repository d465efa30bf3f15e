#pragma once
// The development run's player: whenever the splash shows its terms popup it presses agree as the
// player would (a data folder that holds a current agreement goes straight on). On the signed-out
// dashboard it presses the sign-in button and goes through the sign-in view as a player does: the
// address, then the password, signing up on the first run of a data folder and logging in later (the
// password comes from the settings or the environment). Then it goes
// through the scenes as a player does: the dashboard (after the first pass through "loading") lays itself
// out for the signed-in player, and the session reports what it shows after every set-up; it presses
// Play, which leads through the terms gate and "loading" to the game; an automatic player (PlayBot) plays the
// current level (or the one asked for) by tapping through the engine's input until it is won or lost;
// the SDK reports either outcome to the backend, and the session follows the level's reward display in
// the game's overlay until it rests. Out of moves, the automatic player continues once through the
// advert gate, then cancels. After a won level below the range's last the session presses the win
// menu's Next and follows the next level; otherwise it presses the menu's Home and comes back through
// "loading" to the dashboard, which shows the level result's balance. It reports every scene that loads,
// the moves, moves left, score, stars and outcome of each level, the count of levels played, won and
// lost, and the points the dashboard shows before and after.
// Without signing in it only reports the signed-out dashboard and ends. The game scene's boards follow
// the seed, set when the scene loads. Back on the dashboard, a player without a profile
// opens the edit window from the profile header, types the names, picks the first avatar and saves; every
// run then reports the header ("@" name, display name, and the avatar's size or "unavailable"). It waits for the last dashboard's forced upgrade check to answer, then quits the
// application. The session's object stays across the scenes. Whenever the upgrade alert shows, it
// presses the alert's only button as a player would, which opens the store page and quits.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "platform/attribution/IAttribution.h"
#include "platform/backend/DevelopmentMailbox.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "runtime/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Popups {
class Alert;
}
namespace VantorSDK::Scripts::Account {
class AccountSettings;
class AuthHandler;
} // namespace VantorSDK::Scripts::Account
namespace VantorSDK::Scripts::Cashout {
class CashOut;
}

namespace VantorSDK::Streak::Scripts::UI {
class StreakWindow;
}

namespace app {

class DevelopmentSession : public engine::Component {
public:
    struct Outcome {
        std::optional<int> pointsBefore;
        std::optional<int> pointsAfter;
        std::optional<int> pointsAwarded;
        // What the cash-out view showed ("created", "pending", "pending lightning", "cancelled", "complete",
        // "too soon", "not enough points", "no wallet") and the balance after the cash-out step.
        std::optional<std::string> cashOutState;
        // The packages of the Lightning wallets the cash-out opened, in order.
        std::vector<std::string> walletsOpened;
        std::optional<int> pointsAfterCashOut;
        std::optional<int> avatarWidth;
        std::optional<int> avatarHeight;
        std::optional<int> level;      // the displayed level played
        bool won = false;              // the level was won (else lost)
        int moves = 0;                 // moves spent by the player's taps
        int continues = 0;             // out-of-moves offers continued through the advert gate
        int movesLeft = 0;             // moves left when the level ended (a win's cascade spends them)
        int score = 0;
        int stars = 0;
        std::vector<std::string> scenes; // every scene loaded, in order
        std::vector<int> levelsPlayed;   // the displayed levels played, in order
        int levelsWon = 0;               // how many of them were won
        // What the reward display showed, in order (RewardDisplayReport's lines).
        std::vector<std::string> rewardDisplay;
        // How each advert step before play ended, with the active scene ("game: play goes on").
        std::vector<std::string> advertSteps;
        // What the dashboard showed at the end of each of its set-ups (DashboardState::Line).
        std::vector<std::string> dashboard;
        // The countdown the dashboard showed instead of Play (the period's maximum earned); then no level
        // is played.
        std::optional<std::string> playLocked;
        std::string error; // empty on success
        bool upgradeRequired = false; // the upgrade alert was shown and its button pressed
        bool agreedToTerms = false;   // the terms popup was shown and agree pressed
        int networkAlerts = 0;        // "Network Status" alerts shown
        // The conversion milestones the attribution SDK confirmed in this run (their descriptions).
        std::vector<std::string> milestonesConfirmed;
        // The reasons of the advert metrics reports sent in this run (at most one).
        std::vector<std::string> advertMetricsReports;
    };

    // Set by the scene builder.
    std::string email;
    std::string password;
    bool quitWhenDone = true;
    // Whether to sign the development player in (else the session ends at the signed-out dashboard).
    bool signIn = true;
    // The sign-in view's button the player signs in with: "email" (the address and password), "google"
    // or "facebook" (the stand-ins' development accounts), or "apple", which ends in the platform's cancel
    // (no web sign-in flow here), after which the session ends at the signed-out dashboard.
    std::string signInWith = "email";
    // Whether to register the profile from the dashboard header when the player has none yet (the media
    // host serves the catalogue's pictures), with these names.
    bool editProfile = true;
    std::string profileUserName = "tessary_player";
    std::string profileDisplayName = "Tessary Player";
    // Links the platform hands the app once the player is signed in and on the dashboard (the launch link
    // is the engine's); launchLink: whether the run started with one. Each outcome is reported, and the
    // alerts that end a link's work are reported and closed with their button.
    std::vector<std::string> links;
    bool launchLink = false;
    // Codes the player types into the dashboard's promo-code form after the profile step, one after the
    // other, reporting each outcome's alert.
    std::vector<std::string> promoCodes;
    // Whether the player opens the streak window from the dashboard's streak-point panel after the promo
    // codes and collects the streak points, reporting the outcome and the counted balance.
    bool claimStreak = false;
    // Whether the player opens the streak window the same way and reads it (the ladder, the jar, the
    // locks and both countdowns), collects the streak points when its lock asks for it, and closes it.
    bool streakWindow = false;
    // A quest the player claims in the streak window the same way ("all": every claimable one, in the
    // cards' order), reporting each reply, the rewards arriving in the jar and its total.
    std::string claimQuest;
    // After the streak step: the carousel swiped as these drags would (ParseSwipe), the more-games banner
    // of this number (from 1, in the panel's order) tapped, and the polaroid tapped, each reporting what
    // was launched or opened (SessionCrossPromotion.cpp).
    std::vector<std::string> swipes;
    int tapBanner = 0;
    bool tapPolaroid = false;
    // "next", "prev" or "DX:SECONDS": the drag's distance (negative towards the next page) and duration.
    static bool ParseSwipe(const std::string& text, float& dx, double& seconds);
    // Whether to bring up the game's reward display overlay with the level and follow it to rest.
    bool showRewardDisplay = true;
    // The displayed level to play (0: the current one).
    int playLevel = 0;
    // The last displayed level of a range: after a won level below it the win menu's Next plays on.
    int lastLevel = 0;
    // The seed of the game scene's random numbers (boards, colours, the cascade).
    int seed = kDefaultSeed;
    static constexpr int kDefaultSeed = 1;
    // Times the session presses Retry on the "Network Status" alert; at the next one it stops.
    int networkRetries = 3;
    // Frames to wait for a step (sign-in, a scene change, the level result) before giving up.
    int stepFrameLimit = 1200;
    // Frames to wait for the played level to end.
    int levelFrameLimit = 18000;
    // Frames to wait for the reward display to come to rest after the level.
    int displayFrameLimit = 3000;
    // The account flow run through the dashboard's account view after signing in, in place of a level:
    // an e-mail change to newEmail, or the account's deletion. The e-mailed codes are read from the
    // mailbox and typed into the code screen, never shown.
    enum class AccountFlow { None, ChangeEmail, Delete };
    AccountFlow accountFlow = AccountFlow::None;
    std::string newEmail;
    // The cash-out run through the dashboard's cash-out view after signing in, in place of a level, to
    // this address (empty: none): through the platform of that name and the currency of that symbol or
    // name (any case; empty: the first offered), with the mailed code typed when one is asked for. A later
    // run shows the pending cash-out, or acknowledges the completed one, or the countdown.
    std::string cashOutEmail;
    // After signing in, opens the message center from the dashboard's button instead of a level.
    bool messageCenter = false;
    // What the message center's page then does, in turn, once its page shows (the center opened again
    // when a handler closed it): a message it posts, or a "msgcenter" link it opens.
    struct PageEvent {
        bool link = false;
        std::string text;
    };
    std::vector<PageEvent> pageEvents;
    // After signing in, instead of a level: opens the referral details (the link created, its page
    // loaded), posts the page's share message and reports the share sheet; opens the points history.
    bool referral = false;
    bool ledger = false;
    // After signing in, instead of a level: presses the follow button and confirms, loses and regains
    // focus, claims the reward and reports the count-up.
    bool follow = false;
    std::string cashOutPlatform;
    std::string cashOutCurrency;
    // A Lightning cash-out's wallet by its id (any case; empty: the first installed one offered).
    std::string cashOutWallet;
    // Cancels the pending Lightning payout from the cash-out view (after the cash-out when there is one),
    // reporting the refund and the balance; without one it reports that nothing is pending.
    bool cancelCashOut = false;
    // The player's mailbox at the development backend: the newest mail to an address numbered above
    // after. Unset, a flow that needs a code fails.
    std::function<std::optional<platform::backend::DevelopmentMailbox::Mail>(const std::string& to, std::int64_t after)> latestMail;
    // Called with each line to show the user (stdout in the program).
    std::function<void(const std::string&)> report;

    // Hears the link outcomes from the start, before the launch link is handled.
    void Awake() override;
    void Start() override;
    // Presses the terms popup's agree and the upgrade alert's button when they show.
    void Update() override;
    void OnDestroy() override;
    bool Finished() const { return _finished; }
    // The exit code of a run that ended on content it cannot use (a level that cannot be played), as
    // for bad options or settings; any other failure ends with 1.
    static constexpr int kExitBadContent = 2;
    const Outcome& Result() const { return _outcome; }

private:
    using Step = rt::BoundTask<> (*)(engine::Ref<DevelopmentSession>);
    // The flow the options ask for in place of a level (account, follow, referral, message center,
    // cash-out, in that order), or none.
    Step StepInsteadOfLevel() const;
    static rt::BoundTask<> Run(engine::Ref<DevelopmentSession> self);
    // Presses the dashboard's sign-in button and signs up or logs in through the sign-in view.
    static rt::BoundTask<> SignInThroughView(engine::Ref<DevelopmentSession> self);
    // Registers the profile through the header's edit window when there is none, then reports the header.
    static rt::BoundTask<> ProfileStep(engine::Ref<DevelopmentSession> self);
    // Runs accountFlow through the account view, from the dashboard to the flow's end.
    static rt::BoundTask<> AccountStep(engine::Ref<DevelopmentSession> self);
    // Presses a button of the account view and waits for the page it leads to.
    static rt::BoundTask<> ToPage(engine::Ref<DevelopmentSession> self, engine::Ref<VantorSDK::Scripts::Account::AccountSettings> account,
                                 std::string button, std::string page);
    // On the code screen: waits for the mail to that address numbered above after and types its code.
    // The line it reports names the address, or shownAs in its place when given.
    static rt::BoundTask<> TypeMailedCode(engine::Ref<DevelopmentSession> self, std::string address, std::int64_t after,
                                         std::string shownAs = {});
    // Runs the cash-out to cashOutEmail through the cash-out view, from the dashboard to its end.
    static rt::BoundTask<> CashOutStep(engine::Ref<DevelopmentSession> self);
    // The Lightning parts of the cash-out (SessionCashOutFlow.cpp): the wallet choice and its summary,
    // the wallet opened with the link and the pending payout after the player comes back, its cancellation.
    static rt::BoundTask<> ChooseLightningWallet(engine::Ref<DevelopmentSession> self,
                                                engine::Ref<VantorSDK::Scripts::Cashout::CashOut> view);
    static rt::BoundTask<> FollowLightningPayout(engine::Ref<DevelopmentSession> self,
                                                engine::Ref<VantorSDK::Scripts::Cashout::CashOut> view, size_t walletsBefore);
    static rt::BoundTask<> CancelLightningPayout(engine::Ref<DevelopmentSession> self,
                                                engine::Ref<VantorSDK::Scripts::Cashout::CashOut> view);
    // Presses the message button, reports the badge, the page and the clicked_nc report, sends the page
    // events, then closes it.
    static rt::BoundTask<> MessageCenterStep(engine::Ref<DevelopmentSession> self);
    // Sends one page event through the web view and reports the handler that took it, the alerts it
    // showed (pressed), the reward windows' texts, the balance and the message center's state.
    static rt::BoundTask<> PageEventStep(engine::Ref<DevelopmentSession> self, PageEvent event);
    // The referral panel's pages from the dashboard's buttons (SessionReferralFlow.cpp).
    static rt::BoundTask<> ReferralStep(engine::Ref<DevelopmentSession> self);
    // The follow button, its confirmation and the reward's claim (SessionFollowFlow.cpp).
    static rt::BoundTask<> FollowStep(engine::Ref<DevelopmentSession> self);
    // The number of the newest mail to an address (0: none).
    std::int64_t LatestMailNumber(const std::string& address) const;
    // Hands over the links and waits for every link's outcome (the launch link's included).
    static rt::BoundTask<> LinkStep(engine::Ref<DevelopmentSession> self);
    void OnLinkProcessed(std::string link, bool handled);
    size_t _linksProcessed = 0;
    // Types each promo code into the dashboard's form, submits it and reports and closes its alert.
    static rt::BoundTask<> PromoStep(engine::Ref<DevelopmentSession> self);
    // Opens the streak window through the dashboard's panel and presses its claim button (SessionStreak.cpp).
    static rt::BoundTask<> ClaimStreakStep(engine::Ref<DevelopmentSession> self);
    // The --claim-quest presses in the open streak window (SessionStreak.cpp).
    static rt::BoundTask<> ClaimQuestsStep(engine::Ref<DevelopmentSession> self,
                                           engine::Ref<VantorSDK::Streak::Scripts::UI::StreakWindow> window);
    static rt::BoundTask<> CrossPromotionStep(engine::Ref<DevelopmentSession> self);
    // Presses a provider's button of the sign-in view and waits for the sign-in or its end.
    static rt::BoundTask<> SignInWithProvider(engine::Ref<DevelopmentSession> self, engine::Ref<VantorSDK::Scripts::Account::AuthHandler> view);
    void Finish(std::string error, int exitCode = 1);
    // Presses Retry on a "Network Status" alert, or stops once the retries are spent.
    void AnswerNetworkAlert(const std::shared_ptr<VantorSDK::Scripts::Popups::Alert>& alert);
    // A server pop-up the message center shows is reported and closed with its close button, as a player
    // would. (SessionMessageCenterFlow.cpp)
    void AnswerPopUpMessage();
    void Say(const std::string& line) const;

    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void OnAdvertStepEnded(const std::string& outcome);
    int _advertsSeen = 0; // the number of the last advert a step reported
    // An advert step after the first `steps` ended with the advert left unfinished.
    bool AdvertLeft(size_t steps) const {
        for (size_t i = steps; i < _outcome.advertSteps.size(); ++i)
            if (_outcome.advertSteps[i].ends_with("dismissed")) return true;
        return false;
    }
    void OnPostAdWatch() { OnAdvertStepEnded("play goes on"); }
    void OnAdDismissed() { OnAdvertStepEnded("dismissed"); }
    void OnAdCallbacksTimedOut() { OnAdvertStepEnded("no advert callback in time"); }
    void OnDashboardConfigured();
    void OnAttributionConfirmed(platform::attribution::EventSuccess success);
    void OnAdMetricsReport(const std::string& reason, const std::vector<platform::backend::FirebaseAnalytics::Parameter>& event);
    // The dashboard's line of the last set-up, once what it shows is written.
    void SayDashboard();
    // How the dashboard's redirect to the streak window ended, once it has (SessionStreak.cpp).
    void SayStreakRedirect();
    rt::Task<void> _streakRedirect;
    bool _streakRedirectSaid = false;

    rt::Task<void> _run;
    bool _providerCancelled = false;
    Outcome _outcome;
    bool _finished = false;
    std::weak_ptr<VantorSDK::Scripts::Popups::Alert> _networkAlert; // the one last answered
    bool _popUpClosing = false; // the pop-up shown has been closed; cleared once it is gone
    int _dashboardSetups = 0;
    bool _dashboardLineDue = false;
};

} // namespace app
