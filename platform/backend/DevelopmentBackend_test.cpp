#include "platform/backend/DevelopmentBackend.h"

#include "platform/backend/CallableWire.h"
#include "platform/backend/EmailAuthProvider.h"
#include "platform/backend/FunctionsException.h"
#include "platform/backend/RequestSignature.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

using namespace platform::backend;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kKey = "DEVKEYABCDEFGHIJKL";

class DevelopmentBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("devbackend-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        Boot();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void Boot(std::vector<DevelopmentBackend::Avatar> avatars = {}, int periodMaximum = 25) {
        backend.reset();
        DevelopmentBackend::Options options;
        options.Avatars = std::move(avatars);
        options.DataFolder = folder;
        options.SigningKey = kKey;
        options.TokenKey = "token-key-for-tests";
        options.Auth.Now = [this] { return now; };
        options.Rules.PointsPerLevel = 10;
        options.Rules.PeriodMaximum = periodMaximum;
        backend = std::make_unique<DevelopmentBackend>(options);
    }

    IBackendTransport::Account SignUp(const std::string& email) {
        return backend->SignUp(email, "correct horse battery").GetResult();
    }

    // Calls a function as the client does: the data signed for the uid, the id token alongside.
    Json Call(const std::string& function, Json data, const std::optional<std::string>& idToken,
              const std::optional<std::string>& signedUid, const std::string& key = kKey) {
        if (!data.is_object()) data = Json::object();
        data["sig"] = ComputeSignature(data, signedUid, key);
        IBackendTransport::CallableRequest request{function, CallableWire::EncodeRequest(data), idToken};
        return CallableWire::DecodeReply(backend->Handle(request));
    }

    std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const FunctionsException& e) {
            return std::string(FunctionsException::StatusName(e.ErrorCode())) + " " + e.Message();
        }
        return "no error";
    }

    std::filesystem::path folder;
    std::chrono::system_clock::time_point now = std::chrono::sys_days(std::chrono::year{2026} / 12 / 26) + std::chrono::hours(9);
    std::unique_ptr<DevelopmentBackend> backend;
};

} // namespace

TEST_F(DevelopmentBackendTest, RefusesWrongSignaturesAndTokensThatDoNotMatch) {
    auto jane = SignUp("jane@example.com");
    auto john = SignUp("john@example.com");
    Json data = {{"bundleid", "com.tessary.game"}};
    EXPECT_NO_THROW(Call("vantorsdk-userRewardConfig", data, jane.IdToken, jane.Uid));

    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-userRewardConfig", data, jane.IdToken, jane.Uid, "WRONGKEYABCDEFGHIJ"); }),
              "PERMISSION_DENIED The request signature is not valid.");
    // Signed while still signed out, sent with the new token: accepted, the token says who calls.
    EXPECT_NO_THROW(Call("vantorsdk-userRewardConfig", data, jane.IdToken, std::nullopt));
    // Signed for another account than the token's: the envelope's uid is never trusted.
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-levelComplete", data, jane.IdToken, john.Uid); }),
              "PERMISSION_DENIED The request signature is not valid.");
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-levelComplete", data, std::string("not.a.token"), jane.Uid); }),
              "UNAUTHENTICATED The id token is not valid.");
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-levelComplete", data, std::nullopt, std::nullopt); }),
              "UNAUTHENTICATED The function must be called while authenticated.");
    EXPECT_EQ(ErrorOf([&] { Call("noSuchFunction", data, std::nullopt, std::nullopt); }).rfind("NOT_FOUND", 0), 0u);
}

TEST_F(DevelopmentBackendTest, LevelsEarnPointsUpToThePeriodMaximum) {
    auto jane = SignUp("jane@example.com");
    struct Step {
        int awarded;
        int balance;
        bool periodMax;
        int celebration;
    };
    const Step steps[] = {{10, 10, false, 1}, {10, 20, false, 1}, {5, 25, true, 1}, {0, 25, true, 0}};
    for (const auto& step : steps) {
        auto reply = Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
        EXPECT_EQ(reply["pointsAwarded"], step.awarded);
        EXPECT_EQ(reply["vantorPoints"], step.balance);
        EXPECT_EQ(reply["hasEarnedPeriodMax"], step.periodMax);
        EXPECT_EQ(reply["hasEarnedMaxLoyaltyPoints"], step.periodMax);
        EXPECT_EQ(reply["celebrationLevel"], step.celebration);
    }
    // A new period starts from nothing, the balance stays.
    now += std::chrono::hours(24);
    jane = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
               .GetResult(); // the old id token has expired
    auto reply = Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(reply["pointsAwarded"], 10);
    EXPECT_EQ(reply["vantorPoints"], 35);
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-levelComplete", {{"earnedVantorPoints", "many"}}, jane.IdToken, jane.Uid); }),
              "INVALID_ARGUMENT earnedVantorPoints must be a whole number of points");
}

