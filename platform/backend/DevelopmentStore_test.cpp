#include "platform/backend/DevelopmentStore.h"

#include "platform/backend/BackendLog.h"
#include "platform/backend/CallableWire.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/EmailAuthProvider.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/GoogleAuthProvider.h"
#include "platform/backend/RequestSignature.h"
#include "platform/signin/ProviderTokenMinter.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* kKey = "DEVKEYABCDEFGHIJKL";

class StoreFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("devstore-" + std::to_string(std::random_device{}()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / DevelopmentBackend::kDatabaseFileName;
    }
    void TearDown() override { fs::remove_all(folder); }

    DevelopmentBackend::Options Options() {
        DevelopmentBackend::Options options;
        options.DataFolder = folder;
        options.SigningKey = kKey;
        options.TokenKey = "token-key-for-tests";
        options.Auth.ProviderPublicKey = [this] { return minter.PublicKeyPem(); };
        options.Auth.Now = [this] { return now; };
        // Neither the period's points nor its party power may stop a level from counting here.
        options.Rules.PeriodMaximum = 1'000'000;
        options.Rules.MaxPartyPower = 1'000'000;
        return options;
    }

    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs SQL on the file behind the store's back, as damage would.
    static void Damage(const fs::path& path, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // The first column of the first row a query of the file gives.
    static std::int64_t Number(const fs::path& path, const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const std::int64_t number = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return number;
    }

    void ExpectRefusedAtOpen(const std::string& reason) {
        try {
            DevelopmentBackend backend(Options());
            ADD_FAILURE() << "the store was opened";
        } catch (const StorageException& e) {
            EXPECT_NE(e.Message().find("the development store '" + file.string() + "' " + reason), std::string::npos)
                << e.Message();
        }
    }

    // A level report as the client sends it, at the current test time.
    std::string ReportLevel(DevelopmentBackend& backend, const IBackendTransport::Account& account, int sequence) {
        Json data = {{"currenttimeutc", rt::FormatDouble(NowMs())}, {"sequence", sequence}};
        data["sig"] = ComputeSignature(data, account.Uid, kKey);
        return backend.Handle({"vantorsdk-levelComplete", CallableWire::EncodeRequest(data), account.IdToken});
    }
    double NowMs() const { return std::chrono::duration<double, std::milli>(now.time_since_epoch()).count(); }

    fs::path folder, file;
    // Both backends of a test verify the tokens of one sign-in side.
    signin::ProviderTokenMinter minter{{}, {.Now = [this] { return now; }}};
    std::chrono::system_clock::time_point now = std::chrono::sys_days(std::chrono::year{2026} / 12 / 26);
};

// Damage is not a new start: each of these stops the backend with an error naming the file, and the
// file stays exactly as it was.
TEST_F(StoreFolderTest, ADamagedStoreIsAClearErrorAndIsNotWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string reason;
    };
    const Case cases[] = {
        {"an empty file", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }, "is empty"},
        {"a dropped balances table", [](const fs::path& f) { Damage(f, "DROP TABLE balances"); },
         "lacks the table 'balances'"},
        {"a dropped users table", [](const fs::path& f) { Damage(f, "DROP INDEX users_by_email; DROP TABLE users"); },
         "lacks the table 'users'"},
        {"a newer schema version",
         [](const fs::path& f) { Damage(f, "PRAGMA user_version = " + std::to_string(DevelopmentStore::kSchemaVersion + 1)); },
         "has schema version " + std::to_string(DevelopmentStore::kSchemaVersion + 1) + ", which this build does not read (it reads versions 1 to " +
             std::to_string(DevelopmentStore::kSchemaVersion) + ")"},
        {"a store from before schema versions",
         [](const fs::path& f) {
             fs::remove(f);
             Damage(f, "CREATE TABLE users (uid TEXT PRIMARY KEY, record TEXT NOT NULL)");
         },
         "has schema version 0, which this build does not read"},
        {"a dropped e-mail index", [](const fs::path& f) { Damage(f, "DROP INDEX users_by_email"); },
         "lacks the unique index of e-mail addresses"},
        {"an e-mail index that is not unique",
         [](const fs::path& f) { Damage(f, "DROP INDEX users_by_email; CREATE INDEX users_by_email ON users (email)"); },
         "lacks the unique index of e-mail addresses"},
        {"a dropped user-name index", [](const fs::path& f) { Damage(f, "DROP INDEX profiles_by_user_name"); },
         "lacks the unique index of user names"},
        {"a table without its column types",
         [](const fs::path& f) {
             Damage(f, "CREATE TABLE loose AS SELECT * FROM balances; DROP TABLE balances; "
                       "ALTER TABLE loose RENAME TO balances");
         },
         "holds the table 'balances' without its column types"},
        {"a deleted balance row", [](const fs::path& f) { Damage(f, "DELETE FROM balances"); },
         "holds an account without its balance"},
        {"a deleted account row", [](const fs::path& f) { Damage(f, "DELETE FROM refresh_tokens; DELETE FROM users"); },
         "holds a row of the table 'balances' without its account"},
        {"random bytes",
         [](const fs::path& f) {
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (auto& b : bytes) b = static_cast<char>(random());
             std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
         },
         "is not a development store"},
        {"a folder in its place",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directories(f / "inside");
         },
         "is not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        {
            DevelopmentBackend backend(Options());
            backend.SignUp("jane@example.com", "correct horse battery").GetResult();
        }
        c.damage(file);
        const bool isFile = fs::is_regular_file(file);
        const std::string before = isFile ? Contents(file) : std::string();
        ExpectRefusedAtOpen(c.reason);
        if (isFile) {
            EXPECT_EQ(Contents(file), before);
        }
    }
}

