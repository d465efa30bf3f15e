#pragma once
// The development backend's storage: users, balances, terms, reported remote configuration and battles
// in one SQLite file. Every statement is prepared with bound parameters; no text from a request ever becomes
// SQL.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace platform::backend {

class DevelopmentStore {
public:
    struct Balance {
        std::int64_t Points = 0;
        std::int64_t PeriodPoints = 0;
        std::int64_t PeriodStartMs = 0;
        std::int64_t LevelsCompleted = 0;
        std::int64_t StreakPoints = 0;
        // Levels of the current reward period that earned points: each uses one party power.
        std::int64_t PeriodLevelsRewarded = 0;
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

    // An empty path keeps everything in memory.
    explicit DevelopmentStore(const std::filesystem::path& file);
    ~DevelopmentStore();
    DevelopmentStore(const DevelopmentStore&) = delete;
    DevelopmentStore& operator=(const DevelopmentStore&) = delete;

    // Users as JSON records (the user store's own form).
    std::vector<nlohmann::ordered_json> LoadUsers();
    void SaveUser(const std::string& uid, const nlohmann::ordered_json& record);

    std::optional<Balance> LoadBalance(const std::string& uid);
    void SaveBalance(const std::string& uid, const Balance& balance);
    std::optional<Terms> LoadTerms(const std::string& uid);
    void SaveTerms(const std::string& uid, const Terms& terms);
    void SaveRemoteConfigReport(const std::string& uid, const nlohmann::ordered_json& values);
    std::optional<nlohmann::ordered_json> LoadRemoteConfigReport(const std::string& uid);
    std::optional<Battle> LoadBattle(const std::string& id);
    // Inserts or replaces the battle of that id.
    void SaveBattle(const Battle& battle);

private:
    void Execute(const char* sql);
    bool HasColumn(const char* table, const char* column);
    std::mutex _mutex;
    sqlite3* _db = nullptr;
};

} // namespace platform::backend