TEST_F(DevelopmentBackendTest, EachRewardedLevelUsesOnePartyPowerUntilTheNextPeriodRefillsIt) {
    Boot({}, 1000); // the points maximum is far away: only the party power limits
    auto jane = SignUp("jane@example.com");
    EXPECT_EQ(Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid)["partyPower"], 5);
    struct Step {
        int awarded;
        int balance;
        int partyPower;
        bool periodMax;
    };
    const Step steps[] = {{10, 10, 4, false}, {10, 20, 3, false}, {10, 30, 2, false},
                          {10, 40, 1, false}, {10, 50, 0, true},  {0, 50, 0, true}};
    int level = 0;
    for (const auto& step : steps) {
        ++level;
        auto reply = Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
        EXPECT_EQ(reply["pointsAwarded"], step.awarded) << "level " << level;
        EXPECT_EQ(reply["vantorPoints"], step.balance) << "level " << level;
        EXPECT_EQ(reply["partyPower"], step.partyPower) << "level " << level;
        EXPECT_EQ(reply["maxPartyPower"], 5) << "level " << level;
        EXPECT_EQ(reply["hasEarnedPeriodMax"], step.periodMax) << "level " << level;
        EXPECT_EQ(reply["hasEarnedMaxLoyaltyPoints"], step.periodMax) << "level " << level;
    }
    // What is used survives a restart on the same folder.
    Boot({}, 1000);
    jane = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
               .GetResult();
    auto config = Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(config["partyPower"], 0);
    EXPECT_EQ(config["hasEarnedMaxLoyaltyPoints"], true);

    now += std::chrono::hours(24); // the next period
    jane = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
               .GetResult();
    config = Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(config["partyPower"], 5);
    EXPECT_EQ(config["hasEarnedMaxLoyaltyPoints"], false);
    auto reply = Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(reply["pointsAwarded"], 10);
    EXPECT_EQ(reply["partyPower"], 4);
}

TEST_F(DevelopmentBackendTest, ADataFolderFromBeforePartyPowerKeepsItsBalances) {
    auto jane = SignUp("jane@example.com");
    Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    backend.reset();
    // The balances table as earlier runs wrote it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / DevelopmentBackend::kDatabaseFileName).string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "ALTER TABLE balances DROP COLUMN period_levels_rewarded", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    Boot();
    jane = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
               .GetResult();
    auto config = Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(config["vantorPoints"], 10);
    EXPECT_EQ(config["partyPower"], 5);
    EXPECT_EQ(Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid)["partyPower"], 4);
}

TEST_F(DevelopmentBackendTest, AccountsBalancesAndTermsSurviveARestartOnTheSameFolder) {
    auto jane = SignUp("jane@example.com");
    Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    Call("termsAgreement", {{"termsAgreedAt", 1766739600000.0}, {"termsAgreedVersion", "3"}}, jane.IdToken, jane.Uid);

    Boot();
    auto again = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
                     .GetResult();
    EXPECT_EQ(again.Uid, jane.Uid);
    auto config = Call("vantorsdk-userRewardConfig", Json::object(), again.IdToken, again.Uid);
    EXPECT_EQ(config["vantorPoints"], 10);
    EXPECT_EQ(config["termsVersion"], "3");
    EXPECT_EQ(config["termsAgreedAt"], 1766739600000);
    EXPECT_THROW(backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "wrong")).GetResult(),
                 std::exception);
}

TEST_F(DevelopmentBackendTest, TheAvatarCatalogueListsTheConfiguredPicturesByCategory) {
    Boot({{"Animals", "aa11", "http://127.0.0.1:1/aa11.png"},
          {"Shapes", "bb22", "http://127.0.0.1:1/bb22.png"},
          {"Animals", "cc33", "http://127.0.0.1:1/cc33.jpg"}});
    auto avatars = Call("vantorsdk-listAvatars", Json::object(), std::nullopt, std::nullopt);
    EXPECT_EQ(avatars, Json::parse(R"({"categories": [
        {"category": "Animals", "avatars": [{"hash": "aa11", "url": "http://127.0.0.1:1/aa11.png", "sort": 1},
                                            {"hash": "cc33", "url": "http://127.0.0.1:1/cc33.jpg", "sort": 3}]},
        {"category": "Shapes", "avatars": [{"hash": "bb22", "url": "http://127.0.0.1:1/bb22.png", "sort": 2}]}]})"));
}

