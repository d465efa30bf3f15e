/*
 * Checks the key building against the id that the booted fixture supplies, then empties that id
 * and expects the same failure from each method that depends on it.
 */
#include "sdk/Scripts/Data/GameUniqueData.h"

#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VantorSDK::Scripts::Data;

namespace {

class GameUniqueDataTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The base set-up has to run first; Boot then leaves a game id in place, which the test
    // asserts before using it.
    void SetUp() override {
        BackendTestFixture::SetUp();
        fx.Boot();
    }
};

TEST_F(GameUniqueDataTest, GameKeysAppendTheGameIdWithoutASeparator) {
    const std::string id = GameConfig::GameIDString();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(GameUniqueData::GetGameIdString(), id);
    EXPECT_EQ(GameUniqueData::BuildGameKey("bestScore"), "bestScore" + id);
    EXPECT_EQ(GameUniqueData::BuildGameKey(""), id);
    auto object = GameUniqueData::GetGameKeyObject("coins", 5);
    EXPECT_EQ(object.Key, "coins" + id);
    EXPECT_EQ(object.Val, 5);
    EXPECT_EQ(GameUniqueData::ReadKey("coins" + id, "fallback"), "fallback");

    // Emptied last, because the expectations above need the booted id. ReadKey is left out of the
    // loop: it returns its default without reading the id.
    GameConfig::SetGameIDString("");
    for (const auto& call : {std::function<void()>([] { GameUniqueData::GetGameIdString(); }),
                             std::function<void()>([] { GameUniqueData::BuildGameKey("bestScore"); }),
                             std::function<void()>([] { GameUniqueData::GetGameKeyObject("coins", 1); })}) {
        try {
            call();
            ADD_FAILURE() << "expected \"GameUniqueData Broken\"";
        } catch (const rt::Exception& e) {
            EXPECT_EQ(e.Message(), "GameUniqueData Broken");
        }
    }
}

} // namespace
