#pragma once
// The development backend's storage: users, balances, terms, reported remote configuration, battles,
// public profiles, e-mailed codes, cash-outs, survey answers, referrals, follows, message-center messages,
// quest progress, refresh tokens (by their hash) and the request signatures already accepted, in one SQLite file that several
// processes may share. Every statement is prepared with bound parameters; no text from a request ever
// becomes SQL.
//
// Every read-modify-write runs inside Transaction(): one BEGIN IMMEDIATE transaction (the write lock is
// taken first, waiting up to the busy timeout for another process to finish), committed when the work
// returns and rolled back when it throws. Threads of one process take turns on the store's connection.
// Each statement is compiled once per connection and kept for the next use.
//
// The file carries a schema version, and each version ships its step from the one before: a store of
// any earlier version is brought forward when it opens (in one transaction, so it keeps its records or
// stays as it was), and only a newer or unknown version is refused. A new store is made only where no
// file exists (built aside and moved into place, so that no process ever sees half a store). A file
// that is empty, is not a database, lacks a table or a table's column types, lacks the unique e-mail
// index, holds a player's row without its account or an account without its balance is refused with a
// StorageException naming the file, and nothing is written to it. Every number read back is checked
// against its column's range: the points a client reads are 32-bit.
#include "runtime/Exceptions.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::backend {

// The store cannot be made, read or written (a folder without write access, a damaged file, a full
// disk). The message names the file or folder.
class StorageException : public rt::IOException {
public:
    using rt::IOException::IOException;
    std::string TypeFullName() const override { return "Tessary.Backend.StorageException"; }
};

class DevelopmentStore {
public:
    static constexpr int kSchemaVersion = 14;
    // How many expired signature records one accepted call removes at most.
    static constexpr int kSignaturesSweptPerCall = 16;
    // The largest balance, period sum or count the store keeps: the client reads them as 32-bit numbers.
    static constexpr std::int64_t kMaxCount = 2147483647;

