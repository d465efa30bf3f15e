#pragma once
// The in-process development backend: the identity service, the cloud functions and remote
// configuration that the program runs against, with users, balances and terms kept in SQLite under a
// data folder, so that a later run sees the points of an earlier one.
//
// Every call is checked the way the real backend checks it: the body is at most MaxRequestBytes; the caller
// is the account of the id token (never the uid the request claims); the request signature "sig" must
// match the request, that account and the signing key; its "currenttimeutc" must lie within
// RequestWindow of the backend's clock; and a function accepts one "sig" only once while it lies inside
// that window (the signatures accepted are kept in the store until then).
//
// Each identity operation and each call runs in one store transaction that reads the accounts it needs
// from the store, by key, as it asks for them (never from a copy of an earlier transaction), so several
// backends (processes) on one data folder share one truth: balances are never lost between them and an
// e-mail address names one account.
#include "platform/backend/AuthUserStore.h"
#include "platform/backend/DevelopmentMailbox.h"
#include "platform/backend/DevelopmentStore.h"
#include "platform/backend/IBackendTransport.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::backend {

class DevelopmentBackend : public IBackendTransport {
public:
    struct GameRules {
        // The sane ranges the settings are held to.
        static constexpr int kMaxPointsPerLevel = 1'000'000;
        static constexpr int kMaxPeriodMaximum = 1'000'000'000;
        static constexpr int kMaxPeriodHours = 24 * 366;
        static constexpr double kMaxMultiplier = 1000.0;

        int PointsPerLevel = 10;
        int PeriodMaximum = 500;                 // points one player may earn per reward period
        std::chrono::hours PeriodLength{24};
        double Multiplier = 1.0;
        // The most points one battle report may name; empty: the points of one level.
        std::optional<int> MaxEarnedPointsPerCall;
        double UsdPerPoint = 0.0001;
        double BtcPerPoint = 0.000000002;
        std::string MinimumAppVersion = "0.0.0"; // older app versions must upgrade
        int MaxPartyPower = 5;                   // rewarded levels per reward period
        int BattleLevels = 50; // a battle is played on a level from 1 to this
        int MinCashoutPoints = 1000;             // the least balance a cash-out is offered from
        // A payout currency: its key, name and symbol as the client shows them, the value of one point in
        // it and the decimals its amounts are written with.
        struct CashoutCurrency {
            std::string Key;
            std::string Name;
            std::string Symbol;
            double PerPoint = 0;
            int Decimals = 8;
        };
        // A payout platform by its name, with the keys of its currencies.
        struct CashoutPlatform {
            std::string Name;
            std::vector<std::string> Currencies;
        };
        std::vector<CashoutPlatform> CashoutPlatforms = {{"Coinbase", {"btc", "usdc"}}};
        std::vector<CashoutCurrency> CashoutCurrencies = {{"btc", "Bitcoin", "BTC", 0.000000002, 8},
                                                          {"usdc", "USD Coin", "USDC", 0.0001, 2}};
        // The Lightning wallets the server accepts ("lightningWalletWhitelist"), by id, and whether it
        // recommends them for download. A Lightning cash-out names one of them.
        struct LightningWallet {
            std::string Id;
            bool Recommended = false;
        };
        std::vector<LightningWallet> LightningWalletWhitelist;
        static constexpr const char* kLightningPlatform = "Lightning";
        static constexpr int kMaxCashoutCooldownHours = 24 * 366;
        static constexpr int kMaxCashoutProcessingSeconds = 24 * 3600;
        std::chrono::hours CashoutCooldown{24};           // from one cash-out to the next allowed one
        std::chrono::seconds CashoutProcessingTime{60};   // a cash-out is pending that long, then processed
        // The advert unit ids the game is given ("NA" switches a format off), in "getGameAdUnitIdList"
        // and in every reward configuration's "adUnitIdList".
        std::string RewardedAdUnitId = "dev-rewarded";
        std::string InterstitialAdUnitId = "dev-interstitial";
        std::string BannerAdUnitId = "NA";
        bool RatingAvailable = true;             // a signed-in player may be asked for a store review
        // The streak ladder: a tier by its place in the list (0 first), each from its required tokens on.
        // A won level adds a token; each day takes the tier's consumption rate away.
        struct StreakTier {
            int RequiredTokens = 0;
            double RewardPercentage = 0;  // the tier's bonus on streak points, 0.25 for 25 %
            int TokenConsumptionRate = 1; // tokens taken away per day
        };
        std::vector<StreakTier> StreakTiers{{0, 0.0, 1}, {5, 0.1, 1}, {15, 0.25, 2}};
        int StreakPointsPerLevel = 10;           // streak points of a paid level, before the tier's bonus
        int RedeemIntervalDays = 15;             // days from one collection of streak points to the next
        // A daily quest every signed-in player is given, by its id (unique): its kind ("PLAY_ANY_GAME",
        // "LAUNCH_GAME" with the target app and its store page, "LAUNCH_URL" with its page), the won levels
        // a play quest needs, and the reward claimed once it is complete ("PLAYER_POINTS", "STREAK_POINTS",
        // "STREAK_TOKENS", or "KEEP_STREAK": that many days without the streak's consumption). Launch and
        // link quests start complete: nothing reports those visits. Every quest starts over each UTC day.
        struct Quest {
            std::string Id;
            std::string Type = "PLAY_ANY_GAME";
            std::string Description;
            int RequiredProgress = 1;
            std::string RewardType = "PLAYER_POINTS";
            int RewardAmount = 0;
            std::string BundleId;
            std::string LandingUrl;
            std::string Url;
        };
        static constexpr int kMaxQuestRequirement = 1'000'000;
        static constexpr int kMaxQuestReward = 1'000'000;
        std::vector<Quest> Quests;