TEST_F(StoreFolderTest, StorageFailuresNameTheFolderOrFileAndAreNotNetworkErrors) {
    // A data folder below a plain file cannot be made.
    std::ofstream(folder / "plain-file") << "x";
    auto options = Options();
    options.DataFolder = folder / "plain-file" / "backend";
    try {
        DevelopmentBackend backend(options);
        ADD_FAILURE() << "opened";
    } catch (const StorageException& e) {
        EXPECT_EQ(e.Message().rfind("storage failure: the data folder '" + options.DataFolder.string() + "' cannot be created", 0),
                  0u)
            << e.Message();
    }

    // An account record that cannot be read fails the identity operation with a storage failure.
    DevelopmentBackend backend(Options());
    backend.SignUp("jane@example.com", "correct horse battery").GetResult();
    Damage(file, "UPDATE users SET record = '{not json'");
    try {
        backend.SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
            .GetResult();
        ADD_FAILURE() << "signed in";
    } catch (const FirebaseException& e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<int>(AuthError::Failure));
        EXPECT_NE(e.Message().find("'" + file.string() + "' holds an account record that cannot be read"),
                  std::string::npos)
            << e.Message();
    }
}

// Damage made while a backend runs is noticed where the record is read: the call fails with the
// store's message and writes nothing.
TEST_F(StoreFolderTest, DamageBelowTheTablesFailsTheCallThatReadsIt) {
    struct Case {
        const char* what;
        const char* sql;
        const char* error;
    };
    const Case cases[] = {
        {"a deleted balance row", "DELETE FROM balances", "holds an account without its balance"},
        {"points beyond what the client reads", "UPDATE balances SET points = 2147483648",
         "holds the value 2147483648 out of range in its column 'points'"},
        {"negative points", "UPDATE balances SET points = -1", "holds the value -1 out of range in its column 'points'"},
        {"a period start past the last time", "UPDATE balances SET period_start_ms = 9223372036854775807",
         "out of range in its column 'period_start_ms'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        DevelopmentBackend backend(Options());
        auto jane = backend.SignUp("jane@example.com", "correct horse battery").GetResult();
        ReportLevel(backend, jane, 1);
        Damage(file, c.sql);
        const std::string reply = ReportLevel(backend, jane, 2);
        EXPECT_NE(reply.find("INTERNAL"), std::string::npos) << reply;
        EXPECT_NE(reply.find(c.error), std::string::npos) << reply;
    }
}

// A balance stops at the largest number the client reads, with a line saying what was not added.
TEST_F(StoreFolderTest, AFullBalanceTakesNoMorePointsAndSaysSo) {
    std::vector<std::string> lines;
    BackendLog::SetSink([&](BackendLog::Level, const std::string& line) { lines.push_back(line); });
    DevelopmentBackend backend(Options());
    auto jane = backend.SignUp("jane@example.com", "correct horse battery").GetResult();
    Damage(file, "UPDATE balances SET points = 2147483640");
    EXPECT_EQ(CallableWire::DecodeReply(ReportLevel(backend, jane, 1))["pointsAwarded"], 7);
    EXPECT_EQ(CallableWire::DecodeReply(ReportLevel(backend, jane, 2))["pointsAwarded"], 0);
    auto reply = CallableWire::DecodeReply(ReportLevel(backend, jane, 3));
    EXPECT_EQ(reply["vantorPoints"], DevelopmentStore::kMaxCount);
    BackendLog::SetSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "the balance of " + jane.Uid + " is full at 2147483647 points: 3 points were not added",
                         "the balance of " + jane.Uid + " is full at 2147483647 points: 10 points were not added",
                         "the balance of " + jane.Uid + " is full at 2147483647 points: 10 points were not added"}));
}

