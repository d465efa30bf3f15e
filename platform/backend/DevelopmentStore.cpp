#include "platform/backend/DevelopmentStore.h"

#include "runtime/Json.h"
#include "runtime/Text.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>

namespace platform::backend {

// One statement of the store's, compiled on its first use on the connection and kept there: handed
// back reset, with its bindings cleared, when it goes out of scope. A statement already in use (a
// lookup inside another of the same text) gets a compilation of its own. Failures name the store's file.
class StoreStatement {
public:
    StoreStatement(DevelopmentStore& store, const char* sql) : _store(store) {
        auto& cached = store._statements[sql];
        if (!cached.inUse) {
            if (!cached.statement) cached.statement = Prepare(sql);
            cached.inUse = true;
            _cached = &cached;
            _stmt = cached.statement;
        } else {
            _stmt = Prepare(sql);
        }
    }
    ~StoreStatement() {
        if (!_cached) {
            sqlite3_finalize(_stmt);
            return;
        }
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
        _cached->inUse = false;
    }
    StoreStatement(const StoreStatement&) = delete;
    StoreStatement& operator=(const StoreStatement&) = delete;

    StoreStatement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    StoreStatement& BindNull(int index) {
        sqlite3_bind_null(_stmt, index);
        return *this;
    }
    StoreStatement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(_stmt, index, value);
        return *this;
    }
    StoreStatement& Bind(int index, double value) {
        sqlite3_bind_double(_stmt, index, value);
        return *this;
    }
    // The step's own result code, for a caller that tells failures apart.
    int StepResult() { return sqlite3_step(_stmt); }
    // True while there is a row.
    bool Step() {
        int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StorageException(_store.Failure(sqlite3_errmsg(_store._db)));
    }
    std::string Text(int column) const {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(_stmt, column)))
                    : std::string();
    }
    // A whole number of its column's range; anything else is damage.
    std::int64_t Int(int column, std::int64_t least = INT64_MIN, std::int64_t most = INT64_MAX) const {
        const char* name = sqlite3_column_name(_stmt, column);
        if (sqlite3_column_type(_stmt, column) != SQLITE_INTEGER)
            _store.Damaged(std::string("holds a value that is not a whole number in its column '") + name + "'");
        std::int64_t value = sqlite3_column_int64(_stmt, column);
        if (value < least || value > most)
            _store.Damaged("holds the value " + std::to_string(value) + " out of range in its column '" + name + "'");
        return value;
    }
    bool Flag(int column) const { return Int(column, 0, 1) != 0; }
    double Double(int column) const { return sqlite3_column_double(_stmt, column); }

private:
    sqlite3_stmt* Prepare(const char* sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(_store._db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            throw StorageException(_store.Failure(sqlite3_errmsg(_store._db)));
        return stmt;
    }

    DevelopmentStore& _store;
    DevelopmentStore::Cached* _cached = nullptr;
    sqlite3_stmt* _stmt = nullptr;
};

namespace {

// 9999-12-31T23:59:59.999Z: the latest time a stored time may name.
constexpr std::int64_t kLatestTimeMs = 253402300799999;

constexpr const char* kTables[] = {"users",   "balances", "terms",      "remote_config_reports", "used_signatures",
                                   "battles", "profiles", "email_codes", "promo_redemptions", "cashouts",
                                   "held_cashouts", "feedback", "referral_links", "referred_players", "follows",
                                   "messages", "gift_redemptions", "multiplier_activations", "refresh_tokens",
                                   "quest_progress"};


// Each schema version's step from the one before, in order: step N makes version N + 1. A new store runs
// every step from an empty file, so a new store and a migrated one are the same by construction. A step
// is never changed once shipped; the next version adds its own.
constexpr const char* kMigrations[] = {
    // Version 1.
    R"sql(
CREATE TABLE users (uid TEXT PRIMARY KEY, email TEXT COLLATE NOCASE, record TEXT NOT NULL);
CREATE UNIQUE INDEX users_by_email ON users (email COLLATE NOCASE) WHERE email IS NOT NULL;
CREATE TABLE balances (uid TEXT PRIMARY KEY, points INTEGER NOT NULL, period_points INTEGER NOT NULL,
                       period_start_ms INTEGER NOT NULL, levels INTEGER NOT NULL, streak_points INTEGER NOT NULL,
                       period_levels_rewarded INTEGER NOT NULL);
CREATE TABLE terms (uid TEXT PRIMARY KEY, agreed_at REAL NOT NULL, version TEXT NOT NULL);
CREATE TABLE remote_config_reports (uid TEXT PRIMARY KEY, config TEXT NOT NULL);
CREATE TABLE used_signatures (function TEXT NOT NULL, sig TEXT NOT NULL, expires_ms INTEGER NOT NULL,
                              PRIMARY KEY (function, sig));
CREATE TABLE battles (id TEXT PRIMARY KEY, uid TEXT NOT NULL, level INTEGER NOT NULL, opponent_name TEXT NOT NULL,
                      seed INTEGER NOT NULL, started_at_ms INTEGER NOT NULL, ended INTEGER NOT NULL,
                      player_score INTEGER NOT NULL, opponent_score INTEGER NOT NULL, did_win INTEGER NOT NULL,
                      ended_at_ms INTEGER NOT NULL);
)sql",
    // Version 2: typed tables, every row of a player tied to the player's account, and every account with
    // its balance row (version 1 made a balance with the first level). A value that does not fit its
    // column's type fails the step, and the store is left at version 1.
    R"sql(
DROP INDEX users_by_email;
ALTER TABLE users RENAME TO users_1;
ALTER TABLE balances RENAME TO balances_1;
ALTER TABLE terms RENAME TO terms_1;
ALTER TABLE remote_config_reports RENAME TO remote_config_reports_1;
ALTER TABLE used_signatures RENAME TO used_signatures_1;
ALTER TABLE battles RENAME TO battles_1;
CREATE TABLE users (uid TEXT PRIMARY KEY, email TEXT COLLATE NOCASE, record TEXT NOT NULL) STRICT;
CREATE UNIQUE INDEX users_by_email ON users (email COLLATE NOCASE) WHERE email IS NOT NULL;
CREATE TABLE balances (uid TEXT PRIMARY KEY REFERENCES users (uid), points INTEGER NOT NULL,
                       period_points INTEGER NOT NULL, period_start_ms INTEGER NOT NULL, levels INTEGER NOT NULL,
                       streak_points INTEGER NOT NULL, period_levels_rewarded INTEGER NOT NULL) STRICT;
CREATE TABLE terms (uid TEXT PRIMARY KEY REFERENCES users (uid), agreed_at REAL NOT NULL,
                    version TEXT NOT NULL) STRICT;
CREATE TABLE remote_config_reports (uid TEXT PRIMARY KEY REFERENCES users (uid), config TEXT NOT NULL) STRICT;
CREATE TABLE used_signatures (function TEXT NOT NULL, sig TEXT NOT NULL, expires_ms INTEGER NOT NULL,
                              PRIMARY KEY (function, sig)) STRICT;
CREATE TABLE battles (id TEXT PRIMARY KEY, uid TEXT NOT NULL REFERENCES users (uid), level INTEGER NOT NULL,
                      opponent_name TEXT NOT NULL, seed INTEGER NOT NULL, started_at_ms INTEGER NOT NULL,
                      ended INTEGER NOT NULL, player_score INTEGER NOT NULL, opponent_score INTEGER NOT NULL,
                      did_win INTEGER NOT NULL, ended_at_ms INTEGER NOT NULL) STRICT;
INSERT INTO users SELECT uid, email, record FROM users_1;
INSERT INTO balances SELECT uid, points, period_points, period_start_ms, levels, streak_points,
                            period_levels_rewarded FROM balances_1;
INSERT INTO balances SELECT uid, 0, 0, 0, 0, 0, 0 FROM users WHERE uid NOT IN (SELECT uid FROM balances);
INSERT INTO terms SELECT uid, agreed_at, version FROM terms_1;
INSERT INTO remote_config_reports SELECT uid, config FROM remote_config_reports_1;
INSERT INTO used_signatures SELECT function, sig, expires_ms FROM used_signatures_1;
INSERT INTO battles SELECT id, uid, level, opponent_name, seed, started_at_ms, ended, player_score,
                           opponent_score, did_win, ended_at_ms FROM battles_1;
DROP TABLE users_1;
DROP TABLE balances_1;
DROP TABLE terms_1;
DROP TABLE remote_config_reports_1;
DROP TABLE used_signatures_1;
DROP TABLE battles_1;
)sql",
    // Version 3: the accepted signatures by their expiry, so that a call's sweep of the expired ones reads
    // those only.
    R"sql(
