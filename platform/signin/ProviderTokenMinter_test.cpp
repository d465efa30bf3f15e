#include "platform/signin/ProviderTokenMinter.h"

#include "platform/backend/AuthUserStore.h"
#include "platform/backend/ProviderTokenVerifier.h"
#include "runtime/Crypto.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <random>
#include <sstream>
#include <thread>

namespace platform::signin {
namespace {

namespace fs = std::filesystem;
using backend::IdTokenSigner;
using backend::ProviderTokenVerifier;

const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

class ProviderTokenMinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("minter-" + std::to_string(std::random_device{}()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static ProviderTokenMinter::Options At(std::chrono::system_clock::time_point now) {
        ProviderTokenMinter::Options options;
        options.Now = [now] { return now; };
        return options;
    }
    static IdTokenSigner::Check Check(const ProviderTokenMinter& verifying, const std::string& token) {
        return ProviderTokenVerifier(verifying.PublicKeyPem()).Verify(token, 1'800'000'000).Status;
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};

TEST_F(ProviderTokenMinterTest, TokensCarryTheProviderAccountAndVerifyWithThePublicKeyOnly) {
    ProviderTokenMinter minter({}, At(kNow));
    const auto token = minter.Mint("apple.com", "a-1", "pat@example.com", "Pat", "raw nonce");
    const auto checked = ProviderTokenVerifier(minter.PublicKeyPem()).Verify(token, 1'800'000'000);
    ASSERT_EQ(checked.Status, IdTokenSigner::Check::Valid);
    EXPECT_EQ(checked.Claims.dump(),
              nlohmann::ordered_json({{"iss", backend::AuthUserStore::ProviderIssuer("apple.com")},
                                      {"aud", "tessary-dev"},
                                      {"sub", "a-1"},
                                      {"email", "pat@example.com"},
                                      {"name", "Pat"},
                                      {"nonce", rt::ToHex(rt::Sha256("raw nonce"), false)},
                                      {"iat", 1'800'000'000},
                                      {"exp", 1'800'003'600}})
                  .dump());
    EXPECT_EQ(ProviderTokenVerifier(minter.PublicKeyPem()).Verify(token, 1'800'003'600).Status,
              IdTokenSigner::Check::Expired);
    // The public key is all the verifier gets: it cannot sign.
    EXPECT_EQ(minter.PublicKeyPem().find("PRIVATE"), std::string::npos);
    // A minter without a folder keeps a key of its own.
    EXPECT_EQ(Check(ProviderTokenMinter({}, At(kNow)), token), IdTokenSigner::Check::BadSignature);
}

// The key is made when first needed and kept in the folder: a later program (or one starting at the
// same moment) signs with the same key, and nothing else is left in the folder.
TEST_F(ProviderTokenMinterTest, TheKeyIsMadeOnceInTheFolderAndShared) {
    {
        ProviderTokenMinter unused(folder, At(kNow));
    }
    EXPECT_FALSE(fs::exists(folder));

    constexpr int kPrograms = 4;
    std::vector<std::unique_ptr<ProviderTokenMinter>> minters;
    for (int i = 0; i < kPrograms; ++i) minters.push_back(std::make_unique<ProviderTokenMinter>(folder, At(kNow)));
    std::vector<std::string> keys(kPrograms);
    {
        std::latch start(kPrograms);
        std::vector<std::thread> threads;
        for (int i = 0; i < kPrograms; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                keys[i] = minters[i]->PublicKeyPem();
            });
        for (auto& t : threads) t.join();
    }
    for (const auto& key : keys) EXPECT_EQ(key, keys[0]);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{ProviderTokenMinter::kKeyFileName});
    struct stat info {};
    ASSERT_EQ(::stat((folder / ProviderTokenMinter::kKeyFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ProviderTokenMinter later(folder, At(kNow));
    EXPECT_EQ(Check(*minters[0], later.Mint("google.com", "g-1", "", "")), IdTokenSigner::Check::Valid);
}

TEST_F(ProviderTokenMinterTest, AKeyFileThatIsNoKeyIsAClearErrorAndIsLeftAsItIs) {
    const auto file = folder / ProviderTokenMinter::kKeyFileName;
    // A passphrase-protected key would have OpenSSL ask for its passphrase on the terminal.
    const std::string encrypted = "-----BEGIN ENCRYPTED PRIVATE KEY-----\n"
                                  "MIHsMFcGCSqGSIb3DQEFDTBKMCkGCSqGSIb3DQEFDDAcBAhUpdwZzT5LlwICCAAw\n"
                                  "DAYIKoZIhvcNAgkFADAdBglghkgBZQMEASoEEPbrQiEPxjPr+AVakHWfLIEEgZBy\n"
                                  "jL5WWvHH8iPoR0stax831iKEgSAPXW0PuLgeF5wvhFuODJbKXpCz7I8NiGmwC4Lc\n"
                                  "IaOxBo4bYKgl90o7bqiDR7HdjTpYs+gzGrEJXXQlWVvvb8LevAUgK3N/d91uc+EW\n"
                                  "Uk5iO1LAfd1vmYlPQ+kt/nKXJFYUIFgVfSOGivFTYVqx59Z6MJf+r6FgUSMTJew=\n"
                                  "-----END ENCRYPTED PRIVATE KEY-----\n";
    const std::string texts[] = {"", "not a key", rt::EcPrivateKey::Generate().PublicKey().Pem(), encrypted};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        fs::create_directories(folder);
        std::ofstream(file, std::ios::trunc) << text;
        try {
            ProviderTokenMinter(folder, At(kNow)).Mint("google.com", "g-1", "", "");
            ADD_FAILURE() << "minted";
        } catch (const rt::IOException& e) {
            EXPECT_EQ(e.Message(), "the provider token key '" + file.string() +
                                       "' is not a P-256 private key; it was left as it is (move it away to make a new key)");
        }
        std::ifstream in(file);
        std::stringstream after;
        after << in.rdbuf();
        EXPECT_EQ(after.str(), text);
    }
}

} // namespace
} // namespace platform::signin