// Another program holds the store's write lock: a call waits no longer than what is left of the run's
// bound, and then fails saying so, with nothing written.
TEST_F(StoreFolderTest, AStoreAnotherProgramHoldsIsWaitedForOnlyUntilTheDeadline) {
    auto options = Options();
    DevelopmentBackend backend(options);
    auto jane = backend.SignUp("jane@example.com", "correct horse battery").GetResult();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    options.Deadline = std::chrono::steady_clock::now();
    DevelopmentBackend bounded(options);
    const std::string reply = ReportLevel(bounded, jane, 1);
    EXPECT_NE(reply.find("storage failure in '" + file.string() + "': another program holds the store; waited 0 ms for it"),
              std::string::npos)
        << reply;
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(backend.Store().LoadBalance(jane.Uid)->Points, 0);
}

// A profile goes with its account, and its user name is free again, whatever deletes the account's rows.
TEST_F(StoreFolderTest, AProfileGoesWithItsAccount) {
    std::string jane;
    {
        DevelopmentBackend backend(Options());
        jane = backend.SignUp("jane@example.com", "correct horse battery").GetResult().Uid;
        backend.Store().SaveProfile(jane, {"Jane_D", "Jane", "aa11", 1, 2, 3});
        EXPECT_EQ(backend.Store().ProfileOwner("jane_d"), jane);
        EXPECT_EQ(backend.Store().LoadProfile(jane)->DisplayNameUpdatedAtMs, 3);
    }
    Damage(file, "PRAGMA foreign_keys = ON; DELETE FROM balances WHERE uid = '" + jane + "'; DELETE FROM users WHERE uid = '" +
                     jane + "'");
    DevelopmentBackend backend(Options());
    EXPECT_FALSE(backend.Store().LoadProfile(jane));
    EXPECT_FALSE(backend.Store().ProfileOwner("JANE_D"));
    EXPECT_EQ(Number(file, "SELECT count(*) FROM profiles"), 0);
}

class EarlierStoreTest : public StoreFolderTest {
protected:
    // A store of schema version 1 holding two accounts signed up by today's build: jane, who won three
    // levels, and joe, who had won none (version 1 made a balance with the first level).
    void WriteVersionOne(const std::string& janeBalance) {
        const fs::path today = folder / "today" / DevelopmentBackend::kDatabaseFileName;
        {
            auto options = Options();
            options.DataFolder = today.parent_path();
            DevelopmentBackend backend(options);
            jane = backend.SignUp("jane@example.com", "correct horse battery").GetResult().Uid;
            backend.SignUp("joe@example.com", "correct horse battery").GetResult();
        }
        DevelopmentStore::CreateAtVersionForTesting(file, 1);
        Damage(file, "ATTACH '" + today.string() + "' AS today; INSERT INTO users SELECT * FROM today.users; "
                     "INSERT INTO balances VALUES ('" + jane + "', " + janeBalance + ");");
        fs::remove_all(today.parent_path());
    }
    static std::int64_t VersionOf(const fs::path& path) { return Number(path, "PRAGMA user_version"); }
    std::string jane;
};

