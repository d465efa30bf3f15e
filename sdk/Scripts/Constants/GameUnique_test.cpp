/*
 * Checks the app tables, and the constants that build on them, against the single development row.
 * Each test boots its own engine fixture before reading anything. The expectations cover exact
 * lists, letter case, unknown ids and the web sign-in address.
 */
#include "sdk/Scripts/Constants/GameUnique.h"

#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Constants/Adjust.h"
#include "sdk/Scripts/Constants/Ads.h"
#include "sdk/Scripts/Constants/URLs.h"

#include <gtest/gtest.h>

using Constants::GameUnique;

// The project's development settings hold one row: this game, under the maker's label.
TEST(GameUniqueTest, TheTablesComeFromTheDeploymentSettings) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    using Ids = GameUnique::APP_BUNDLE_ID;
    EXPECT_EQ(Ids::ALL_BUNDLE_IDS(), std::vector<std::string>{"com.tessary.game"});
    EXPECT_EQ(Ids::ANDROID_BUNDLE_IDS(), std::vector<std::string>{"com.tessary.game"});
    EXPECT_EQ(Ids::VANTOR_BUNDLE_IDS(), std::vector<std::string>{"com.tessary.game"});
    // The only row belongs to another label, so this list is empty rather than an error.
    EXPECT_TRUE(Ids::LUMENY_BUNDLE_IDS().empty());
    EXPECT_TRUE(Ids::UNRELEASED_APP_IDS().empty());

    // Mixed case on purpose: the check lowers both sides before comparing.
    EXPECT_TRUE(Ids::IsVantor("COM.Tessary.Game"));
    EXPECT_FALSE(Ids::IsLumeny("com.tessary.game"));
    EXPECT_FALSE(Ids::IsBrisko("com.tessary.game"));
    EXPECT_FALSE(Ids::IsVantor(""));
    EXPECT_TRUE(Ids::IsSelf("COM.TESSARY.GAME"));
    EXPECT_FALSE(Ids::IsSelf("com.tessary.other"));

    // Two separate reads must give equal contents, although each builds a new list.
    EXPECT_EQ(GameUnique::GAME_NAME::ValidNames(), GameUnique::GAME_NAME::ValidNames());
    EXPECT_EQ(GameUnique::GAME_NAME::ValidNames(), std::vector<std::string>{"Tessary"});
    EXPECT_EQ(GameUnique::GAME_ID_STRING::Of("com.tessary.game"), "_TESSARY");
    EXPECT_EQ(GameUnique::GAME_ID_STRING::Of("com.unknown"), "");
    auto hosts = GameUnique::DEEP_LINK_DOMAINS::PerApp();
    // An assertion that stops the test, because the subscript below would insert an empty entry
    // for a missing key.
    ASSERT_EQ(hosts.count("com.tessary.game"), 1u);
    EXPECT_EQ(hosts["com.tessary.game"].size(), 1u);

    EXPECT_EQ(Constants::Adjust::AppToken("com.tessary.game").size(), 12u);
    EXPECT_EQ(Constants::Ads::MaxSDKKey(GameUnique::PUBLISHER::VANTOR).size(), 86u);
    EXPECT_EQ(Constants::Ads::MaxSDKKey(GameUnique::PUBLISHER::BRISKO), "");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_TRUE(Constants::URLs::VANTOR_TERMS().rfind("https://", 0) == 0);
    EXPECT_TRUE(Constants::URLs::Store("com.tessary.game").find("id=com.tessary.game") != std::string::npos);
}

TEST(GameUniqueTest, TheWebSignInAddressCarriesTheAppsUrlScheme) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    EXPECT_EQ(Constants::URLs::VANTOR_WEB_AUTH_URI("https://auth.example/apple"),
              "https://auth.example/apple?game=comtessarygame");
    // An existing "GAME" parameter is matched regardless of case: it keeps its spelling and place,
    // and only its value changes from "old" to "comtessarygame".
    EXPECT_EQ(Constants::URLs::VANTOR_WEB_AUTH_URI("https://auth.example/apple?x=1&GAME=old"),
              "https://auth.example/apple?x=1&GAME=comtessarygame");
}