CREATE INDEX used_signatures_by_expiry ON used_signatures (expires_ms);
)sql",
    // Version 4: the players' public profiles, user names unique without regard to (ASCII) case through
    // their index, each going with its account.
    R"sql(
CREATE TABLE profiles (uid TEXT PRIMARY KEY REFERENCES users (uid) ON DELETE CASCADE,
                       user_name TEXT NOT NULL COLLATE NOCASE, display_name TEXT NOT NULL,
                       avatar_hash TEXT NOT NULL, created_at_ms INTEGER NOT NULL,
                       user_name_updated_at_ms INTEGER NOT NULL, display_name_updated_at_ms INTEGER NOT NULL) STRICT;
CREATE UNIQUE INDEX profiles_by_user_name ON profiles (user_name COLLATE NOCASE);
)sql",
    // Version 5: the e-mailed codes that confirm an account action, salted and hashed, one per account and
    // purpose, each going with its account.
    R"sql(
CREATE TABLE email_codes (uid TEXT NOT NULL REFERENCES users (uid) ON DELETE CASCADE, purpose TEXT NOT NULL,
                          step INTEGER NOT NULL, new_email TEXT NOT NULL, salt TEXT NOT NULL, hash TEXT NOT NULL,
                          expires_ms INTEGER NOT NULL, wrong_tries INTEGER NOT NULL, PRIMARY KEY (uid, purpose)) STRICT;
)sql",
    // Version 6: the promo codes each player has redeemed, at most once each, going with the account.
    R"sql(
CREATE TABLE promo_redemptions (uid TEXT NOT NULL REFERENCES users (uid) ON DELETE CASCADE, code TEXT NOT NULL,
                                redeemed_at_ms INTEGER NOT NULL, PRIMARY KEY (uid, code)) STRICT;
)sql",
    // Version 7: the cash-outs (by account and time), the one request per account waiting for its mailed
    // code, and the survey answers, each going with its account.
    R"sql(
CREATE TABLE cashouts (id TEXT PRIMARY KEY, uid TEXT NOT NULL REFERENCES users (uid) ON DELETE CASCADE,
                       email TEXT NOT NULL, platform TEXT NOT NULL, crypto_name TEXT NOT NULL,
                       crypto_symbol TEXT NOT NULL, crypto_amount TEXT NOT NULL, amount_btc TEXT NOT NULL,
                       points INTEGER NOT NULL, created_at_ms INTEGER NOT NULL, processed_at_ms INTEGER NOT NULL,
                       notified INTEGER NOT NULL) STRICT;
CREATE INDEX cashouts_by_uid ON cashouts (uid, created_at_ms);
CREATE TABLE held_cashouts (uid TEXT PRIMARY KEY REFERENCES users (uid) ON DELETE CASCADE, email TEXT NOT NULL,
                            platform TEXT NOT NULL, currency_key TEXT NOT NULL, held_at_ms INTEGER NOT NULL) STRICT;
CREATE TABLE feedback (id INTEGER PRIMARY KEY, uid TEXT NOT NULL REFERENCES users (uid) ON DELETE CASCADE,
                       rating INTEGER NOT NULL, comment TEXT NOT NULL, at_ms INTEGER NOT NULL) STRICT;
CREATE INDEX feedback_by_uid ON feedback (uid);
)sql",
    // Version 8: the streak's tokens with the day they were last spent to, and the next collection time of
    // the streak points. The tokens start from the levels won, as the reward configuration counted them.
    R"sql(
ALTER TABLE balances ADD COLUMN streak_tokens INTEGER NOT NULL DEFAULT 0;
ALTER TABLE balances ADD COLUMN streak_day INTEGER NOT NULL DEFAULT 0;
ALTER TABLE balances ADD COLUMN streak_redeemable_at_ms INTEGER NOT NULL DEFAULT 0;
UPDATE balances SET streak_tokens = levels;
)sql",
    // Version 9: each player's referral token (unique), the players a referral credited (once each, with
    // the player whose token it was), and the networks each player followed with the reward and whether
    // the player has been told of it, each going with its account.
    R"sql(
CREATE TABLE referral_links (uid TEXT PRIMARY KEY REFERENCES users (uid) ON DELETE CASCADE, token TEXT NOT NULL,
                             created_at_ms INTEGER NOT NULL) STRICT;
CREATE UNIQUE INDEX referral_links_by_token ON referral_links (token);
CREATE TABLE referred_players (uid TEXT PRIMARY KEY REFERENCES users (uid) ON DELETE CASCADE, referrer TEXT NOT NULL,
                               referred_at_ms INTEGER NOT NULL) STRICT;
CREATE TABLE follows (uid TEXT NOT NULL REFERENCES users (uid) ON DELETE CASCADE, network TEXT NOT NULL,
                      reward INTEGER NOT NULL, notified INTEGER NOT NULL, followed_at_ms INTEGER NOT NULL,
                      PRIMARY KEY (uid, network)) STRICT;
)sql",
    // Version 10: a Lightning cash-out's wallet and withdrawal link, and the wallet of a held request.
    R"sql(