// Two backends open the same version-1 store at once, as two programs starting together would: one
// brings it forward, the other finds it done, and every account keeps its points.
TEST_F(EarlierStoreTest, IsBroughtForwardOnceWithItsPointsKept) {
    WriteVersionOne("30, 30, 0, 3, 3, 3");
    std::optional<DevelopmentBackend> first, second;
    {
        std::latch start(2);
        std::thread other([&] {
            start.arrive_and_wait();
            second.emplace(Options());
        });
        start.arrive_and_wait();
        first.emplace(Options());
        other.join();
    }
    EXPECT_EQ(VersionOf(file), DevelopmentStore::kSchemaVersion);
    auto signedIn =
        first->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery")).GetResult();
    EXPECT_EQ(signedIn.Uid, jane);
    EXPECT_EQ(CallableWire::DecodeReply(ReportLevel(*second, signedIn, 1))["vantorPoints"], 40);
    auto joe =
        second->SignInWithCredential(EmailAuthProvider::GetCredential("joe@example.com", "correct horse battery")).GetResult();
    EXPECT_EQ(first->Store().LoadBalance(joe.Uid)->Points, 0);
    // The streak kept its points, and its tokens start from the levels won.
    auto janeBalance = *first->Store().LoadBalance(jane);
    EXPECT_EQ(janeBalance.StreakPoints, 3 + 10);
    EXPECT_EQ(janeBalance.StreakTokens, 3 + 1);
    EXPECT_EQ(CallableWire::DecodeReply(ReportLevel(*first, joe, 2))["vantorPoints"], 10);
}

// A store of version 2 gains the spent signatures found by their expiry.
TEST_F(EarlierStoreTest, OfVersionTwoGainsTheIndexOfSpentSignatures) {
    DevelopmentStore::CreateAtVersionForTesting(file, 2);
    auto indexes = [&] {
        return Number(file, "SELECT count(*) FROM pragma_index_list('used_signatures') "
                            "WHERE name = 'used_signatures_by_expiry'");
    };
    ASSERT_EQ(indexes(), 0);
    DevelopmentBackend backend(Options());
    EXPECT_EQ(VersionOf(file), DevelopmentStore::kSchemaVersion);
    EXPECT_EQ(indexes(), 1);
}

// A store of version 3 gains the profiles, whose user names are unique without regard to case.
TEST_F(EarlierStoreTest, OfVersionThreeGainsTheProfilesWithTheirNamesIndex) {
    DevelopmentStore::CreateAtVersionForTesting(file, 3);
    DevelopmentBackend backend(Options());
    EXPECT_EQ(VersionOf(file), DevelopmentStore::kSchemaVersion);
    EXPECT_EQ(Number(file, "SELECT \"unique\" FROM pragma_index_list('profiles') WHERE name = 'profiles_by_user_name'"), 1);
}

// A store of version 12 gains the refresh tokens, which go with their account.
TEST_F(EarlierStoreTest, OfVersionTwelveGainsTheRefreshTokensOfEachAccount) {
    DevelopmentStore::CreateAtVersionForTesting(file, 12);
    DevelopmentBackend backend(Options());
    EXPECT_EQ(VersionOf(file), DevelopmentStore::kSchemaVersion);
    auto jane = backend.SignUp("jane@example.com", "correct horse battery").GetResult();
    EXPECT_EQ(Number(file, "SELECT count(*) FROM refresh_tokens"), 1);
    backend.Store().Transaction([&] { backend.Store().DeleteAccount(jane.Uid); });
    EXPECT_EQ(Number(file, "SELECT count(*) FROM refresh_tokens"), 0);
}

// A store of version 13 gains each player's quest progress, which goes with its account.
TEST_F(EarlierStoreTest, OfVersionThirteenGainsTheQuestProgressOfEachAccount) {
    DevelopmentStore::CreateAtVersionForTesting(file, 13);
    DevelopmentBackend backend(Options());
    EXPECT_EQ(VersionOf(file), DevelopmentStore::kSchemaVersion);
    auto jane = backend.SignUp("jane@example.com", "correct horse battery").GetResult();
    auto& store = backend.Store();
    store.Transaction([&] { store.SaveQuestProgress(jane.Uid, 20000, {"win-3", 2, false}); });
    store.Transaction([&] { store.SaveQuestProgress(jane.Uid, 20001, {"win-3", 1, true}); });
    EXPECT_EQ(store.LoadQuestProgress(jane.Uid, 20000), std::vector<DevelopmentStore::QuestProgress>{});
    EXPECT_EQ(store.LoadQuestProgress(jane.Uid, 20001), (std::vector<DevelopmentStore::QuestProgress>{{"win-3", 1, true}}));
    store.Transaction([&] { store.DeleteAccount(jane.Uid); });
    EXPECT_EQ(Number(file, "SELECT count(*) FROM quest_progress"), 0);
}

