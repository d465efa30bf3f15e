#include "platform/backend/DevelopmentStore.h"

#include "runtime/Json.h"
#include "runtime/Text.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::backend {

// One prepared statement, finalised when it goes out of scope. Failures name the store's file.
class StoreStatement {
public:
    StoreStatement(const DevelopmentStore& store, const char* sql) : _store(store) {
        if (sqlite3_prepare_v2(store._db, sql, -1, &_stmt, nullptr) != SQLITE_OK)
            throw StorageException(store.Failure(sqlite3_errmsg(store._db)));
    }
    ~StoreStatement() { sqlite3_finalize(_stmt); }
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
    std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    double Double(int column) const { return sqlite3_column_double(_stmt, column); }

private:
    const DevelopmentStore& _store;
    sqlite3_stmt* _stmt = nullptr;
};

namespace {

constexpr const char* kTables[] = {"users",           "balances", "terms", "remote_config_reports",
                                   "used_signatures", "battles"};

constexpr const char* kSchema = R"sql(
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
)sql";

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

} // namespace

DevelopmentStore::DevelopmentStore(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout)
    : _file(file), _name(file.empty() ? std::string("the in-memory store") : file.string()),
      _busyTimeout(busyTimeout) {
    // A store refused here is never destroyed: its connection is closed before the failure leaves.
    try {
        if (file.empty()) {
            Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
            CreateSchema();
            return;
        }
        std::error_code ec;
        auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        std::filesystem::create_directories(folder, ec);
        if (ec)
            throw StorageException("storage failure: the data folder '" + folder.string() +
                                   "' cannot be created: " + ec.message());
        if (!std::filesystem::exists(file, ec)) CreateNew();
        CheckExisting();
    } catch (...) {
        sqlite3_close(_db);
        _db = nullptr;
        throw;
    }
}

DevelopmentStore::~DevelopmentStore() {
    sqlite3_close(_db);
}

std::string DevelopmentStore::Failure(const std::string& what) const {
    return "storage failure in '" + _name + "': " + what;
}

void DevelopmentStore::Damaged(const std::string& why) const {
    throw StorageException("the development store '" + _name + "' " + why +
                           "; it was left as it is (move it away to start a new store)");
}

void DevelopmentStore::Open(int flags) {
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

void DevelopmentStore::CreateSchema() {
    Execute("BEGIN IMMEDIATE");
    try {
        Execute(kSchema);
        Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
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
        auto run = [&](const std::string& sql) {
            char* message = nullptr;
            if (error.empty() && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
                error = message ? message : "unknown error";
            sqlite3_free(message);
        };
        if (rc != SQLITE_OK) {
            error = db ? sqlite3_errmsg(db) : "out of memory";
        } else {
            run("PRAGMA journal_mode = WAL");
            run(std::string("BEGIN IMMEDIATE;") + kSchema +
                "PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;");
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

void DevelopmentStore::CheckExisting() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(_file, ec)) Damaged("is not a file");
    auto size = std::filesystem::file_size(_file, ec);
    if (ec) throw StorageException(Failure("cannot read: " + ec.message()));
    // SQLite would take an empty file for a new database and write one over it.
    if (size == 0) Damaged("is empty");
    Open(SQLITE_OPEN_READWRITE);
    std::int64_t version = 0;
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(_db, "PRAGMA user_version", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) version = sqlite3_column_int64(stmt, 0);
        std::string message = sqlite3_errmsg(_db);
        int primary = rc & 0xff;
        sqlite3_finalize(stmt);
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            Damaged("is not a development store (" + message + ")");
        if (rc != SQLITE_ROW) throw StorageException(Failure("cannot read: " + message));
    }
    if (version != kSchemaVersion)
        Damaged("has schema version " + std::to_string(version) + ", this build reads version " +
                std::to_string(kSchemaVersion));
    for (const char* name : kTables) {
        StoreStatement check(*this, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
        check.Bind(1, std::string(name));
        if (!check.Step() || check.Int(0) != 1) Damaged(std::string("lacks the table '") + name + "'");
    }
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
    Execute("BEGIN IMMEDIATE");
    ++_depth;
}

void DevelopmentStore::Commit() {
    Execute("COMMIT");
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
}

std::optional<DevelopmentStore::Balance> DevelopmentStore::LoadBalance(const std::string& uid) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this,
                          "SELECT points, period_points, period_start_ms, levels, streak_points, period_levels_rewarded "
                          "FROM balances WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return Balance{select.Int(0), select.Int(1), select.Int(2), select.Int(3), select.Int(4), select.Int(5)};
}

void DevelopmentStore::SaveBalance(const std::string& uid, const Balance& b) {
    std::lock_guard lock(_mutex);
    StoreStatement upsert(
        *this, "INSERT INTO balances (uid, points, period_points, period_start_ms, levels, streak_points, "
               "period_levels_rewarded) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(uid) DO UPDATE SET "
               "points = excluded.points, period_points = excluded.period_points, "
               "period_start_ms = excluded.period_start_ms, levels = excluded.levels, "
               "streak_points = excluded.streak_points, period_levels_rewarded = excluded.period_levels_rewarded");
    upsert.Bind(1, uid)
        .Bind(2, b.Points)
        .Bind(3, b.PeriodPoints)
        .Bind(4, b.PeriodStartMs)
        .Bind(5, b.LevelsCompleted)
        .Bind(6, b.StreakPoints)
        .Bind(7, b.PeriodLevelsRewarded)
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

bool DevelopmentStore::UseSignature(const std::string& function, const std::string& sig,
                                    std::int64_t expiresMs, std::int64_t nowMs) {
    std::lock_guard lock(_mutex);
    StoreStatement expire(*this, "DELETE FROM used_signatures WHERE expires_ms < ?1");
    expire.Bind(1, nowMs).Step();
    StoreStatement insert(*this,
                          "INSERT INTO used_signatures (function, sig, expires_ms) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT(function, sig) DO NOTHING");
    insert.Bind(1, function).Bind(2, sig).Bind(3, expiresMs).Step();
    return sqlite3_changes(_db) == 1;
}

std::optional<DevelopmentStore::Battle> DevelopmentStore::LoadBattle(const std::string& id) {
    std::lock_guard lock(_mutex);
    StoreStatement select(*this, "SELECT id, uid, level, opponent_name, seed, started_at_ms, ended, player_score, "
                                 "opponent_score, did_win, ended_at_ms FROM battles WHERE id = ?1");
    select.Bind(1, id);
    if (!select.Step()) return std::nullopt;
    return Battle{select.Text(0), select.Text(1),     select.Int(2),      select.Text(3),
                  select.Int(4),  select.Int(5),      select.Int(6) != 0, select.Int(7),
                  select.Int(8),  select.Int(9) != 0, select.Int(10)};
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

} // namespace platform::backend