ALTER TABLE cashouts ADD COLUMN wallet_id TEXT NOT NULL DEFAULT '';
ALTER TABLE cashouts ADD COLUMN lnurl TEXT NOT NULL DEFAULT '';
ALTER TABLE held_cashouts ADD COLUMN wallet_id TEXT NOT NULL DEFAULT '';
)sql",
    // Version 11: the messages of each player's message center, one per id, each going with its account.
    R"sql(
CREATE TABLE messages (uid TEXT NOT NULL REFERENCES users (uid) ON DELETE CASCADE, mid INTEGER NOT NULL,
                       type TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, popup INTEGER NOT NULL,
                       read INTEGER NOT NULL, popup_seen INTEGER NOT NULL, sent_at_ms INTEGER NOT NULL,
                       PRIMARY KEY (uid, mid)) STRICT;
)sql",
    // Version 12: the gifts each player has redeemed and the unique multipliers each has activated, at most
    // once each, going with the account.
    R"sql(
CREATE TABLE gift_redemptions (uid TEXT NOT NULL REFERENCES users (uid) ON DELETE CASCADE, gift_id TEXT NOT NULL,
                               redeemed_at_ms INTEGER NOT NULL, PRIMARY KEY (uid, gift_id)) STRICT;
CREATE TABLE multiplier_activations (uid TEXT NOT NULL REFERENCES users (uid) ON DELETE CASCADE,
                                     multiplier_id TEXT NOT NULL, value REAL NOT NULL, activated_at_ms INTEGER NOT NULL,
                                     expires_ms INTEGER NOT NULL, PRIMARY KEY (uid, multiplier_id)) STRICT;
)sql",
    // Version 13: the refresh tokens, by the hash of each, going with their account, so that a sign-in lasts
    // from one run to the next. The account is checked at commit: a sign-up issues its first token before
    // the new account is written.
    R"sql(
CREATE TABLE refresh_tokens (token_hash TEXT PRIMARY KEY,
                             uid TEXT NOT NULL REFERENCES users (uid) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
                             issued_at INTEGER NOT NULL) STRICT;
CREATE INDEX refresh_tokens_by_uid ON refresh_tokens (uid);
)sql",
    // Version 14: each player's progress on the day's quests and whether each is claimed, going with the
    // account. A row of an earlier day counts as no progress.
    R"sql(
CREATE TABLE quest_progress (uid TEXT NOT NULL REFERENCES users (uid) ON DELETE CASCADE, quest_id TEXT NOT NULL,
                             day INTEGER NOT NULL, progress INTEGER NOT NULL, claimed INTEGER NOT NULL,
                             PRIMARY KEY (uid, quest_id)) STRICT;
)sql",
};
static_assert(std::size(kMigrations) == DevelopmentStore::kSchemaVersion,
              "each schema version ships its step from the one before");

std::string RandomSuffix() {
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw rt::InvalidOperationException("the random generator failed");
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text.push_back(hex[b >> 4]);
        text.push_back(hex[b & 15]);
    }
    return text;
}

void RemoveDatabaseFiles(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file.string() + suffix, ec);
}

// Runs SQL on a connection; the error text, or "" when it ran.
std::string Run(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    std::string error;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        error = message ? message : "unknown error";
    sqlite3_free(message);
    return error;
}

// The steps from version `from` to `to`, each setting its version; "" or the first error. Runs inside
// the caller's transaction, with foreign keys off (a step rebuilds tables).
std::string Migrate(sqlite3* db, int from, int to = DevelopmentStore::kSchemaVersion) {
    for (int version = from; version < to; ++version) {
        auto error = Run(db, std::string(kMigrations[version]) + "PRAGMA user_version = " + std::to_string(version + 1));
        if (!error.empty())
            return "cannot be brought from schema version " + std::to_string(version) + " to " +
                   std::to_string(version + 1) + " (" + error + ")";
    }
    return {};
}

} // namespace

DevelopmentStore::DevelopmentStore(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                                   Deadline deadline)
    : _file(file), _name(file.empty() ? std::string("the in-memory store") : file.string()),
      _busyTimeout(busyTimeout), _deadline(deadline) {
    // A store refused here is never destroyed: its connection is closed before the failure leaves.
    try {
        if (file.empty()) {
            Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
            Execute("BEGIN IMMEDIATE");
            if (auto error = Migrate(_db, 0); !error.empty()) throw StorageException(Failure(error));
            Execute("COMMIT");
            Execute("PRAGMA foreign_keys = ON");
            return;
        }
        std::error_code ec;
        auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        std::filesystem::create_directories(folder, ec);
        if (ec)
            throw StorageException("storage failure: the data folder '" + folder.string() +
                                   "' cannot be created: " + ec.message());
        if (!std::filesystem::exists(file, ec)) CreateNew();
        OpenExisting();
    } catch (...) {
        FinalizeStatements();
        sqlite3_close(_db);
        _db = nullptr;
        throw;
    }
}

DevelopmentStore::~DevelopmentStore() {
    FinalizeStatements();
    sqlite3_close(_db);
}

void DevelopmentStore::FinalizeStatements() {
    for (auto& [sql, cached] : _statements) sqlite3_finalize(cached.statement);
    _statements.clear();
}

std::string DevelopmentStore::Failure(const std::string& what) const {
    return "storage failure in '" + _name + "': " + what;
}

void DevelopmentStore::Damaged(const std::string& why) const {
    throw StorageException("the development store '" + _name + "' " + why +
                           "; it was left as it is (move it away to start a new store)");
}

void DevelopmentStore::Open(int flags) {
    FinalizeStatements();
    sqlite3_close(_db);
    _db = nullptr;
    std::string name = _file.empty() ? std::string(":memory:") : _file.string();
    if (sqlite3_open_v2(name.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw StorageException(Failure("cannot open: " + message));
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, static_cast<int>(_busyTimeout.count()));
}

// A whole new store is built beside the final name and linked into place only if that name is still
// free, so a process starting at the same moment sees either no file or a complete store.
void DevelopmentStore::CreateNew() {
    const auto building = std::filesystem::path(_file.string() + ".new-" + RandomSuffix());
    const auto folder = _file.has_parent_path() ? _file.parent_path() : std::filesystem::path(".");
    {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string error;
        if (rc != SQLITE_OK) {
            error = db ? sqlite3_errmsg(db) : "out of memory";
        } else {
            error = Run(db, "PRAGMA journal_mode = WAL");
            if (error.empty()) error = Run(db, "BEGIN IMMEDIATE");
            if (error.empty()) error = Migrate(db, 0);
            if (error.empty()) error = Run(db, "COMMIT");
        }
        if (sqlite3_close(db) != SQLITE_OK && error.empty()) error = "cannot close the new store";
        if (!error.empty()) {
            RemoveDatabaseFiles(building);
            throw StorageException("storage failure: the data folder '" + folder.string() +
                                   "' cannot be written: " + error);
        }
    }
    int linked = ::link(building.c_str(), _file.c_str());
    int linkError = errno;
    RemoveDatabaseFiles(building);
    if (linked != 0 && linkError != EEXIST)
        throw StorageException("storage failure: the data folder '" + folder.string() +
                               "' cannot be written: " + std::strerror(linkError));
}

void DevelopmentStore::CreateAtVersionForTesting(const std::filesystem::path& file, int version) {
    if (version < 1 || version > kSchemaVersion) throw rt::ArgumentOutOfRangeException("version");
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) error = db ? sqlite3_errmsg(db) : "out of memory";
    if (error.empty()) error = Run(db, "PRAGMA journal_mode = WAL");
    if (error.empty()) error = Run(db, "BEGIN IMMEDIATE");
    if (error.empty()) error = Migrate(db, 0, version);
    if (error.empty()) error = Run(db, "COMMIT");
    sqlite3_close(db);
    if (!error.empty()) throw StorageException(error);
}