// A store of version 6 gains the cash-outs, the held requests and the survey answers.
TEST_F(EarlierStoreTest, OfVersionSixGainsTheCashOutTables) {
    DevelopmentStore::CreateAtVersionForTesting(file, 6);
    DevelopmentBackend backend(Options());
    EXPECT_EQ(VersionOf(file), DevelopmentStore::kSchemaVersion);
    EXPECT_EQ(Number(file, "SELECT count(*) FROM pragma_table_list WHERE name IN ('cashouts', 'held_cashouts', 'feedback') "
                           "AND strict = 1"),
              3);
}

// A store of version 8 gains the referral tokens (unique), the referred players and the follows.
TEST_F(EarlierStoreTest, OfVersionEightGainsTheReferralAndFollowTables) {
    DevelopmentStore::CreateAtVersionForTesting(file, 8);
    DevelopmentBackend backend(Options());
    EXPECT_EQ(VersionOf(file), DevelopmentStore::kSchemaVersion);
    EXPECT_EQ(Number(file, "SELECT count(*) FROM pragma_table_list WHERE name IN ('referral_links', 'referred_players', "
                           "'follows') AND strict = 1"),
              3);
    EXPECT_EQ(Number(file, "SELECT \"unique\" FROM pragma_index_list('referral_links') WHERE name = 'referral_links_by_token'"), 1);
}

// A store of version 11 gains the gifts redeemed and the multipliers activated.
TEST_F(EarlierStoreTest, OfVersionElevenGainsTheRewardOfferTables) {
    DevelopmentStore::CreateAtVersionForTesting(file, 11);
    DevelopmentBackend backend(Options());
    EXPECT_EQ(VersionOf(file), DevelopmentStore::kSchemaVersion);
    EXPECT_EQ(Number(file, "SELECT count(*) FROM pragma_table_list WHERE name IN ('gift_redemptions', 'multiplier_activations') "
                           "AND strict = 1"),
              2);
}

// A store of version 9 keeps its cash-outs as paid to an address, with no wallet or link.
TEST_F(EarlierStoreTest, OfVersionNineKeepsItsCashOutsAsPaidToAnAddress) {
    DevelopmentStore::CreateAtVersionForTesting(file, 9);
    Damage(file, "INSERT INTO users (uid, email, record) VALUES ('u1', 'jane@example.com', '{}');"
                 "INSERT INTO balances (uid, points, period_points, period_start_ms, levels, streak_points, "
                 "period_levels_rewarded) VALUES ('u1', 0, 0, 0, 0, 0, 0);"
                 "INSERT INTO cashouts VALUES ('c1', 'u1', 'jane@example.com', 'Coinbase', 'Bitcoin', 'BTC', '0.1', '0.1', "
                 "10, 1, 2, 0);");
    DevelopmentBackend backend(Options());
    EXPECT_EQ(VersionOf(file), DevelopmentStore::kSchemaVersion);
    auto last = backend.Store().LoadLastCashout("u1");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Email, "jane@example.com");
    EXPECT_EQ(last->WalletId, "");
    EXPECT_EQ(last->Lnurl, "");
}

// A store of version 10 gains the players' messages.
TEST_F(EarlierStoreTest, OfVersionTenGainsTheMessages) {
    DevelopmentStore::CreateAtVersionForTesting(file, 10);
    DevelopmentBackend backend(Options());
    EXPECT_EQ(VersionOf(file), DevelopmentStore::kSchemaVersion);
    EXPECT_EQ(Number(file, "SELECT count(*) FROM pragma_table_list WHERE name = 'messages' AND strict = 1"), 1);
}

// A version-1 store whose rows do not fit the typed tables stays at version 1, exactly as it was.
TEST_F(EarlierStoreTest, ThatDoesNotFitIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* what;
        const char* janeBalance;
        const char* damage;
        const char* reason;
    };
    const Case cases[] = {
        {"text points", "'many', 30, 0, 3, 3, 3", "",
         "cannot be brought from schema version 1 to 2 (cannot store TEXT value in INTEGER column balances.points)"},
        {"a balance without its account", "30, 30, 0, 3, 3, 3", "DELETE FROM users WHERE email = 'jane@example.com'",
         "holds a row of the table 'balances' without its account"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteVersionOne(c.janeBalance);
        Damage(file, std::string(c.damage) + ";");
        const std::string before = Contents(file);
        ExpectRefusedAtOpen(c.reason);
        EXPECT_EQ(Contents(file), before);
        EXPECT_EQ(VersionOf(file), 1);
    }
}