        // PointsPerLevel times Multiplier, rounded.
        int PointsOfOneLevel() const;
    };

    // One picture of the avatar catalogue: its category, its hash (the file name without extension) and
    // the address it is downloaded from.
    struct Avatar {
        std::string Category;
        std::string Hash;
        std::string Url;
    };

    // The codes "vantorsdk-resolveBuid" redeems: promo codes (each credited once per player, until its
    // end), Discord verification codes (every code with the Discord prefix is one, verified when listed).
    // Codes compare without regard to ASCII case.
    struct PromoCode {
        std::string Code;
        int Points = 0;
        std::optional<std::int64_t> EndsAtMs; // milliseconds since 1970 UTC; none: no end
        std::string Action;                   // a link the app opens after the redemption; empty: none
    };
    // A network the player is offered to follow, and the points following it earns once.
    struct FollowReward {
        std::string Network;
        int Points = 0;
    };
    static constexpr int kMaxPromotionPoints = 1'000'000;
    struct PromotionRules {
        std::vector<PromoCode> PromoCodes;
        std::string DiscordCodePrefix = "DISCORD-";
        std::vector<std::string> DiscordCodes;
        // A redeemed referral token credits both players once: the one whose token it is and the one
        // redeeming it (who can be referred only once, and never by their own token).
        int ReferrerPoints = 100;
        int ReferredPoints = 50;
        // A player's referral link: this text followed by the player's token.
        std::string ReferralLinkPrefix = "app://referral?vantor_action=redeemReferralCode&vantor_code=";
        // The networks offered in order: the reward configuration names the first one not yet followed.
        std::vector<FollowReward> FollowNetworks;
    };

    // What the message center offers each player once: points gifts ("redeemVantorPointsGift") and unique
    // multipliers ("applyUniqueMultiplier"), each by its id, redeemable until its end. An activated
    // multiplier replaces the game's own until that end.
    struct Gift {
        std::string Id;
        int Points = 0;
        std::optional<std::int64_t> EndsAtMs;  // none: no end
        std::optional<double> DurationSeconds; // the celebration's length the reply names; none: the app's own
    };
    struct UniqueMultiplier {
        std::string Id;
        double Value = 1;
        std::int64_t EndsAtMs = 0;
    };
    struct RewardOffers {
        std::vector<Gift> Gifts;
        std::vector<UniqueMultiplier> Multipliers;
    };