std::int64_t DevelopmentStore::ReadVersion() {
    sqlite3_stmt* stmt = nullptr;
    std::int64_t version = 0;
    int rc = sqlite3_prepare_v2(_db, "PRAGMA user_version", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) version = sqlite3_column_int64(stmt, 0);
    std::string message = sqlite3_errmsg(_db);
    int primary = rc & 0xff;
    sqlite3_finalize(stmt);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        Damaged("is not a development store (" + message + ")");
    if (rc != SQLITE_ROW) throw StorageException(Failure("cannot read: " + message));
    return version;
}

void DevelopmentStore::OpenExisting() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(_file, ec)) Damaged("is not a file");
    auto size = std::filesystem::file_size(_file, ec);
    if (ec) throw StorageException(Failure("cannot read: " + ec.message()));
    // SQLite would take an empty file for a new database and write one over it.
    if (size == 0) Damaged("is empty");
    Open(SQLITE_OPEN_READWRITE);
    auto refuseUnknown = [this](std::int64_t version) {
        if (version < 1 || version > kSchemaVersion)
            Damaged("has schema version " + std::to_string(version) + ", which this build does not read (it reads " +
                    "versions 1 to " + std::to_string(kSchemaVersion) + ")");
    };
    std::int64_t version = ReadVersion();
    refuseUnknown(version);
    if (version < kSchemaVersion) {
        // Another process may have brought the store forward since the read above: read again under the lock.
        Begin();
        try {
            version = ReadVersion();
            refuseUnknown(version);
            if (auto error = Migrate(_db, static_cast<int>(version)); !error.empty()) Damaged(error);
            CheckShape();
            Commit();
        } catch (...) {
            Rollback();
            throw;
        }
    } else {
        CheckShape();
    }
    Execute("PRAGMA foreign_keys = ON");
}

// What the current version promises: its typed tables, the unique e-mail index, no row of a player
// without the player's account and no account without its balance.
void DevelopmentStore::CheckShape() {
    for (const char* name : kTables) {
        StoreStatement table(*this, "SELECT strict FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                                    "AND name = ?1");
        table.Bind(1, std::string(name));
        if (!table.Step()) Damaged(std::string("lacks the table '") + name + "'");
        if (table.Int(0) != 1) Damaged(std::string("holds the table '") + name + "' without its column types");
    }
    StoreStatement index(*this, "SELECT \"unique\", partial FROM pragma_index_list('users') WHERE name = 'users_by_email'");
    if (!index.Step() || index.Int(0) != 1) Damaged("lacks the unique index of e-mail addresses");
    StoreStatement names(*this, "SELECT \"unique\" FROM pragma_index_list('profiles') WHERE name = 'profiles_by_user_name'");
    if (!names.Step() || names.Int(0) != 1) Damaged("lacks the unique index of user names");
    StoreStatement orphans(*this, "SELECT \"table\" FROM pragma_foreign_key_check LIMIT 1");
    if (orphans.Step()) Damaged("holds a row of the table '" + orphans.Text(0) + "' without its account");
    StoreStatement unbalanced(*this, "SELECT uid FROM users WHERE uid NOT IN (SELECT uid FROM balances) LIMIT 1");
    if (unbalanced.Step()) Damaged("holds an account without its balance");
}

void DevelopmentStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StorageException(Failure(message));
    }
}

void DevelopmentStore::Begin() {
    auto wait = _busyTimeout;
    if (_deadline) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*_deadline - std::chrono::steady_clock::now());
        wait = std::clamp(left, std::chrono::milliseconds(0), _busyTimeout);
    }
    sqlite3_busy_timeout(_db, static_cast<int>(wait.count()));
    // Compiled once per connection, as the statements inside the transaction are.
    StoreStatement begin(*this, "BEGIN IMMEDIATE");
    const int rc = begin.StepResult();
    if ((rc & 0xff) == SQLITE_BUSY)
        throw StorageException(Failure("another program holds the store; waited " + std::to_string(wait.count()) +
                                       " ms for it"));
    if (rc != SQLITE_DONE) throw StorageException(Failure(sqlite3_errmsg(_db)));
    ++_depth;
}

void DevelopmentStore::Commit() {
    StoreStatement(*this, "COMMIT").Step();
    --_depth;
}

void DevelopmentStore::Rollback() {
    // A failed statement may have ended the transaction already; ROLLBACK then has nothing to undo.
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    --_depth;
}

std::vector<DevelopmentStore::UserRecord> DevelopmentStore::LoadUsers() {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT uid, email, record FROM users ORDER BY uid");
    std::vector<UserRecord> users;
    while (select.Step()) users.push_back({select.Text(0), select.Text(1), select.Text(2)});
    return users;
}

std::optional<DevelopmentStore::UserRecord> DevelopmentStore::LoadUser(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT uid, email, record FROM users WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return UserRecord{select.Text(0), select.Text(1), select.Text(2)};
}

std::optional<DevelopmentStore::UserRecord> DevelopmentStore::LoadUserByEmail(const std::string& email) {
    std::lock_guard lock(_mutex);
    // Addresses are kept lower-cased and compared without regard to case, through their unique index.
    StoreStatement select(*this, "SELECT uid, email, record FROM users WHERE email = ?1");
    select.Bind(1, rt::ToLowerInvariant(email));
    if (!select.Step()) return std::nullopt;
    return UserRecord{select.Text(0), select.Text(1), select.Text(2)};
}

std::optional<DevelopmentStore::UserRecord> DevelopmentStore::LoadUserByProvider(const std::string& providerId,
                                                                                const std::string& providerUid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT u.uid, u.email, u.record FROM users u, "
                                 "json_each(CASE WHEN json_valid(u.record) THEN u.record ELSE '{}' END, '$.providers') p "
                                 "WHERE json_extract(p.value, '$.providerId') = ?1 "
                                 "AND json_extract(p.value, '$.userId') = ?2 ORDER BY u.uid LIMIT 1");
    select.Bind(1, providerId).Bind(2, providerUid);
    if (!select.Step()) return std::nullopt;
    return UserRecord{select.Text(0), select.Text(1), select.Text(2)};
}