// Two backends on one folder (two connections, as two processes have), each reporting 20 levels at
// once and signing up the same addresses: the balance is exactly the sum, one account per address.
TEST_F(StoreFolderTest, TwoBackendsOnOneFolderLoseNoPointsAndShareOneAccountPerAddress) {
    DevelopmentBackend first(Options());
    DevelopmentBackend second(Options());
    DevelopmentBackend* backends[] = {&first, &second};
    auto jane = first.SignUp("jane@example.com", "correct horse battery").GetResult();
    // Tokens of one backend are good at the other: they share the token key and the accounts.
    auto janeThere = second.SignInWithCredential(EmailAuthProvider::GetCredential("JANE@example.com", "correct horse battery"))
                         .GetResult();
    ASSERT_EQ(janeThere.Uid, jane.Uid);

    constexpr int kLevelsEach = 20;
    constexpr int kAddresses = 5;
    std::latch start(2 * kLevelsEach + 2 * kAddresses);
    std::vector<std::string> levelReplies(2 * kLevelsEach);
    std::vector<std::string> signUps(2 * kAddresses);
    std::vector<std::thread> threads;
    for (int b = 0; b < 2; ++b) {
        for (int i = 0; i < kLevelsEach; ++i) {
            threads.emplace_back([&, b, i] {
                start.arrive_and_wait();
                levelReplies[b * kLevelsEach + i] = ReportLevel(*backends[b], b == 0 ? jane : janeThere, b * kLevelsEach + i);
            });
        }
        for (int a = 0; a < kAddresses; ++a) {
            threads.emplace_back([&, b, a] {
                start.arrive_and_wait();
                // The same address, written differently at each backend.
                std::string email = (b == 0 ? "player" : "PLAYER") + std::to_string(a) + "@example.com";
                try {
                    backends[b]->SignUp(email, "correct horse battery").GetResult();
                    signUps[b * kAddresses + a] = "created";
                } catch (const FirebaseException& e) {
                    signUps[b * kAddresses + a] = std::to_string(e.ErrorCode());
                }
            });
        }
    }
    for (auto& t : threads) t.join();

    for (const auto& reply : levelReplies) EXPECT_EQ(CallableWire::DecodeReply(reply)["pointsAwarded"], 10);
    EXPECT_EQ(first.Store().LoadBalance(jane.Uid)->Points, 2 * kLevelsEach * 10);
    EXPECT_EQ(second.Store().LoadBalance(jane.Uid)->LevelsCompleted, 2 * kLevelsEach);
    const std::string taken = std::to_string(static_cast<int>(AuthError::EmailAlreadyInUse));
    for (int a = 0; a < kAddresses; ++a) {
        SCOPED_TRACE(a);
        std::multiset<std::string> outcomes{signUps[a], signUps[kAddresses + a]};
        EXPECT_EQ(outcomes, (std::multiset<std::string>{"created", taken}));
    }
    EXPECT_EQ(first.Store().LoadUsers().size(), 1u + kAddresses);
}

// Expired signature records go a few per accepted call, oldest first, so no call pays for all the calls
// before it; one whose window has ended counts as gone before it is swept.
TEST_F(StoreFolderTest, SpentSignaturesAreSweptAFewAtATimeOnceTheirWindowEnds) {
    DevelopmentBackend backend(Options());
    auto& store = backend.Store();
    auto records = [&] { return Number(file, "SELECT count(*) FROM used_signatures"); };
    // 40 records whose windows end one after the other, at 1,000,000 ms and after.
    constexpr int kSpent = 40;
    constexpr std::int64_t kEnd = 1'000'000, kAfter = kEnd + kSpent;
    const int per = DevelopmentStore::kSignaturesSweptPerCall;
    ASSERT_EQ(per, 16) << "the figures below assume batches of 16";
    for (int i = 0; i < kSpent; ++i) ASSERT_TRUE(store.UseSignature("f", "old-" + std::to_string(i), kEnd + i, kEnd - 1));
    EXPECT_FALSE(store.UseSignature("f", "old-0", kAfter + 500, kEnd)); // still inside its window
    EXPECT_EQ(records(), kSpent);

    // The first call after them takes the 16 oldest and adds its own.
    EXPECT_TRUE(store.UseSignature("f", "new-0", kAfter + 1000, kAfter));
    EXPECT_EQ(records(), kSpent - 16 + 1);
    // The newest of them, not swept yet, is accepted again (its window has ended); that call takes the
    // next 16.
    EXPECT_TRUE(store.UseSignature("f", "old-39", kAfter + 1000, kAfter));
    EXPECT_EQ(records(), kSpent - 32 + 1);
    // The next call takes the other 7; old-39 has a window again and stays.
    EXPECT_TRUE(store.UseSignature("f", "new-1", kAfter + 1000, kAfter));
    EXPECT_EQ(records(), 3);
    EXPECT_FALSE(store.UseSignature("f", "old-39", kAfter + 1000, kAfter + 1));
}