TEST_F(DevelopmentBackendTest, SignedOutReadsAndTheOtherFunctions) {
    auto config = Call("vantorsdk-userRewardConfig", Json::object(), std::nullopt, std::nullopt);
    EXPECT_EQ(config["vantorPoints"], 0);
    EXPECT_TRUE(config["profile"].is_null());
    EXPECT_TRUE(config.contains("adUnitIdList"));

    auto avatars = Call("vantorsdk-listAvatars", Json::object(), std::nullopt, std::nullopt);
    ASSERT_EQ(avatars["categories"].size(), 2u);
    EXPECT_EQ(avatars["categories"][0]["avatars"].size(), 3u);

    struct Case {
        const char* version;
        bool upgrade;
    };
    Boot();
    const Case cases[] = {{"0.0.1", false}, {"1.2", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Call("requiresUpgrade", {{"appVersion", c.version}}, std::nullopt, std::nullopt)["requiresUpgrade"], c.upgrade);
    EXPECT_EQ(ErrorOf([&] { Call("requiresUpgrade", Json::object(), std::nullopt, std::nullopt); }),
              "INVALID_ARGUMENT appVersion is required");
}

TEST_F(DevelopmentBackendTest, ABattleIsTheCallersOwnAndEndsOnceEvenAfterARestart) {
    EXPECT_EQ(ErrorOf([&] { Call("startBattle", Json::object(), std::nullopt, std::nullopt); }),
              "UNAUTHENTICATED The function must be called while authenticated.");
    auto jane = SignUp("jane@example.com");
    auto john = SignUp("john@example.com");
    auto battle = Call("startBattle", Json::object(), jane.IdToken, jane.Uid);
    ASSERT_TRUE(battle["battleId"].is_string());
    const std::string id = battle["battleId"];
    EXPECT_FALSE(id.empty());
    EXPECT_FALSE(battle["opponentName"].get<std::string>().empty());
    EXPECT_GE(battle["level"].get<int>(), 1);
    EXPECT_LE(battle["level"].get<int>(), DevelopmentBackend::GameRules{}.BattleLevels);
    EXPECT_GE(battle["seed"].get<std::int64_t>(), 0);
    EXPECT_LE(battle["seed"].get<std::int64_t>(), 2147483647);
    EXPECT_NE(Call("startBattle", Json::object(), jane.IdToken, jane.Uid)["battleId"], id)
        << "every battle is new";

    // The battles are kept in the store: a restarted backend still knows this one.
    Boot();
    jane = backend
               ->SignInWithCredential(
                   EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
               .GetResult();
    john = backend
               ->SignInWithCredential(
                   EmailAuthProvider::GetCredential("john@example.com", "correct horse battery"))
               .GetResult();

    auto end = [&](const IBackendTransport::Account& who, Json data) {
        return ErrorOf([&] { Call("endBattle", std::move(data), who.IdToken, who.Uid); });
    };
    EXPECT_EQ(end(john, {{"battleId", id}, {"score", 5}}), "NOT_FOUND There is no such battle.");
    EXPECT_EQ(end(jane, {{"battleId", "no-such-battle"}, {"score", 5}}),
              "NOT_FOUND There is no such battle.");
    const std::string badScore = "INVALID_ARGUMENT score must be a whole number from 0 to 2147483647";
    const Json scores[] = {-1, 1.5, "10", 2147483648LL, true, Json::object()};
    for (const auto& score : scores)
        EXPECT_EQ(end(jane, {{"battleId", id}, {"score", score}}), badScore) << score.dump();
    EXPECT_EQ(end(jane, {{"battleId", id}}), badScore);
    EXPECT_EQ(end(jane, {{"score", 5}}), "INVALID_ARGUMENT battleId must name a battle");

    // None of the refusals ended it.
    EXPECT_EQ(end(jane, {{"battleId", id}, {"score", 0}}), "no error");
    EXPECT_EQ(end(jane, {{"battleId", id}, {"score", 5000}}),
              "FAILED_PRECONDITION This battle has already ended.");
}

TEST_F(DevelopmentBackendTest, AWonBattlePaysWhatALevelPaysAndALostOneNothing) {
    auto jane = SignUp("jane@example.com");
    auto play = [&](int margin) {
        auto battle = Call("startBattle", Json::object(), jane.IdToken, jane.Uid);
        const int opponent = DevelopmentBackend::BattleOpponentScore(battle["seed"].get<std::int64_t>());
        auto reply = Call("endBattle", {{"score", opponent + margin}, {"battleId", battle["battleId"]}},
                          jane.IdToken, jane.Uid);
        EXPECT_EQ(reply["battleId"], battle["battleId"]);
        EXPECT_EQ(reply["opponentName"], battle["opponentName"]);
        EXPECT_EQ(reply["opponentScore"], opponent);
        EXPECT_TRUE(reply.contains("adUnitIdList"))
            << "the level keys come with a whole reward configuration";
        return reply;
    };
    struct Step {
        int margin;
        bool won;
        int awarded;
        int balance;
        bool periodMax;
        int celebration;
    };
    // The period maximum of 25 applies to battles as to levels; a draw is no win.
    const Step steps[] = {{1, true, 10, 10, false, 1}, {0, false, 0, 10, false, 0},
                          {7, true, 10, 20, false, 1}, {1, true, 5, 25, true, 1},
                          {-3, false, 0, 25, true, 0}, {1, true, 0, 25, true, 0}};
    for (const auto& step : steps) {
        auto reply = play(step.margin);
        EXPECT_EQ(reply["didWin"], step.won) << step.margin;
        EXPECT_EQ(reply["pointsAwarded"], step.awarded);
        EXPECT_EQ(reply["vantorPoints"], step.balance);
        EXPECT_EQ(reply["hasEarnedPeriodMax"], step.periodMax);
        EXPECT_EQ(reply["celebrationLevel"], step.celebration);
        EXPECT_EQ(reply["streakPointsAwarded"], step.awarded > 0 ? 1 : 0);
    }
}