void DevelopmentStore::SaveUser(const UserRecord& user) {
    std::lock_guard lock(_mutex);
    StoreStatement upsert(*this,
                          "INSERT INTO users (uid, email, record) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT(uid) DO UPDATE SET email = excluded.email, record = excluded.record");
    upsert.Bind(1, user.Uid);
    if (user.Email.empty()) {
        upsert.BindNull(2);
    } else {
        upsert.Bind(2, rt::ToLowerInvariant(user.Email));
    }
    upsert.Bind(3, user.Record).Step();
    StoreStatement balance(*this, "INSERT INTO balances (uid, points, period_points, period_start_ms, levels, "
                                  "streak_points, period_levels_rewarded) VALUES (?1, 0, 0, 0, 0, 0, 0) "
                                  "ON CONFLICT(uid) DO NOTHING");
    balance.Bind(1, user.Uid).Step();
}

bool DevelopmentStore::OfferMessage(const std::string& uid, const Message& m) {
    std::lock_guard lock(_mutex);
    StoreStatement insert(*this, "INSERT INTO messages (uid, mid, type, title, body, popup, read, popup_seen, sent_at_ms) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT(uid, mid) DO NOTHING");
    insert.Bind(1, uid)
        .Bind(2, m.Mid)
        .Bind(3, m.Type)
        .Bind(4, m.Title)
        .Bind(5, m.Text)
        .Bind(6, std::int64_t{m.Popup ? 1 : 0})
        .Bind(7, std::int64_t{m.Read ? 1 : 0})
        .Bind(8, std::int64_t{m.PopupSeen ? 1 : 0})
        .Bind(9, m.SentAtMs)
        .Step();
    return sqlite3_changes(_db) == 1;
}

std::vector<DevelopmentStore::Message> DevelopmentStore::LoadMessages(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT mid, type, title, body, popup, read, popup_seen, sent_at_ms FROM messages "
                                 "WHERE uid = ?1 ORDER BY mid");
    select.Bind(1, uid);
    std::vector<Message> messages;
    while (select.Step())
        messages.push_back({select.Int(0, 1, kMaxCount), select.Text(1), select.Text(2), select.Text(3), select.Flag(4),
                            select.Flag(5), select.Flag(6), select.Int(7, 0, kLatestTimeMs)});
    return messages;
}

std::int64_t DevelopmentStore::MarkMessagesRead(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement update(*this, "UPDATE messages SET read = 1 WHERE uid = ?1 AND read = 0");
    update.Bind(1, uid).Step();
    return sqlite3_changes(_db);
}

bool DevelopmentStore::MarkPopupSeen(const std::string& uid, std::int64_t mid) {
    std::lock_guard lock(_mutex);
    StoreStatement update(*this, "UPDATE messages SET popup_seen = 1 WHERE uid = ?1 AND mid = ?2 AND popup = 1");
    update.Bind(1, uid).Bind(2, mid).Step();
    return sqlite3_changes(_db) == 1;
}

std::optional<DevelopmentStore::Balance> DevelopmentStore::LoadBalance(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this,
                          "SELECT points, period_points, period_start_ms, levels, streak_points, period_levels_rewarded, "
                          "streak_tokens, streak_day, streak_redeemable_at_ms FROM balances WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return Balance{select.Int(0, 0, kMaxCount),     select.Int(1, 0, kMaxCount),        select.Int(2, 0, kLatestTimeMs),
                   select.Int(3, 0, kMaxCount),     select.Int(4, 0, kMaxCount),        select.Int(5, 0, kMaxCount),
                   select.Int(6, 0, kMaxCount),     select.Int(7, 0, kLatestTimeMs / 86'400'000),
                   select.Int(8, 0, kLatestTimeMs)};
}

void DevelopmentStore::SaveBalance(const std::string& uid, const Balance& b) {
    std::lock_guard lock(_mutex);
    StoreStatement upsert(
        *this, "INSERT INTO balances (uid, points, period_points, period_start_ms, levels, streak_points, "
               "period_levels_rewarded, streak_tokens, streak_day, streak_redeemable_at_ms) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(uid) DO UPDATE SET "
               "points = excluded.points, period_points = excluded.period_points, "
               "period_start_ms = excluded.period_start_ms, levels = excluded.levels, "
               "streak_points = excluded.streak_points, period_levels_rewarded = excluded.period_levels_rewarded, "
               "streak_tokens = excluded.streak_tokens, streak_day = excluded.streak_day, "
               "streak_redeemable_at_ms = excluded.streak_redeemable_at_ms");
    upsert.Bind(1, uid)
        .Bind(2, b.Points)
        .Bind(3, b.PeriodPoints)
        .Bind(4, b.PeriodStartMs)
        .Bind(5, b.LevelsCompleted)
        .Bind(6, b.StreakPoints)
        .Bind(7, b.PeriodLevelsRewarded)
        .Bind(8, b.StreakTokens)
        .Bind(9, b.StreakDay)
        .Bind(10, b.StreakRedeemableAtMs)
        .Step();
}

std::optional<DevelopmentStore::Terms> DevelopmentStore::LoadTerms(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT agreed_at, version FROM terms WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return Terms{select.Double(0), select.Text(1)};
}

void DevelopmentStore::SaveTerms(const std::string& uid, const Terms& terms) {
    std::lock_guard lock(_mutex);
    StoreStatement upsert(
        *this, "INSERT INTO terms (uid, agreed_at, version) VALUES (?1, ?2, ?3) "
               "ON CONFLICT(uid) DO UPDATE SET agreed_at = excluded.agreed_at, version = excluded.version");
    upsert.Bind(1, uid).Bind(2, terms.AgreedAtMs).Bind(3, terms.Version).Step();
}

std::optional<DevelopmentStore::Profile> DevelopmentStore::LoadProfile(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT user_name, display_name, avatar_hash, created_at_ms, user_name_updated_at_ms, "
                                 "display_name_updated_at_ms FROM profiles WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return Profile{select.Text(0),
                   select.Text(1),
                   select.Text(2),
                   select.Int(3, 0, kLatestTimeMs),
                   select.Int(4, 0, kLatestTimeMs),
                   select.Int(5, 0, kLatestTimeMs)};
}

std::optional<std::string> DevelopmentStore::ProfileOwner(const std::string& userName) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT uid FROM profiles WHERE user_name = ?1 COLLATE NOCASE");
    select.Bind(1, userName);
    if (!select.Step()) return std::nullopt;
    return select.Text(0);
}