// An operation reads the accounts it needs as the store holds them at that moment, by uid, by address
// and by provider account: what another backend on the folder changed a moment ago is what it sees.
TEST_F(StoreFolderTest, AnOperationReadsEachAccountItNeedsAsTheStoreHoldsItNow) {
    using Account = IBackendTransport::Account;
    const std::string password = "correct horse battery";
    auto google = [this](DevelopmentBackend&) {
        return GoogleAuthProvider::GetCredential(minter.Mint("google.com", "g-jane", "", ""), "");
    };
    struct Case {
        const char* what;
        // Done at the other backend, after Jane signed up there.
        std::function<void(DevelopmentBackend& other, const Account& jane)> change;
        // Done here: the account it reaches (or the failure's code).
        std::function<std::string(DevelopmentBackend& here, const Account& jane)> check;
        bool reachesJane;
    };
    auto uidOrCode = [](auto&& operation) -> std::string {
        try {
            return operation().Uid;
        } catch (const FirebaseException& e) {
            return "code " + std::to_string(e.ErrorCode());
        }
    };
    const Case cases[] = {
        {"by address, written in another case", [](DevelopmentBackend&, const Account&) {},
         [&](DevelopmentBackend& here, const Account&) {
             return uidOrCode([&] {
                 return here.SignInWithCredential(EmailAuthProvider::GetCredential("JANE@Example.com", password)).GetResult();
             });
         },
         true},
        {"by uid, from a token of the other backend", [](DevelopmentBackend&, const Account&) {},
         [&](DevelopmentBackend& here, const Account& jane) {
             return uidOrCode([&] { return here.Lookup(jane.IdToken).GetResult(); });
         },
         true},
        {"by the new address after a change",
         [](DevelopmentBackend& other, const Account& jane) {
             other.UpdateEmail(jane.IdToken, "jane.doe@example.com").GetResult();
         },
         [&](DevelopmentBackend& here, const Account&) {
             return uidOrCode([&] {
                 return here.SignInWithCredential(EmailAuthProvider::GetCredential("jane.doe@example.com", password)).GetResult();
             });
         },
         true},
        {"the old address is free after a change",
         [](DevelopmentBackend& other, const Account& jane) {
             other.UpdateEmail(jane.IdToken, "jane.doe@example.com").GetResult();
         },
         [&](DevelopmentBackend& here, const Account&) {
             return uidOrCode([&] { return here.SignUp("jane@example.com", password).GetResult(); });
         },
         false},
        {"by a provider account linked there",
         [&](DevelopmentBackend& other, const Account& jane) { other.Link(jane.IdToken, google(other)).GetResult(); },
         [&](DevelopmentBackend& here, const Account&) {
             return uidOrCode([&] { return here.SignInWithCredential(google(here)).GetResult(); });
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        DevelopmentBackend here(Options());
        // The account exists before the other backend starts, so nothing of it came from this one.
        here.Lookup("not a token").Exception();
        DevelopmentBackend other(Options());
        auto jane = other.SignUp("jane@example.com", password).GetResult();
        c.change(other, jane);
        const std::string reached = c.check(here, jane);
        if (c.reachesJane) {
            EXPECT_EQ(reached, jane.Uid);
        } else {
            EXPECT_NE(reached, jane.Uid);
            EXPECT_EQ(reached.rfind("code ", 0), std::string::npos) << reached;
        }
    }
}

} // namespace
} // namespace platform::backend
