// Battle mode of the development backend: "startBattle" opens a battle for the caller (a fresh id, a
// level, an opponent and a seed), "endBattle" takes the caller's score for their own open battle, beats
// it against the opponent's score (which the seed decides) and ends the battle, once. A win pays what a
// finished level pays ("vantorsdk-levelComplete": its points and period maximum); a loss pays nothing.
#include "platform/backend/DevelopmentBackend.h"

#include "platform/backend/FunctionsException.h"
#include "runtime/Guid.h"

#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <limits>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<const char*, 6> kOpponentNames = {"Ada", "Bram", "Cleo", "Dax", "Esme", "Flint"};
// Opponents reach from kLowestOpponentScore to kLowestOpponentScore + kOpponentScoreRange - 1 points.
constexpr std::int64_t kLowestOpponentScore = 100;
constexpr std::int64_t kOpponentScoreRange = 901;

std::uint64_t RandomNumber() {
    std::uint64_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
        throw FunctionsException(FunctionsErrorCode::Internal, "no random numbers for a battle");
    return value;
}

} // namespace

int DevelopmentBackend::BattleOpponentScore(std::int64_t seed) {
    const std::int64_t spread = seed % kOpponentScoreRange;
    return static_cast<int>(kLowestOpponentScore + (spread < 0 ? spread + kOpponentScoreRange : spread));
}

Json DevelopmentBackend::StartBattle(const Json&, const std::optional<std::string>& uid) {
    DevelopmentStore::Battle battle;
    battle.Uid = RequireSignedIn(uid);
    battle.Id = rt::NewGuid();
    const int levels = std::max(1, _options.Rules.BattleLevels);
    battle.Level = 1 + static_cast<std::int64_t>(RandomNumber() % static_cast<std::uint64_t>(levels));
    battle.OpponentName = kOpponentNames[RandomNumber() % kOpponentNames.size()];
    battle.Seed = static_cast<std::int64_t>(
        RandomNumber() % (static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + 1));
    battle.StartedAtMs = NowMs();
    _store->SaveBattle(battle);
    return {{"battleId", battle.Id},
            {"opponentName", battle.OpponentName},
            {"level", battle.Level},
            {"seed", battle.Seed}};
}

Json DevelopmentBackend::EndBattle(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    auto id = data.find("battleId");
    if (id == data.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
        throw FunctionsException(FunctionsErrorCode::InvalidArgument, "battleId must name a battle");
    auto score = data.find("score");
    const bool wholeScore =
        score != data.end() && score->is_number_integer() &&
        (score->is_number_unsigned()
             ? score->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
             : score->get<std::int64_t>() >= 0 &&
                   score->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
    if (!wholeScore)
        throw FunctionsException(FunctionsErrorCode::InvalidArgument,
                                 "score must be a whole number from 0 to 2147483647");
    const std::int64_t playerScore = score->get<std::int64_t>();

    Json level;
    DevelopmentStore::Battle battle;
    {
        // One end per battle: the check, the end and the award are one step of the call's transaction, for
        // every caller of every process.
        auto stored = _store->LoadBattle(id->get<std::string>());
        // Somebody else's battle is as unknown to the caller as one that never was.
        if (!stored || stored->Uid != caller)
            throw FunctionsException(FunctionsErrorCode::NotFound, "There is no such battle.");
        if (stored->Ended)
            throw FunctionsException(FunctionsErrorCode::FailedPrecondition,
                                     "This battle has already ended.");
        battle = *stored;
        battle.Ended = true;
        battle.PlayerScore = playerScore;
        battle.OpponentScore = BattleOpponentScore(battle.Seed);
        battle.DidWin = battle.PlayerScore > battle.OpponentScore;
        battle.EndedAtMs = NowMs();
        _store->SaveBattle(battle);
        if (battle.DidWin) {
            level = AwardLevel(caller, _options.Rules.PointsOfOneLevel());
        } else {
            level = RewardConfig(caller);
            level["pointsAwarded"] = 0;
            level["hasEarnedPeriodMax"] = BalanceOf(caller).PeriodPoints >= _options.Rules.PeriodMaximum;
            level["celebrationLevel"] = 0;
            level["streakPointsAwarded"] = 0;
        }
    }
    Json reply = {{"battleId", battle.Id},
                  {"opponentScore", battle.OpponentScore},
                  {"opponentName", battle.OpponentName},
                  {"didWin", battle.DidWin}};
    for (auto& [key, value] : level.items())
        reply[key] = value;
    return reply;
}

} // namespace platform::backend