void DevelopmentStore::SaveProfile(const std::string& uid, const Profile& profile) {
    std::lock_guard lock(_mutex);
    StoreStatement upsert(
        *this, "INSERT INTO profiles (uid, user_name, display_name, avatar_hash, created_at_ms, user_name_updated_at_ms, "
               "display_name_updated_at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(uid) DO UPDATE SET "
               "user_name = excluded.user_name, display_name = excluded.display_name, "
               "avatar_hash = excluded.avatar_hash, user_name_updated_at_ms = excluded.user_name_updated_at_ms, "
               "display_name_updated_at_ms = excluded.display_name_updated_at_ms");
    upsert.Bind(1, uid)
        .Bind(2, profile.UserName)
        .Bind(3, profile.DisplayName)
        .Bind(4, profile.AvatarHash)
        .Bind(5, profile.CreatedAtMs)
        .Bind(6, profile.UserNameUpdatedAtMs)
        .Bind(7, profile.DisplayNameUpdatedAtMs)
        .Step();
}

std::optional<DevelopmentStore::EmailCode> DevelopmentStore::LoadEmailCode(const std::string& uid, const std::string& purpose) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT step, new_email, salt, hash, expires_ms, wrong_tries FROM email_codes "
                                 "WHERE uid = ?1 AND purpose = ?2");
    select.Bind(1, uid).Bind(2, purpose);
    if (!select.Step()) return std::nullopt;
    return EmailCode{purpose,          select.Int(0, 0, kMaxCount), select.Text(1), select.Text(2),
                     select.Text(3),   select.Int(4, 0, kLatestTimeMs), select.Int(5, 0, kMaxCount)};
}

void DevelopmentStore::SaveEmailCode(const std::string& uid, const EmailCode& code) {
    std::lock_guard lock(_mutex);
    StoreStatement upsert(
        *this, "INSERT INTO email_codes (uid, purpose, step, new_email, salt, hash, expires_ms, wrong_tries) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(uid, purpose) DO UPDATE SET step = excluded.step, "
               "new_email = excluded.new_email, salt = excluded.salt, hash = excluded.hash, "
               "expires_ms = excluded.expires_ms, wrong_tries = excluded.wrong_tries");
    upsert.Bind(1, uid)
        .Bind(2, code.Purpose)
        .Bind(3, code.Step)
        .Bind(4, code.NewEmail)
        .Bind(5, code.Salt)
        .Bind(6, code.Hash)
        .Bind(7, code.ExpiresMs)
        .Bind(8, code.WrongTries)
        .Step();
}

void DevelopmentStore::DeleteEmailCode(const std::string& uid, const std::string& purpose) {
    std::lock_guard lock(_mutex);
    StoreStatement remove(*this, "DELETE FROM email_codes WHERE uid = ?1 AND purpose = ?2");
    remove.Bind(1, uid).Bind(2, purpose).Step();
}

void DevelopmentStore::DeleteAccount(const std::string& uid) {
    std::lock_guard lock(_mutex);
    // The player's rows first: each names its account. Profiles, codes, cash-outs, survey answers, referrals,
    // follows, messages, refresh tokens and quest progress go with it by themselves.
    for (const char* sql : {"DELETE FROM balances WHERE uid = ?1", "DELETE FROM terms WHERE uid = ?1",
                            "DELETE FROM remote_config_reports WHERE uid = ?1", "DELETE FROM battles WHERE uid = ?1",
                            "DELETE FROM users WHERE uid = ?1"}) {
        StoreStatement remove(*this, sql);
        remove.Bind(1, uid).Step();
    }
}

std::vector<DevelopmentStore::QuestProgress> DevelopmentStore::LoadQuestProgress(const std::string& uid, std::int64_t day) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT quest_id, progress, claimed FROM quest_progress WHERE uid = ?1 AND day = ?2 "
                                 "ORDER BY quest_id");
    select.Bind(1, uid).Bind(2, day);
    std::vector<QuestProgress> rows;
    while (select.Step()) rows.push_back({select.Text(0), select.Int(1, 0, kMaxCount), select.Flag(2)});
    return rows;
}

void DevelopmentStore::SaveQuestProgress(const std::string& uid, std::int64_t day, const QuestProgress& quest) {
    std::lock_guard lock(_mutex);
    StoreStatement upsert(*this, "INSERT INTO quest_progress (uid, quest_id, day, progress, claimed) VALUES (?1, ?2, ?3, ?4, ?5) "
                                 "ON CONFLICT(uid, quest_id) DO UPDATE SET day = ?3, progress = ?4, claimed = ?5");
    upsert.Bind(1, uid).Bind(2, quest.QuestId).Bind(3, day).Bind(4, quest.Progress).Bind(5, std::int64_t{quest.Claimed ? 1 : 0}).Step();
}

bool DevelopmentStore::RecordPromoRedemption(const std::string& uid, const std::string& code, std::int64_t atMs) {
    std::lock_guard lock(_mutex);
    StoreStatement insert(*this, "INSERT INTO promo_redemptions (uid, code, redeemed_at_ms) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT(uid, code) DO NOTHING");
    insert.Bind(1, uid).Bind(2, code).Bind(3, atMs).Step();
    return sqlite3_changes(_db) == 1;
}

bool DevelopmentStore::RecordGiftRedemption(const std::string& uid, const std::string& giftId, std::int64_t atMs) {
    std::lock_guard lock(_mutex);
    StoreStatement insert(*this, "INSERT INTO gift_redemptions (uid, gift_id, redeemed_at_ms) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT(uid, gift_id) DO NOTHING");
    insert.Bind(1, uid).Bind(2, giftId).Bind(3, atMs).Step();
    return sqlite3_changes(_db) == 1;
}

bool DevelopmentStore::RecordMultiplierActivation(const std::string& uid, const std::string& multiplierId, double value,
                                                  std::int64_t atMs, std::int64_t expiresMs) {
    std::lock_guard lock(_mutex);
    StoreStatement insert(*this, "INSERT INTO multiplier_activations (uid, multiplier_id, value, activated_at_ms, expires_ms) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(uid, multiplier_id) DO NOTHING");
    insert.Bind(1, uid).Bind(2, multiplierId).Bind(3, value).Bind(4, atMs).Bind(5, expiresMs).Step();
    return sqlite3_changes(_db) == 1;
}

DevelopmentStore::UsedOffers DevelopmentStore::LoadUsedOffers(const std::string& uid) {
    std::lock_guard lock(_mutex);
    UsedOffers used;
    StoreStatement select(*this, "SELECT 0, gift_id FROM gift_redemptions WHERE uid = ?1 "
                                 "UNION ALL SELECT 1, multiplier_id FROM multiplier_activations WHERE uid = ?1");
    select.Bind(1, uid);
    while (select.Step()) (select.Int(0, 0, 1) == 0 ? used.Gifts : used.Multipliers).insert(select.Text(1));
    return used;
}

std::optional<DevelopmentStore::ActiveMultiplier> DevelopmentStore::LoadActiveMultiplier(const std::string& uid, std::int64_t nowMs) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT value, expires_ms FROM multiplier_activations WHERE uid = ?1 AND expires_ms > ?2 "
                                 "ORDER BY activated_at_ms DESC, rowid DESC LIMIT 1");
    select.Bind(1, uid).Bind(2, nowMs);
    if (!select.Step()) return std::nullopt;
    const double value = select.Double(0);
    if (!(value > 0) || !std::isfinite(value)) Damaged("holds a multiplier out of range in its column 'value'");
    return ActiveMultiplier{value, select.Int(1, 0, kLatestTimeMs)};
}

