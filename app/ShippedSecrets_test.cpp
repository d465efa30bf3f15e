// Nothing the program ships can sign a player in through a provider: every text of its settings, tried
// as the key of a provider token for the development player's address, is refused by the backend as the
// program builds it, and only the sign-in stand-ins' minter makes a token it takes.
#include "app/DevelopmentSettings.h"
#include "platform/backend/Base64Url.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/GoogleAuthProvider.h"
#include "platform/backend/IdTokenSigner.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Crypto.h"
#include "runtime/Json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;
using platform::backend::AuthError;
using platform::backend::FirebaseException;

void CollectTexts(const Json& value, std::vector<std::string>& texts) {
    if (value.is_string()) texts.push_back(value.get<std::string>());
    if (value.is_structured())
        for (const auto& [key, item] : value.items()) {
            texts.push_back(key);
            CollectTexts(item, texts);
        }
}

TEST(ShippedSecrets, NoShippedTextMintsAProviderToken) {
    const auto config = platform::deployment::DeploymentSettings::FindConfigDirectory();
    ASSERT_FALSE(config.empty());
    // What earlier builds shipped as the provider key, and every text the settings hold now.
    std::vector<std::string> keys = {"DEV_ONLY-provider-token-key-0123456789abcdef"};
    for (const auto& entry : std::filesystem::directory_iterator(config)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto document = rt::ParseJson(text.str());
        ASSERT_TRUE(document) << entry.path();
        CollectTexts(*document, keys);
    }
    ASSERT_GT(keys.size(), 20u);

    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    auto deployment = platform::deployment::DeploymentSettings::Load({config, {}});
    auto development = app::DevelopmentSettings::Load(config);
    platform::signin::ProviderTokenMinter::Options minting;
    minting.Now = [now] { return now; };
    auto minter = std::make_shared<platform::signin::ProviderTokenMinter>(std::filesystem::path(), minting);
    auto options = development.BackendOptions({}, deployment, minter);
    options.Auth.Now = [now] { return now; };
    platform::backend::DevelopmentBackend backend(options);
    const std::string victim = development.email;
    auto player = backend.SignUp(victim, "development password").GetResult();

    const Json claims = {{"iss", platform::backend::AuthUserStore::ProviderIssuer("google.com")},
                         {"aud", "tessary-dev"},
                         {"sub", "g-attacker"},
                         {"email", victim},
                         {"iat", 1'800'000'000},
                         {"exp", 1'800'003'600}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        const std::string token = platform::backend::IdTokenSigner(key.empty() ? " " : key).Sign(claims);
        try {
            backend.SignInWithCredential(platform::backend::GoogleAuthProvider::GetCredential(token, "")).GetResult();
            ADD_FAILURE() << "signed in";
        } catch (const FirebaseException& e) {
            EXPECT_EQ(e.ErrorCode(), static_cast<int>(AuthError::InvalidCredential));
        }
    }
    auto joined = backend
                      .SignInWithCredential(platform::backend::GoogleAuthProvider::GetCredential(
                          minter->Mint("google.com", "g-player", victim, ""), ""))
                      .GetResult();
    EXPECT_EQ(joined.Uid, player.Uid);
}

} // namespace
