// The shipped configuration assets of the interface kit load against the program's templates.
#include "sdk/Registration.h"

#include "engine/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Cashout/LightningWalletsConfig.h"
#include "sdk/Scripts/Config/BlockingOverlay.h"
#include "sdk/Scripts/Config/LoadingOverlay_SO.h"
#include "sdk/Scripts/Effects/BlurredBlockingOverlay.h"
#include "sdk/Scripts/Helper/RequiredChecker.h"
#include "sdk/Scripts/Trivia/TriviaFactsSO.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace VantorSDK::Scripts;

// Each ASSERT guards the pointer used right after it, so a missing asset ends the test with a
// message instead of a crash.
TEST(ShippedInterfaceAssetsTest, OverlaysTriviaAndWalletsLoadFromTheProgramsResources) {
    engine::testing::EngineFixture fx;
    fx.options().resourcesRoot.clear(); // the program's own assets
    fx.Create();
    // Registered after Create and before Boot, so the program's templates are known by the time
    // the assets below are loaded.
    VantorSDK::RegisterTemplates();
    fx.Boot();

    auto* blocking = Config::BlockingOverlay::Retrieve();
    ASSERT_NE(blocking, nullptr);
    // The checker is judged by what it logs, not by a result; the single search for its error line
    // further down covers this asset and the loading overlay together.
    Helper::RequiredChecker::CheckForMissingRequiredFields(blocking, true);
    auto* overlay = blocking->CreateBlockingOverlay(false);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeInHierarchy());
    auto* blur = blocking->CreateBlurOverlay(false);
    ASSERT_NE(blur, nullptr);
    // The blurred overlay blurs its own background.
    ASSERT_TRUE(blur->blurHelper);
    EXPECT_NE(blur->blurHelper->RuntimeMaterial(), nullptr);

    auto* loading = engine::Resources::Load<Config::LoadingOverlay_SO>("Loading Overlay");
    ASSERT_NE(loading, nullptr);
    Helper::RequiredChecker::CheckForMissingRequiredFields(loading, true);
    EXPECT_FALSE(fx.HasLine(engine::LogType::Error, "is required but not assigned")) << "both overlays are complete";
    EXPECT_NE(loading->Create().overlay(), nullptr);

    auto* facts = engine::Resources::Load<Trivia::TriviaFactsSO>("Trivia Facts");
    ASSERT_NE(facts, nullptr);
    EXPECT_GE(facts->_triviaFacts.size(), 3u);
    // A fact with empty text would still count towards the three required above, so each text is
    // checked too.
    for (const auto& fact : facts->_triviaFacts) EXPECT_FALSE(fact.TriviaText.empty());

    auto* wallets = engine::Resources::Load<Config::LightningWalletsConfig>("Lightning Wallets");
    ASSERT_NE(wallets, nullptr);
    ASSERT_FALSE(wallets->SupportedWallets().empty());
    // The set drops repeats: ids a, b, a would leave 2 entries against 3 wallets and fail the
    // comparison below.
    std::set<std::string> ids;
    for (const auto& wallet : wallets->SupportedWallets()) ids.insert(wallet->WalletID);
    EXPECT_EQ(ids.size(), wallets->SupportedWallets().size()); // one id per wallet
}