    struct Options {
        std::filesystem::path DataFolder;         // empty: nothing is kept after the run
        std::string SigningKey;                   // the request signature key, shared with the app
        std::string TokenKey;                     // the id-token key; empty: a fresh random key per run
        AuthUserStore::Options Auth;              // Auth.Now is the backend's clock (the client's wall clock)
        GameRules Rules;
        std::chrono::seconds RequestWindow{300};  // how far "currenttimeutc" may lie from the clock
        size_t MaxRequestBytes = 1 << 20;
        std::chrono::milliseconds BusyTimeout{30000}; // how long a call waits for another process's transaction
        DevelopmentStore::Deadline Deadline;          // and never past this (the run's own bound)
        nlohmann::ordered_json RemoteConfigValues = nlohmann::ordered_json::object();
        // The catalogue "vantorsdk-listAvatars" answers with, categories in order of first appearance;
        // empty: a placeholder catalogue whose addresses lead nowhere.
        std::vector<Avatar> Avatars;
        PromotionRules Promotions;
        RewardOffers Offers;
        // What "xPromote_V2" answers: the maker's other games ({"banners": {"top", "small"}, "videos"},
        // each entry {"url", "bundleid", "landingurl"}); null: no games.
        nlohmann::ordered_json CrossPromotion;
        // The messages every player's message center is given, by id (1 to 2147483647, one each), when the
        // player's reward configuration is next made; a message once given keeps its read and seen marks.
        std::vector<DevelopmentStore::Message> Messages;
        // The promoted game of the dashboard's polaroid ("getPolaroid_V3"): the reply map; none when null.
        nlohmann::ordered_json Polaroid;
        // How long an e-mailed code holds, and how many wrong ones end its action.
        std::chrono::minutes CodeLifetime{10};
        int MaxCodeTries = 5;
    };
    static constexpr std::int64_t kMaxRequestWindowSeconds = 24 * 3600;
    static constexpr size_t kMinRequestBytes = 1024;
    static constexpr size_t kMaxRequestBytes = 64u << 20;

    static constexpr const char* kDatabaseFileName = "devbackend.sqlite3";

    explicit DevelopmentBackend(Options options);

    // The accounts as the last operation read them from the store; others are read from the store when
    // asked for (changes made here directly are not written to the store; the next operation reads the
    // store again).
    AuthUserStore& Users() { return _users; }
    DevelopmentStore& Store() { return *_store; }
    // The mail sent: <DataFolder>/mailbox, in memory without a data folder.
    DevelopmentMailbox& Mailbox() { return _mailbox; }
    const Options& options() const { return _options; }

    // --- identity service ---
    rt::Task<Account> SignUp(std::string email, std::string password) override;
    rt::Task<Account> SignInWithCredential(Credential credential) override;
    rt::Task<Account> SignInWithCustomToken(std::string token) override;
    rt::Task<std::vector<std::string>> FetchProviders(std::string email) override;
    rt::Task<void> SendPasswordResetEmail(std::string email) override;
    rt::Task<Account> RefreshIdToken(std::string refreshToken) override;
    rt::Task<Account> Lookup(std::string idToken) override;
    rt::Task<Account> Link(std::string idToken, Credential credential) override;
    rt::Task<Account> Unlink(std::string idToken, std::string providerId) override;
    rt::Task<Account> Reauthenticate(std::string uid, Credential credential) override;
    rt::Task<Account> UpdateEmail(std::string idToken, std::string email) override;

    // --- callable functions ---
    rt::Task<CallableReply> Call(CallableRequest request) override;
    // The reply body for a request, computed at once.
    std::string Handle(const CallableRequest& request);

    // --- remote configuration ---
    rt::Task<RemoteConfigReply> FetchRemoteConfig() override;

    // The reward configuration the backend would send now (signed out without a uid).
    nlohmann::ordered_json RewardConfig(const std::optional<std::string>& uid);
    nlohmann::ordered_json AdUnitIdList() const;

    // The message center's pages, asked for by the media host from its own thread. The player is the
    // account of the bearer id token, checked as a call's is (a uid is never taken from the page's
    // address); Authorized is false, and nothing is read or marked, when the token is not valid.
    // A gift or unique multiplier of the settings as the main page offers it to one player: whether the
    // player used it already, and whether it has ended.
    struct OfferView {
        enum class Kind { Gift, Multiplier };
        Kind Type = Kind::Gift;
        std::string Id;
        double Amount = 0; // the gift's points, or the multiplier's value
        bool Used = false;
        bool Ended = false;
    };
    struct MessageView {
        bool Authorized = false;
        std::vector<DevelopmentStore::Message> Messages;
        std::vector<OfferView> Offers; // the main page's, in the settings' order (gifts first)
    };
    // The main page: the player's messages, by id, all marked read, and the reward offers.
    MessageView OpenMessageCenter(const std::string& idToken);
    // One message of the player (none when the player has no message of that id); popupSeen marks a
    // pop-up of that id seen, so it is asked for no more.
    MessageView OpenMessage(const std::string& idToken, std::int64_t mid, bool popupSeen);