namespace {

constexpr const char* kCashoutColumns = "id, email, platform, crypto_name, crypto_symbol, crypto_amount, amount_btc, "
                                        "points, created_at_ms, processed_at_ms, notified, wallet_id, lnurl";

} // namespace

std::optional<DevelopmentStore::Cashout> DevelopmentStore::LoadLastCashout(const std::string& uid) {
    std::lock_guard lock(_mutex);
    static const std::string sql = std::string("SELECT ") + kCashoutColumns +
                                   " FROM cashouts WHERE uid = ?1 ORDER BY created_at_ms DESC, rowid DESC LIMIT 1";
    StoreStatement select(*this, sql.c_str());
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return Cashout{select.Text(0),
                   select.Text(1),
                   select.Text(2),
                   select.Text(3),
                   select.Text(4),
                   select.Text(5),
                   select.Text(6),
                   select.Int(7, 0, kMaxCount),
                   select.Int(8, 0, kLatestTimeMs),
                   select.Int(9, 0, kLatestTimeMs),
                   select.Flag(10),
                   select.Text(11),
                   select.Text(12)};
}

std::vector<std::pair<std::string, std::string>> DevelopmentStore::LoadLastCashoutEmails(const std::string& uid) {
    std::lock_guard lock(_mutex);
    // SQLite takes the bare column of the row that holds the group's maximum.
    StoreStatement select(*this, "SELECT platform, email, MAX(created_at_ms) FROM cashouts WHERE uid = ?1 "
                                 "GROUP BY platform ORDER BY platform");
    select.Bind(1, uid);
    std::vector<std::pair<std::string, std::string>> emails;
    while (select.Step()) emails.emplace_back(select.Text(0), select.Text(1));
    return emails;
}

bool DevelopmentStore::HasCashedOutTo(const std::string& uid, const std::string& email) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT 1 FROM cashouts WHERE uid = ?1 AND email = ?2 COLLATE NOCASE LIMIT 1");
    select.Bind(1, uid).Bind(2, email);
    return select.Step();
}

void DevelopmentStore::InsertCashout(const std::string& uid, const Cashout& c) {
    std::lock_guard lock(_mutex);
    StoreStatement insert(*this, "INSERT INTO cashouts (id, uid, email, platform, crypto_name, crypto_symbol, "
                                 "crypto_amount, amount_btc, points, created_at_ms, processed_at_ms, notified, wallet_id, lnurl) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    insert.Bind(1, c.Id)
        .Bind(2, uid)
        .Bind(3, c.Email)
        .Bind(4, c.Platform)
        .Bind(5, c.CryptoName)
        .Bind(6, c.CryptoSymbol)
        .Bind(7, c.CryptoAmount)
        .Bind(8, c.AmountBtc)
        .Bind(9, c.Points)
        .Bind(10, c.CreatedAtMs)
        .Bind(11, c.ProcessedAtMs)
        .Bind(12, std::int64_t{c.Notified ? 1 : 0})
        .Bind(13, c.WalletId)
        .Bind(14, c.Lnurl)
        .Step();
}

bool DevelopmentStore::MarkCashoutNotified(const std::string& uid, const std::string& id) {
    std::lock_guard lock(_mutex);
    StoreStatement update(*this, "UPDATE cashouts SET notified = 1 WHERE id = ?1 AND uid = ?2");
    update.Bind(1, id).Bind(2, uid).Step();
    return sqlite3_changes(_db) == 1;
}

bool DevelopmentStore::DeleteCashout(const std::string& uid, const std::string& id) {
    std::lock_guard lock(_mutex);
    StoreStatement remove(*this, "DELETE FROM cashouts WHERE id = ?1 AND uid = ?2");
    remove.Bind(1, id).Bind(2, uid).Step();
    return sqlite3_changes(_db) == 1;
}

std::optional<DevelopmentStore::HeldCashout> DevelopmentStore::LoadHeldCashout(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT email, platform, currency_key, held_at_ms, wallet_id FROM held_cashouts WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return HeldCashout{select.Text(0), select.Text(1), select.Text(2), select.Int(3, 0, kLatestTimeMs), select.Text(4)};
}

void DevelopmentStore::SaveHeldCashout(const std::string& uid, const HeldCashout& held) {
    std::lock_guard lock(_mutex);
    StoreStatement upsert(*this, "INSERT INTO held_cashouts (uid, email, platform, currency_key, held_at_ms, wallet_id) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(uid) DO UPDATE SET email = excluded.email, "
                                 "platform = excluded.platform, currency_key = excluded.currency_key, "
                                 "held_at_ms = excluded.held_at_ms, wallet_id = excluded.wallet_id");
    upsert.Bind(1, uid)
        .Bind(2, held.Email)
        .Bind(3, held.Platform)
        .Bind(4, held.CurrencyKey)
        .Bind(5, held.HeldAtMs)
        .Bind(6, held.WalletId)
        .Step();
}

void DevelopmentStore::DeleteHeldCashout(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement remove(*this, "DELETE FROM held_cashouts WHERE uid = ?1");
    remove.Bind(1, uid).Step();
}

void DevelopmentStore::InsertFeedback(const std::string& uid, const Feedback& feedback) {
    std::lock_guard lock(_mutex);
    StoreStatement insert(*this, "INSERT INTO feedback (uid, rating, comment, at_ms) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, uid).Bind(2, feedback.Rating).Bind(3, feedback.Comment).Bind(4, feedback.AtMs).Step();
}

std::vector<DevelopmentStore::Feedback> DevelopmentStore::LoadFeedback(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT rating, comment, at_ms FROM feedback WHERE uid = ?1 ORDER BY id");
    select.Bind(1, uid);
    std::vector<Feedback> answers;
    while (select.Step()) answers.push_back({select.Int(0, 1, 5), select.Text(1), select.Int(2, 0, kLatestTimeMs)});
    return answers;
}

void DevelopmentStore::SaveRemoteConfigReport(const std::string& uid, const nlohmann::ordered_json& values) {
    std::lock_guard lock(_mutex);
    StoreStatement upsert(*this, "INSERT INTO remote_config_reports (uid, config) VALUES (?1, ?2) "
                                 "ON CONFLICT(uid) DO UPDATE SET config = excluded.config");
    upsert.Bind(1, uid).Bind(2, values.dump()).Step();
}

std::optional<nlohmann::ordered_json> DevelopmentStore::LoadRemoteConfigReport(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT config FROM remote_config_reports WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return rt::ParseJson(select.Text(0));
}

std::optional<DevelopmentStore::RefreshToken> DevelopmentStore::LoadRefreshToken(const std::string& hash) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT uid, issued_at FROM refresh_tokens WHERE token_hash = ?1");
    select.Bind(1, hash);
    if (!select.Step()) return std::nullopt;
    return RefreshToken{select.Text(0), select.Int(1, 0, kLatestTimeMs / 1000)};
}

void DevelopmentStore::SaveRefreshToken(const std::string& hash, const RefreshToken& token) {
    std::lock_guard lock(_mutex);
    StoreStatement insert(*this, "INSERT INTO refresh_tokens (token_hash, uid, issued_at) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT(token_hash) DO UPDATE SET uid = excluded.uid, issued_at = excluded.issued_at");
    insert.Bind(1, hash).Bind(2, token.Uid).Bind(3, token.IssuedAt).Step();
}

void DevelopmentStore::DeleteRefreshToken(const std::string& hash) {
    std::lock_guard lock(_mutex);
    StoreStatement remove(*this, "DELETE FROM refresh_tokens WHERE token_hash = ?1");
    remove.Bind(1, hash).Step();
}

bool DevelopmentStore::UseSignature(const std::string& function, const std::string& sig,
                                    std::int64_t expiresMs, std::int64_t nowMs) {
    std::lock_guard lock(_mutex);
    // A few of the oldest expired records at a time (more than the one a call adds), so that no call's
    // cost grows with the calls made before it.
    StoreStatement expire(*this, "DELETE FROM used_signatures WHERE rowid IN (SELECT rowid FROM used_signatures "
                                 "WHERE expires_ms < ?1 ORDER BY expires_ms LIMIT ?2)");
    expire.Bind(1, nowMs).Bind(2, std::int64_t{kSignaturesSweptPerCall}).Step();
    // A record whose window has ended counts as gone, swept or not.
    StoreStatement insert(*this,
                          "INSERT INTO used_signatures (function, sig, expires_ms) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT(function, sig) DO UPDATE SET expires_ms = excluded.expires_ms "
                          "WHERE used_signatures.expires_ms < ?4");
    insert.Bind(1, function).Bind(2, sig).Bind(3, expiresMs).Bind(4, nowMs).Step();
    return sqlite3_changes(_db) == 1;
}

std::optional<DevelopmentStore::Battle> DevelopmentStore::LoadBattle(const std::string& id) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT id, uid, level, opponent_name, seed, started_at_ms, ended, player_score, "
                                 "opponent_score, did_win, ended_at_ms FROM battles WHERE id = ?1");
    select.Bind(1, id);
    if (!select.Step()) return std::nullopt;
    return Battle{select.Text(0),
                  select.Text(1),
                  select.Int(2, 1, kMaxCount),
                  select.Text(3),
                  select.Int(4),
                  select.Int(5, 0, kLatestTimeMs),
                  select.Flag(6),
                  select.Int(7, 0, kMaxCount),
                  select.Int(8, 0, kMaxCount),
                  select.Flag(9),
                  select.Int(10, 0, kLatestTimeMs)};
}

