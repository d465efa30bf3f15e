#include "platform/backend/DevelopmentStore.h"

#include "runtime/Exceptions.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace platform::backend {
namespace {

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK)
            throw rt::IOException(std::string("development store: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(_stmt, index, value);
        return *this;
    }
    Statement& Bind(int index, double value) {
        sqlite3_bind_double(_stmt, index, value);
        return *this;
    }
    // True while there is a row.
    bool Step() {
        int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw rt::IOException(std::string("development store: ") + sqlite3_errmsg(_db));
    }
    std::string Text(int column) const {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(_stmt, column))) : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    double Double(int column) const { return sqlite3_column_double(_stmt, column); }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

} // namespace

DevelopmentStore::DevelopmentStore(const std::filesystem::path& file) {
    std::string name = file.empty() ? std::string(":memory:") : file.string();
    if (!file.empty() && file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (sqlite3_open(name.c_str(), &_db) != SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw rt::IOException("development store: cannot open '" + name + "': " + message);
    }
    sqlite3_busy_timeout(_db, 2000);
    Execute("PRAGMA journal_mode=WAL");
    Execute("CREATE TABLE IF NOT EXISTS users (uid TEXT PRIMARY KEY, record TEXT NOT NULL)");
    Execute("CREATE TABLE IF NOT EXISTS balances (uid TEXT PRIMARY KEY, points INTEGER NOT NULL, "
            "period_points INTEGER NOT NULL, period_start_ms INTEGER NOT NULL, levels INTEGER NOT NULL, "
            "streak_points INTEGER NOT NULL)");
    // Data folders of earlier runs gain the column with nothing used.
    if (!HasColumn("balances", "period_levels_rewarded"))
        Execute("ALTER TABLE balances ADD COLUMN period_levels_rewarded INTEGER NOT NULL DEFAULT 0");
    Execute("CREATE TABLE IF NOT EXISTS terms (uid TEXT PRIMARY KEY, agreed_at REAL NOT NULL, version TEXT NOT NULL)");
    Execute("CREATE TABLE IF NOT EXISTS remote_config_reports (uid TEXT PRIMARY KEY, config TEXT NOT NULL)");
    Execute(
        "CREATE TABLE IF NOT EXISTS battles (id TEXT PRIMARY KEY, uid TEXT NOT NULL, level INTEGER NOT NULL, "
        "opponent_name TEXT NOT NULL, seed INTEGER NOT NULL, started_at_ms INTEGER NOT NULL, "
        "ended INTEGER NOT NULL, player_score INTEGER NOT NULL, opponent_score INTEGER NOT NULL, "
        "did_win INTEGER NOT NULL, ended_at_ms INTEGER NOT NULL)");
}

DevelopmentStore::~DevelopmentStore() { sqlite3_close(_db); }

bool DevelopmentStore::HasColumn(const char* table, const char* column) {
    Statement info(_db, "SELECT name FROM pragma_table_info(?1)");
    info.Bind(1, std::string(table));
    while (info.Step())
        if (info.Text(0) == column) return true;
    return false;
}

void DevelopmentStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw rt::IOException("development store: " + message);
    }
}

std::vector<nlohmann::ordered_json> DevelopmentStore::LoadUsers() {
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT record FROM users ORDER BY uid");
    std::vector<nlohmann::ordered_json> users;
    while (select.Step()) {
        auto record = nlohmann::ordered_json::parse(select.Text(0), nullptr, false);
        if (!record.is_discarded()) users.push_back(std::move(record));
    }
    return users;
}

void DevelopmentStore::SaveUser(const std::string& uid, const nlohmann::ordered_json& record) {
    std::lock_guard lock(_mutex);
    Statement upsert(_db, "INSERT INTO users (uid, record) VALUES (?1, ?2) "
                          "ON CONFLICT(uid) DO UPDATE SET record = excluded.record");
    upsert.Bind(1, uid).Bind(2, record.dump()).Step();
}

std::optional<DevelopmentStore::Balance> DevelopmentStore::LoadBalance(const std::string& uid) {
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT points, period_points, period_start_ms, levels, streak_points, period_levels_rewarded "
                          "FROM balances WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return Balance{select.Int(0), select.Int(1), select.Int(2), select.Int(3), select.Int(4), select.Int(5)};
}

void DevelopmentStore::SaveBalance(const std::string& uid, const Balance& b) {
    std::lock_guard lock(_mutex);
    Statement upsert(_db, "INSERT INTO balances (uid, points, period_points, period_start_ms, levels, streak_points, "
                          "period_levels_rewarded) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(uid) DO UPDATE SET "
                          "points = excluded.points, period_points = excluded.period_points, "
                          "period_start_ms = excluded.period_start_ms, levels = excluded.levels, "
                          "streak_points = excluded.streak_points, period_levels_rewarded = excluded.period_levels_rewarded");
    upsert.Bind(1, uid).Bind(2, b.Points).Bind(3, b.PeriodPoints).Bind(4, b.PeriodStartMs).Bind(5, b.LevelsCompleted)
        .Bind(6, b.StreakPoints)
        .Bind(7, b.PeriodLevelsRewarded)
        .Step();
}

std::optional<DevelopmentStore::Terms> DevelopmentStore::LoadTerms(const std::string& uid) {
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT agreed_at, version FROM terms WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return Terms{select.Double(0), select.Text(1)};
}

void DevelopmentStore::SaveTerms(const std::string& uid, const Terms& terms) {
    std::lock_guard lock(_mutex);
    Statement upsert(_db, "INSERT INTO terms (uid, agreed_at, version) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT(uid) DO UPDATE SET agreed_at = excluded.agreed_at, version = excluded.version");
    upsert.Bind(1, uid).Bind(2, terms.AgreedAtMs).Bind(3, terms.Version).Step();
}

void DevelopmentStore::SaveRemoteConfigReport(const std::string& uid, const nlohmann::ordered_json& values) {
    std::lock_guard lock(_mutex);
    Statement upsert(_db, "INSERT INTO remote_config_reports (uid, config) VALUES (?1, ?2) "
                          "ON CONFLICT(uid) DO UPDATE SET config = excluded.config");
    upsert.Bind(1, uid).Bind(2, values.dump()).Step();
}

std::optional<nlohmann::ordered_json> DevelopmentStore::LoadRemoteConfigReport(const std::string& uid) {
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT config FROM remote_config_reports WHERE uid = ?1");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    return nlohmann::ordered_json::parse(select.Text(0), nullptr, false);
}

std::optional<DevelopmentStore::Battle> DevelopmentStore::LoadBattle(const std::string& id) {
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT id, uid, level, opponent_name, seed, started_at_ms, ended, player_score, "
                          "opponent_score, did_win, ended_at_ms FROM battles WHERE id = ?1");
    select.Bind(1, id);
    if (!select.Step()) return std::nullopt;
    return Battle{select.Text(0), select.Text(1),     select.Int(2),      select.Text(3),
                  select.Int(4),  select.Int(5),      select.Int(6) != 0, select.Int(7),
                  select.Int(8),  select.Int(9) != 0, select.Int(10)};
}

void DevelopmentStore::SaveBattle(const Battle& b) {
    std::lock_guard lock(_mutex);
    Statement upsert(
        _db, "INSERT INTO battles (id, uid, level, opponent_name, seed, started_at_ms, ended, player_score, "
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