    // A cloud function: the request's data (signature checked) and the caller's uid, when signed in.
    using Function = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& data,
                                                          const std::optional<std::string>& uid)>;
    // Adds or replaces a function (later subsystems add theirs).
    void SetFunction(const std::string& name, Function function);

    // The score the opponent of a battle with this seed reaches. (DevelopmentBattles.cpp)
    static int BattleOpponentScore(std::int64_t seed);

private:
    template <class F>
    auto Identity(F&& operation) -> rt::Task<decltype(operation())>;
    // The identity service reads the accounts from the store through this, by key; each one read is kept
    // as it was, to write back only what an operation changed.
    class StoreAccounts : public AuthUserStore::AccountSource {
    public:
        explicit StoreAccounts(DevelopmentBackend& backend) : _backend(backend) {}
        std::optional<AuthUserStore::StoredUser> ByUid(const std::string& uid) override;
        std::optional<AuthUserStore::StoredUser> ByEmail(const std::string& email) override;
        std::optional<AuthUserStore::StoredUser> ByProvider(const std::string& providerId,
                                                            const std::string& providerUid) override;
        void lock() override { _backend._store->lock(); }
        void unlock() override { _backend._store->unlock(); }
        // The refresh tokens live in the store, so that a sign-in outlasts the process.
        bool KeepsRefreshTokens() override { return true; }
        std::optional<AuthUserStore::RefreshGrant> FindRefreshToken(const std::string& hash) override;
        void SaveRefreshToken(const std::string& hash, const AuthUserStore::RefreshGrant& grant) override;
        void DeleteRefreshToken(const std::string& hash) override;
        // Inside a store transaction: forgets what was read before it.
        void Begin();
        // Writes back the accounts the operation changed or made.
        void SaveChanged();

    private:
        std::optional<AuthUserStore::StoredUser> Read(std::optional<DevelopmentStore::UserRecord> record);
        DevelopmentBackend& _backend;
        std::map<std::string, AuthUserStore::StoredUser> _read;
        // The accounts read lately, by uid, with the record text each was read from: a record that reads
        // the same as before is not parsed again. At most kParsedKept; the store stays the truth.
        static constexpr std::size_t kParsedKept = 64;
        std::map<std::string, std::pair<std::string, AuthUserStore::StoredUser>> _parsed;
    };
    nlohmann::ordered_json Dispatch(const CallableRequest& request, const nlohmann::ordered_json& data);
    std::int64_t RequestTimeMs(const nlohmann::ordered_json& data) const;
    std::int64_t NowMs() const;
    // The caller of a function that needs one; refused as unauthenticated without.
    static std::string RequireSignedIn(const std::optional<std::string>& uid);
    DevelopmentStore::Balance BalanceOf(const std::string& uid);
    std::int64_t PartyPowerLeft(const DevelopmentStore::Balance& balance) const;
    // The period's points maximum reached, or its party power used up.
    bool EarnedPeriodMax(const DevelopmentStore::Balance& balance) const;

    nlohmann::ordered_json LevelComplete(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // The streak (DevelopmentStreaks.cpp). The tier the tokens reach (its place in the ladder).
    std::size_t StreakTierOf(std::int64_t tokens) const;
    // Takes each day's consumption of the tier of that day, from the day last spent up to today.
    void SpendStreakTokens(DevelopmentStore::Balance& balance) const;
    // The reward configuration's "streakConfig": the ladder (tiers numbered 0 to n - 1), the points,
    // tokens, next collection time and collection interval.
    nlohmann::ordered_json StreakConfigOf(const DevelopmentStore::Balance& balance) const;
    // The streak points of a paid level: StreakPointsPerLevel with the current tier's bonus, rounded.
    std::int64_t StreakPointsOfLevel(const DevelopmentStore::Balance& balance) const;
    // "vantorsdk-redeemStreakPoints" (signed in): {"status": "TOO_SOON"} before the next collection time,
    // "BELOW_MINIMUM_POINTS" without points, else "REDEEMED" with "redeemedStreakPoints" and
    // "updatedVantorPoints": the points credited once, the next collection RedeemIntervalDays later.
    nlohmann::ordered_json RedeemStreakPoints(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // The quests (DevelopmentQuests.cpp). The reward configuration's "questConfig": the player's quests of
    // the day with their progress and claims, and the time until they start over; none when signed out.
    nlohmann::ordered_json QuestConfigOf(const std::optional<std::string>& uid);
    // A won level: one more for each of the day's open play quests, up to its requirement.
    void AdvancePlayQuests(const std::string& uid);
    // "vantorsdk-questComplete" (signed in) {"questId"}: "CLAIM" with "rewardAmount", "totalTokens",
    // "rewardType" and "maxed" (the tokens reach the top tier), the reward credited once; else
    // "INVALID_QUEST_ID" (no quest of the day has that id), "ALREADY_CLAIMED" or "NOT_ENOUGH_PLAYS".
    nlohmann::ordered_json QuestComplete(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // The award of a finished level: points added to the caller's balance up to the period maximum while
    // the period's party power lasts (one per rewarded level); the reward configuration with the level
    // keys. Inside the call's transaction.
    nlohmann::ordered_json AwardLevel(const std::string& caller, int points);
    // "startBattle" and "endBattle" (DevelopmentBattles.cpp).
    nlohmann::ordered_json StartBattle(const nlohmann::ordered_json& data,
                                       const std::optional<std::string>& uid);
    nlohmann::ordered_json EndBattle(const nlohmann::ordered_json& data,
                                     const std::optional<std::string>& uid);
    nlohmann::ordered_json TermsAgreement(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    nlohmann::ordered_json RecordRemoteConfig(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // The catalogue: the served pictures, else a fixed one whose addresses lead nowhere.
    std::vector<Avatar> AvatarCatalogue() const;
    nlohmann::ordered_json ListAvatars(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // "vantorsdk-registerProfile" (signed in only): {"profile"} with every key of a profile, or
    // {"error_code"} "INVALID_USERNAME", "INVALID_DISPLAY_NAME" or "USERNAME_TAKEN" (another account's
    // name, whatever its case). An avatar_hash outside the catalogue is refused as an invalid argument.
    nlohmann::ordered_json RegisterProfile(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // Messages (DevelopmentMessages.cpp). Gives the player the configured messages it lacks.
    void DeliverMessages(const std::string& uid);
    // The reward configuration's "notificationCenter": the count of unread messages ("newMessages") and
    // the pop-ups not yet seen ("popupMessages", {mid: {"mid", "type"}}); and whether any is unread.
    std::pair<nlohmann::ordered_json, bool> NotificationCenterOf(const std::string& uid);
    // Runs work for the player of a bearer id token inside one store transaction.
    MessageView ForTokenHolder(const std::string& idToken,
                               const std::function<std::vector<DevelopmentStore::Message>(const std::string&)>& work);
    // The caller's profile as the wire carries it, or null without one.
    nlohmann::ordered_json ProfileOf(const std::string& uid);
    nlohmann::ordered_json RequiresUpgrade(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // Cash-outs (DevelopmentCashouts.cpp). The caller's cash-out state: the platforms and currencies
    // offered, "TOO_SOON" from a cash-out until the cool-down has passed, else offered from MinCashoutPoints
    // upwards; "lastCashout" is a map (empty before the first cash-out).
    nlohmann::ordered_json CashoutConfig(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // "redeemVantorPoints": the whole balance to an address through an offered platform and currency. A
    // first cash-out to an address is held until the code mailed to it is typed.
    nlohmann::ordered_json RedeemVantorPoints(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // "handleVerificationCode_V2": the held cash-out's code.
    nlohmann::ordered_json HandleVerificationCode(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // "userNotifiedOfCashout": the caller has seen its own processed cash-out of that id.
    nlohmann::ordered_json UserNotifiedOfCashout(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // "recordFeedback": a survey answer, a rating of 1 to 5 and a comment.
    nlohmann::ordered_json RecordFeedback(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // Why the caller may not cash out now ("tooSoon", "belowMinimumPoints"), or none.
    std::optional<std::string> CashoutRefusal(const std::string& uid);
    // Spends the caller's whole balance on a pending cash-out, inside the call's transaction. A Lightning
    // one (to walletId) gets a fresh withdrawal link, which is returned (else "").
    std::string CreateCashout(const std::string& uid, const std::string& email, const GameRules::CashoutPlatform& platform,
                              const GameRules::CashoutCurrency& currency, const std::string& walletId);
    // "vantorsdk-cancelLightningCashOut": refunds the caller's pending Lightning cash-out.
    nlohmann::ordered_json CancelLightningCashOut(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // A fresh random id of 16 bytes in hexadecimal.
    static std::string RandomId(const char* what);
    // The account actions an e-mailed code confirms (DevelopmentAccountActions.cpp).
    enum class CodeCheck { Right, Wrong, Exhausted };
    // Mails a fresh code for the account's action (replacing one pending) and keeps its salted hash.
    std::string IssueCode(const std::string& uid, const std::string& purpose, std::int64_t step, const std::string& newEmail,
                          const std::string& to, const std::string& subject);
    // The request's "code" against the pending one; Right gives the pending record.
    CodeCheck CheckCode(const std::string& uid, const std::string& purpose, const nlohmann::ordered_json& data,
                        DevelopmentStore::EmailCode& pending);
    AuthUserStore::UserView CallerAccount(const std::string& uid);
    void DeleteAccountNow(const std::string& uid);
    nlohmann::ordered_json ChangeVantorEmail(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    nlohmann::ordered_json DeleteAccount(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    nlohmann::ordered_json HandleDeleteVerification(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // "vantorsdk-resolveBuid" (signed in only): {"code", "action"?} for the request's "buid"
    // (DevelopmentPromotions.cpp).
    nlohmann::ordered_json ResolveBuid(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // Referrals and follows (DevelopmentReferrals.cpp). "vantorsdk-createReferral" (signed in): the
    // caller's one token ("token", made on the first call) and its link ("url").
    nlohmann::ordered_json CreateReferral(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // The reply of "vantorsdk-resolveBuid" for a code that is a referral token, or none when it is not one.
    std::optional<nlohmann::ordered_json> ResolveReferralToken(const std::string& caller, const std::string& token);
    // Adds points to a balance up to the store's largest count, with a line naming what was not added.
    void Credit(const std::string& uid, std::int64_t points, const char* what);
    // The reward configuration's follow keys for the caller: the first configured network not followed,
    // and the first followed network the caller has not been told of.
    void AddFollowKeys(nlohmann::ordered_json& config, const std::string& uid);
    // "userFollowed" (signed in): records the follow of a configured network and credits its configured
    // reward once (the request's amount is not trusted).
    nlohmann::ordered_json UserFollowed(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // "userNotifiedOfFollowReward" (signed in): the caller has seen the reward of that network.
    nlohmann::ordered_json UserNotifiedOfFollowReward(const nlohmann::ordered_json& data,
                                                      const std::optional<std::string>& uid);
    // "xPromote_V2": the configured cross-promotion list, signed in or not (DevelopmentPromotions.cpp).
    nlohmann::ordered_json CrossPromotionList(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    nlohmann::ordered_json PolaroidAdvert(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // "redeemVantorPointsGift" {"giftId"}: the gift's points once per player ("Redeemed", in the call's
    // transaction), then "AlreadyRedeemed"; past its end "Expired"; an unknown id is NOT_FOUND
    // (DevelopmentRewardOffers.cpp).
    nlohmann::ordered_json RedeemGift(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // "applyUniqueMultiplier" {"multiplierId"}: "Activated" with its value once per player, then
    // "AlreadyActivated"; past its end "Expired"; an unknown id "Unknown".
    nlohmann::ordered_json ApplyUniqueMultiplier(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);
    // The multiplier the caller's levels pay with now, and when it ends (0: the game's own, no end).
    std::pair<double, std::int64_t> MultiplierOf(const std::optional<std::string>& uid);
    // The settings' gifts and multipliers as the player's main page offers them.
    std::vector<OfferView> OffersFor(const std::string& uid);
    // "customAuthToken": {"token"} signing in the caller, valid an hour; only for the caller's own "uid".
    nlohmann::ordered_json CustomAuthToken(const nlohmann::ordered_json& data, const std::optional<std::string>& uid);

    Options _options;
    std::unique_ptr<DevelopmentStore> _store;
    DevelopmentMailbox _mailbox;
    AuthUserStore _users;
    StoreAccounts _accounts{*this};
    std::mutex _functionsMutex;
    std::map<std::string, Function> _functions;
};

} // namespace platform::backend