void DevelopmentStore::SaveBattle(const Battle& b) {
    std::lock_guard lock(_mutex);
    StoreStatement upsert(
        *this, "INSERT INTO battles (id, uid, level, opponent_name, seed, started_at_ms, ended, player_score, "
             "opponent_score, did_win, ended_at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) "
             "ON CONFLICT(id) DO UPDATE SET uid = excluded.uid, level = excluded.level, "
             "opponent_name = excluded.opponent_name, seed = excluded.seed, "
             "started_at_ms = excluded.started_at_ms, ended = excluded.ended, "
             "player_score = excluded.player_score, opponent_score = excluded.opponent_score, "
             "did_win = excluded.did_win, ended_at_ms = excluded.ended_at_ms");
    upsert.Bind(1, b.Id)
        .Bind(2, b.Uid)
        .Bind(3, b.Level)
        .Bind(4, b.OpponentName)
        .Bind(5, b.Seed)
        .Bind(6, b.StartedAtMs)
        .Bind(7, std::int64_t{b.Ended ? 1 : 0})
        .Bind(8, b.PlayerScore)
        .Bind(9, b.OpponentScore)
        .Bind(10, std::int64_t{b.DidWin ? 1 : 0})
        .Bind(11, b.EndedAtMs)
        .Step();
}

std::optional<std::string> DevelopmentStore::LoadReferralToken(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT token FROM referral_links WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return select.Text(0);
}

bool DevelopmentStore::SaveReferralToken(const std::string& uid, const std::string& token, std::int64_t atMs) {
    std::lock_guard lock(_mutex);
    StoreStatement insert(*this, "INSERT INTO referral_links (uid, token, created_at_ms) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT DO NOTHING");
    insert.Bind(1, uid).Bind(2, token).Bind(3, atMs).Step();
    return sqlite3_changes(_db) == 1;
}

std::optional<std::string> DevelopmentStore::ReferralTokenOwner(const std::string& token) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT uid FROM referral_links WHERE token = ?1");
    select.Bind(1, token);
    if (!select.Step()) return std::nullopt;
    return select.Text(0);
}

bool DevelopmentStore::RecordReferral(const std::string& uid, const std::string& referrer, std::int64_t atMs) {
    std::lock_guard lock(_mutex);
    StoreStatement insert(*this, "INSERT INTO referred_players (uid, referrer, referred_at_ms) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT(uid) DO NOTHING");
    insert.Bind(1, uid).Bind(2, referrer).Bind(3, atMs).Step();
    return sqlite3_changes(_db) == 1;
}

std::vector<DevelopmentStore::Follow> DevelopmentStore::LoadFollows(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT network, reward, notified FROM follows WHERE uid = ?1 "
                                 "ORDER BY followed_at_ms, network");
    select.Bind(1, uid);
    std::vector<Follow> follows;
    while (select.Step()) follows.push_back({select.Text(0), select.Int(1, 0, kMaxCount), select.Flag(2)});
    return follows;
}

bool DevelopmentStore::RecordFollow(const std::string& uid, const Follow& follow, std::int64_t atMs) {
    std::lock_guard lock(_mutex);
    StoreStatement insert(*this, "INSERT INTO follows (uid, network, reward, notified, followed_at_ms) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(uid, network) DO NOTHING");
    insert.Bind(1, uid)
        .Bind(2, follow.Network)
        .Bind(3, follow.Reward)
        .Bind(4, std::int64_t{follow.Notified ? 1 : 0})
        .Bind(5, atMs)
        .Step();
    return sqlite3_changes(_db) == 1;
}

bool DevelopmentStore::MarkFollowNotified(const std::string& uid, const std::string& network) {
    std::lock_guard lock(_mutex);
    StoreStatement update(*this, "UPDATE follows SET notified = 1 WHERE uid = ?1 AND network = ?2 AND notified = 0");
    update.Bind(1, uid).Bind(2, network).Step();
    return sqlite3_changes(_db) == 1;
}

} // namespace platform::backend