    struct Balance {
        std::int64_t Points = 0;
        std::int64_t PeriodPoints = 0;
        std::int64_t PeriodStartMs = 0;
        std::int64_t LevelsCompleted = 0;
        std::int64_t StreakPoints = 0;
        // Levels of the current reward period that earned points: each uses one party power.
        std::int64_t PeriodLevelsRewarded = 0;
        // Streak tokens, the day (days since 1970, UTC) they were last spent up to (0: not yet), and when
        // the streak points may next be collected (milliseconds since 1970; 0: now).
        std::int64_t StreakTokens = 0;
        std::int64_t StreakDay = 0;
        std::int64_t StreakRedeemableAtMs = 0;
    };
    struct Terms {
        double AgreedAtMs = 0;
        std::string Version;
    };
    // One battle: opened for a player with its level, opponent and seed; ended once with both scores.
    struct Battle {
        std::string Id;
        std::string Uid;
        std::int64_t Level = 0;
        std::string OpponentName;
        std::int64_t Seed = 0;
        std::int64_t StartedAtMs = 0;
        bool Ended = false;
        std::int64_t PlayerScore = 0;
        std::int64_t OpponentScore = 0;
        bool DidWin = false;
        std::int64_t EndedAtMs = 0;
    };
    // A player's public profile; the avatar by its catalogue hash (its address is the catalogue's of the day).
    struct Profile {
        std::string UserName;
        std::string DisplayName;
        std::string AvatarHash;
        std::int64_t CreatedAtMs = 0;
        std::int64_t UserNameUpdatedAtMs = 0;
        std::int64_t DisplayNameUpdatedAtMs = 0;
    };
    // A code e-mailed to confirm an account action ("changeEmail", "deleteAccount"): only its salted hash
    // is kept, with the step of the action it confirms, the address it changes to and the wrong tries.
    struct EmailCode {
        std::string Purpose;
        std::int64_t Step = 0;
        std::string NewEmail;
        std::string Salt;
        std::string Hash;
        std::int64_t ExpiresMs = 0;
        std::int64_t WrongTries = 0;
    };
    // One cash-out: the points it spent, where it went and what it is worth there, as the texts the client
    // shows. It is pending until ProcessedAtMs, processed from then on.
    struct Cashout {
        std::string Id;
        std::string Email;
        std::string Platform;     // the platform's name as offered
        std::string CryptoName;
        std::string CryptoSymbol;
        std::string CryptoAmount; // in that currency, as text
        std::string AmountBtc;    // in bitcoin, as text
        std::int64_t Points = 0;
        std::int64_t CreatedAtMs = 0;
        std::int64_t ProcessedAtMs = 0;
        bool Notified = false;    // the player has seen it processed
        std::string WalletId;     // a Lightning cash-out's wallet, else ""
        std::string Lnurl;        // a Lightning cash-out's withdrawal link, else ""
    };
    // A cash-out request waiting for the code mailed to its address (one per account).
    struct HeldCashout {
        std::string Email;
        std::string Platform;
        std::string CurrencyKey;
        std::int64_t HeldAtMs = 0;
        std::string WalletId; // a Lightning request's wallet, else ""
    };
    struct Feedback {
        std::int64_t Rating = 0;
        std::string Comment;
        std::int64_t AtMs = 0;
    };
    // A network a player followed, with the reward it earned and whether the player has been told of it.
    struct Follow {
        std::string Network;
        std::int64_t Reward = 0;
        bool Notified = false;
    };
    // A message of the player's message center, by its id (1 and up, the client reads it as 32-bit): its
    // kind ("type", the pop-up's query names it), title and text; whether the server asks for it as a
    // pop-up, whether the player has read it and, for a pop-up, seen it.
    struct Message {
        std::int64_t Mid = 0;
        std::string Type;
        std::string Title;
        std::string Text;
        bool Popup = false;
        bool Read = false;
        bool PopupSeen = false;
        std::int64_t SentAtMs = 0;
    };
    struct UserRecord {
        std::string Uid;
        std::string Email;  // "" when the account has none
        std::string Record; // the user store's record, as JSON text
    };

    using Deadline = std::optional<std::chrono::steady_clock::time_point>;

    // An empty path keeps everything in memory. A transaction waits for another process's at most the
    // busy timeout, and never past the deadline (the run's own bound): then it fails saying so.
    explicit DevelopmentStore(const std::filesystem::path& file,
                              std::chrono::milliseconds busyTimeout = std::chrono::seconds(30), Deadline deadline = {});
    ~DevelopmentStore();
    DevelopmentStore(const DevelopmentStore&) = delete;
    DevelopmentStore& operator=(const DevelopmentStore&) = delete;

    const std::filesystem::path& File() const { return _file; }

    // Writes an empty store of an earlier schema version, as a build of that version made it, so that
    // tests can bring it forward.
    static void CreateAtVersionForTesting(const std::filesystem::path& file, int version);

