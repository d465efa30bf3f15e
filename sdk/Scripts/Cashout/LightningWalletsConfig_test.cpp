/*
 * Loads wallet lists from resource files written by the test itself, and checks that a good list
 * keeps its order and that a bad record makes the whole load return null. The fixture has to boot
 * the engine first, since loading goes through its resources.
 */
#include "sdk/Scripts/Cashout/LightningWalletsConfig.h"

#include "engine/Resources.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Config::LightningWalletsConfig;

namespace {

class LightningWalletsConfigTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(LightningWalletsConfigTest, TheWalletListKeepsItsOrderAndABadWalletFailsTheLoad) {
    // The second wallet has only the two required fields, so it shows that the others may be
    // missing and then read as empty text.
    fx.WriteResource("Wallets.json", R"({"$type": "VantorSDK.Scripts.Config.LightningWalletsConfig",
        "supportedWallets": [
            {"DisplayName": "First", "BundleId": "com.example.first", "Icon": "wallet-first", "UrlScheme": "first:", "WalletID": "w1"},
            {"DisplayName": "Second", "WalletID": "w2"}]})");
    auto* wallets = engine::Resources::Load<LightningWalletsConfig>("Wallets");
    ASSERT_TRUE(wallets);
    ASSERT_EQ(wallets->SupportedWallets().size(), 2u);
    EXPECT_EQ(wallets->SupportedWallets()[0]->WalletID, "w1");
    EXPECT_EQ(wallets->SupportedWallets()[0]->UrlScheme, "first:");
    EXPECT_EQ(wallets->SupportedWallets()[1]->DisplayName, "Second");
    EXPECT_EQ(wallets->SupportedWallets()[1]->BundleId, "");

    // One fault each: a missing id, an empty id, an icon that is a number, and a list that is
    // plain text.
    const char* bad[] = {
        R"({"$type": "VantorSDK.Scripts.Config.LightningWalletsConfig", "supportedWallets": [{"DisplayName": "No id"}]})",
        R"({"$type": "VantorSDK.Scripts.Config.LightningWalletsConfig", "supportedWallets": [{"DisplayName": "x", "WalletID": ""}]})",
        R"({"$type": "VantorSDK.Scripts.Config.LightningWalletsConfig", "supportedWallets": [{"DisplayName": "x", "WalletID": "w", "Icon": 4}]})",
        R"({"$type": "VantorSDK.Scripts.Config.LightningWalletsConfig", "supportedWallets": "w1"})",
    };
    for (const char* text : bad) {
        // The same file is rewritten for each text, so a failed load must not leave anything
        // behind for the next.
        fx.WriteResource("Bad Wallets.json", text);
        EXPECT_EQ(engine::Resources::Load<LightningWalletsConfig>("Bad Wallets"), nullptr) << text;
    }
}

} // namespace
