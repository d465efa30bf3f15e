#include "platform/backend/DevelopmentStore.h"

#include "platform/backend/CallableWire.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/EmailAuthProvider.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/RequestSignature.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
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

    // A level report as the client sends it, at the current test time.
    std::string ReportLevel(DevelopmentBackend& backend, const IBackendTransport::Account& account, int sequence) {
        Json data = {{"currenttimeutc", rt::FormatDouble(NowMs())}, {"sequence", sequence}};
        data["sig"] = ComputeSignature(data, account.Uid, kKey);
        return backend.Handle({"vantorsdk-levelComplete", CallableWire::EncodeRequest(data), account.IdToken});
    }
    double NowMs() const { return std::chrono::duration<double, std::milli>(now.time_since_epoch()).count(); }

    fs::path folder, file;
    std::chrono::system_clock::time_point now = std::chrono::sys_days(std::chrono::year{2026} / 12 / 26);
};

// Damage is not a new start: each of these stops the backend with an error naming the file, and the
// file stays exactly as it was.
TEST_F(StoreFolderTest, ADamagedStoreIsAClearErrorAndIsNotWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"an empty file", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }, "is empty"},
        {"a dropped balances table", [](const fs::path& f) { Damage(f, "DROP TABLE balances"); },
         "lacks the table 'balances'"},
        {"a dropped users table", [](const fs::path& f) { Damage(f, "DROP INDEX users_by_email; DROP TABLE users"); },
         "lacks the table 'users'"},
        {"another schema version", [](const fs::path& f) { Damage(f, "PRAGMA user_version = 7"); },
         "has schema version 7, this build reads version 1"},
        {"a store from before schema versions",
         [](const fs::path& f) {
             fs::remove(f);
             Damage(f, "CREATE TABLE users (uid TEXT PRIMARY KEY, record TEXT NOT NULL)");
         },
         "has schema version 0, this build reads version 1"},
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
        try {
            DevelopmentBackend backend(Options());
            ADD_FAILURE() << "the damaged store was opened";
        } catch (const StorageException& e) {
            EXPECT_NE(e.Message().find("the development store '" + file.string() + "' " + c.reason), std::string::npos)
                << e.Message();
        }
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

} // namespace
} // namespace platform::backend