    // Runs work in one transaction; a transaction begun inside it (same thread) joins it.
    template <class F> auto Transaction(F&& work) -> decltype(work()) {
        std::lock_guard lock(_mutex);
        if (_depth > 0) return work();
        Begin();
        struct Guard {
            DevelopmentStore& store;
            bool done = false;
            ~Guard() {
                if (!done) store.Rollback();
            }
        } guard{*this};
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            Commit();
            guard.done = true;
        } else {
            auto result = work();
            Commit();
            guard.done = true;
            return result;
        }
    }

    // Takes the store's turn on its connection for longer than one call (a transaction takes it too).
    void lock() { _mutex.lock(); }
    void unlock() { _mutex.unlock(); }

    // Accounts in the user store's own record form.
    std::vector<UserRecord> LoadUsers();
    std::optional<UserRecord> LoadUser(const std::string& uid);
    // Without regard to case.
    std::optional<UserRecord> LoadUserByEmail(const std::string& email);
    // The account (the first by uid) with that sign-in method of a provider.
    std::optional<UserRecord> LoadUserByProvider(const std::string& providerId, const std::string& providerUid);
    // Inserts or replaces; e-mail addresses are unique without regard to case. A new account gets its
    // empty balance with it.
    void SaveUser(const UserRecord& user);

    std::optional<Balance> LoadBalance(const std::string& uid);
    void SaveBalance(const std::string& uid, const Balance& balance);
    std::optional<Terms> LoadTerms(const std::string& uid);
    void SaveTerms(const std::string& uid, const Terms& terms);
    std::optional<Profile> LoadProfile(const std::string& uid);
    // The uid whose profile has this user name, without regard to ASCII case (through the names' index).
    std::optional<std::string> ProfileOwner(const std::string& userName);
    // Inserts or replaces the profile of an account (its creation time stays the first one). A profile goes
    // with its account.
    void SaveProfile(const std::string& uid, const Profile& profile);
    std::optional<EmailCode> LoadEmailCode(const std::string& uid, const std::string& purpose);
    // Inserts or replaces the account's code of that purpose.
    void SaveEmailCode(const std::string& uid, const EmailCode& code);
    void DeleteEmailCode(const std::string& uid, const std::string& purpose);
    // The account's latest cash-out, if any.
    std::optional<Cashout> LoadLastCashout(const std::string& uid);
    // The address of the account's latest cash-out through each platform, by platform name.
    std::vector<std::pair<std::string, std::string>> LoadLastCashoutEmails(const std::string& uid);
    // Whether the account has cashed out to this address before (without regard to case).
    bool HasCashedOutTo(const std::string& uid, const std::string& email);
    void InsertCashout(const std::string& uid, const Cashout& cashout);
    // Marks that cash-out of the account as seen; false when the account has none of that id.
    bool MarkCashoutNotified(const std::string& uid, const std::string& id);
    // Removes the account's cash-out of that id; false when it has none.
    bool DeleteCashout(const std::string& uid, const std::string& id);
    std::optional<HeldCashout> LoadHeldCashout(const std::string& uid);
    // Inserts or replaces the account's held request.
    void SaveHeldCashout(const std::string& uid, const HeldCashout& held);
    void DeleteHeldCashout(const std::string& uid);
    void InsertFeedback(const std::string& uid, const Feedback& feedback);
    // The account's survey answers, oldest first.
    std::vector<Feedback> LoadFeedback(const std::string& uid);
    // The account and everything of it: balance, terms, reports, battles, profile, codes, cash-outs,
    // survey answers and messages.
    void DeleteAccount(const std::string& uid);
    // Records that the player redeemed the gift; false when it had already.
    bool RecordGiftRedemption(const std::string& uid, const std::string& giftId, std::int64_t atMs);
    // Records that the player activated the unique multiplier, in effect until expiresMs; false when it had
    // already.
    bool RecordMultiplierActivation(const std::string& uid, const std::string& multiplierId, double value,
                                    std::int64_t atMs, std::int64_t expiresMs);
    struct ActiveMultiplier {
        double Value = 1;
        std::int64_t ExpiresMs = 0;
    };
    // The ids of the gifts the player redeemed and of the multipliers it activated.
    struct UsedOffers {
        std::set<std::string> Gifts;
        std::set<std::string> Multipliers;
    };
    UsedOffers LoadUsedOffers(const std::string& uid);
    // The multiplier the player activated last that is still in effect at nowMs, if any.
    std::optional<ActiveMultiplier> LoadActiveMultiplier(const std::string& uid, std::int64_t nowMs);
    // Records that the player redeemed a promo code (its canonical form); false when it had already.
    bool RecordPromoRedemption(const std::string& uid, const std::string& code, std::int64_t atMs);
    // The account's referral token, if it has one.
    std::optional<std::string> LoadReferralToken(const std::string& uid);
    // Gives the account its referral token; false when the account or the token has one already.
    bool SaveReferralToken(const std::string& uid, const std::string& token, std::int64_t atMs);
    // The account whose referral token this is (compared exactly).
    std::optional<std::string> ReferralTokenOwner(const std::string& token);
    // Records that a referral credited the account; false when one had already.
    bool RecordReferral(const std::string& uid, const std::string& referrer, std::int64_t atMs);
    // The networks the account followed, in the order it followed them.
    std::vector<Follow> LoadFollows(const std::string& uid);
    // Records a follow; false when the account had followed that network already.
    bool RecordFollow(const std::string& uid, const Follow& follow, std::int64_t atMs);
    // Marks the follow as told; false when there is no untold follow of that network.
    bool MarkFollowNotified(const std::string& uid, const std::string& network);
    // Gives the player the message unless one of that id is there already (which stays as it is); true
    // when given.
    bool OfferMessage(const std::string& uid, const Message& message);
    // The player's messages, by id.
    std::vector<Message> LoadMessages(const std::string& uid);
    // Marks all the player's messages read; how many were unread.
    std::int64_t MarkMessagesRead(const std::string& uid);
    // Marks the player's pop-up of that id seen; false when the player has no pop-up of that id.
    bool MarkPopupSeen(const std::string& uid, std::int64_t mid);
    // A player's progress on one quest of a day and whether its reward was claimed.
    struct QuestProgress {
        std::string QuestId;
        std::int64_t Progress = 0;
        bool Claimed = false;
        bool operator==(const QuestProgress&) const = default;
    };
    // The player's quest rows of that day (days since 1970, UTC), by quest id; rows of other days are none.
    std::vector<QuestProgress> LoadQuestProgress(const std::string& uid, std::int64_t day);
    // Inserts or replaces the player's row of that quest, for that day.
    void SaveQuestProgress(const std::string& uid, std::int64_t day, const QuestProgress& quest);
    void SaveRemoteConfigReport(const std::string& uid, const nlohmann::ordered_json& values);
    std::optional<nlohmann::ordered_json> LoadRemoteConfigReport(const std::string& uid);
    std::optional<Battle> LoadBattle(const std::string& id);
    // Inserts or replaces the battle of that id.
    void SaveBattle(const Battle& battle);

    // The refresh tokens, each by its hash (never the token): the account it signs in and when it was
    // issued (seconds since 1970). A token goes with its account.
    struct RefreshToken {
        std::string Uid;
        std::int64_t IssuedAt = 0;
    };
    std::optional<RefreshToken> LoadRefreshToken(const std::string& hash);
    void SaveRefreshToken(const std::string& hash, const RefreshToken& token);
    void DeleteRefreshToken(const std::string& hash);

    // Records that function accepted a request signed "sig", kept until expiresMs; false when it already
    // had (and that record has not expired by nowMs). Expired records are dropped, a few per call.
    bool UseSignature(const std::string& function, const std::string& sig, std::int64_t expiresMs,
                      std::int64_t nowMs);

private:
    void Open(int flags);
    void CreateNew();
    void OpenExisting();
    std::int64_t ReadVersion();
    void CheckShape();
    void Execute(const char* sql);
    void FinalizeStatements();
    void Begin();
    void Commit();
    void Rollback();
    [[noreturn]] void Damaged(const std::string& why) const;
    std::string Failure(const std::string& what) const;

    std::filesystem::path _file;
    std::string _name; // what messages call the store
    std::chrono::milliseconds _busyTimeout;
    Deadline _deadline;
    std::recursive_mutex _mutex;
    int _depth = 0;
    sqlite3* _db = nullptr;
    // The compiled statements of this connection by their text (each a literal of the store's source),
    // with whether one is in use now.
    struct Cached {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };
    std::unordered_map<const char*, Cached> _statements;

    friend class StoreStatement;
};

} // namespace platform::backend
