/*
 * Checks the parameter list from both sides: what a good call returns, key order included, and how
 * a repeated key fails. The fixture boots the engine on top of the backend fixture, and Keys
 * reduces a result to its key sequence so that order can be compared as a plain vector.
 */
#include "sdk/Scripts/UI/Web/GameInfoDictionary.h"

#include "engine/Application.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::Data;

namespace {

class GameIdentityTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        fx.Boot();
    }

    static std::vector<std::string> Keys(const GameInfoDictionary::GameInfo& info) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : info) keys.push_back(key);
        return keys;
    }
};

TEST_F(GameIdentityTest, GameInfoHasTheFiveIdentityPairsThenTheCallersOwn) {
    auto info = GameInfoDictionary::GetGameInfo(nullptr);
    EXPECT_EQ(Keys(info), (std::vector<std::string>{"appId", "appVersion", "sdkVersion", "gameId", "platform"}));
    EXPECT_EQ(info.at("appId"), engine::Application::identifier());
    EXPECT_EQ(info.at("appVersion"), engine::Application::version());
    EXPECT_EQ(info.at("sdkVersion"), "9.8.7");
    EXPECT_EQ(info.at("gameId"), GameConfig::GameIDString());
    EXPECT_EQ(info.at("platform"), GameConfig::GamePlatform());

    GameInfoDictionary::Parameters extra = {{"page", "inbox"}, {"theme", "dark"}};
    auto withExtra = GameInfoDictionary::GetGameInfo(&extra);
    EXPECT_EQ(Keys(withExtra),
              (std::vector<std::string>{"appId", "appVersion", "sdkVersion", "gameId", "platform", "page", "theme"}));
    EXPECT_EQ(withExtra.at("page"), "inbox");
}

TEST_F(GameIdentityTest, GameInfoRefusesAKeyTwice) {
    // The first case collides with a pair already inserted from the game's identity, the second
    // with the caller's own earlier pair. In both, the repeated key is the first one listed, so
    // front() gives the name to look for in the message.
    const GameInfoDictionary::Parameters cases[] = {
        {{"platform", "web"}},               // one of the five
        {{"page", "a"}, {"page", "b"}},      // given twice
    };
    for (const auto& extra : cases) {
        try {
            GameInfoDictionary::GetGameInfo(&extra);
            ADD_FAILURE() << "expected a failure for " << extra.front().first;
        } catch (const rt::ArgumentException& e) {
            // ParamName is the literal "key", the name of the argument; the offending key itself,
            // such as platform, is looked for in the message text.
            EXPECT_EQ(e.ParamName(), "key");
            EXPECT_NE(std::string(e.what()).find(extra.front().first), std::string::npos);
        }
    }
}

} // namespace
