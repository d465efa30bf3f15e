/*
 * Checks how a cross-promotion entry is read from JSON, how it reports missing keys and which
 * constructor arguments it refuses. The fixture collects console errors in consoleErrors, so a
 * test can assert both the value read and what was reported on the way.
 */
#include "sdk/Scripts/Data/Model/CrossPromotionFile.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

class CrossPromotionFileTest : public RecordTest {};

TEST_F(CrossPromotionFileTest, ReadsTextsAndNothingElse) {
    auto full = CrossPromotionFile::From(
        Json{{"url", "https://cdn/b.png"}, {"bundleid", "com.maker.other"}, {"landingurl", "https://store"}});
    EXPECT_EQ(full.Url(), "https://cdn/b.png");
    EXPECT_EQ(full.BundleId(), "com.maker.other");
    EXPECT_EQ(full.LandingUrl(), "https://store");
    EXPECT_FALSE(full.IsEmpty());
    EXPECT_EQ(full.ToString(), "Url: https://cdn/b.png, BundleId: com.maker.other, LandingUrl: https://store");

    // A number under "bundleid" and an absent "landingurl" both read as "", and without the
    // staging switch nothing reaches the console.
    auto partial = CrossPromotionFile::From(Json{{"url", "https://cdn/b.png"}, {"bundleid", 5}});
    EXPECT_EQ(partial.BundleId(), "");
    EXPECT_EQ(partial.LandingUrl(), "");
    EXPECT_TRUE(partial.IsEmpty());
    EXPECT_TRUE(consoleErrors.empty());

    EXPECT_EQ(CrossPromotionFile::From(Json()), CrossPromotionFile::Empty());
    EXPECT_TRUE(CrossPromotionFile::Empty().IsEmpty());
    EXPECT_EQ(CrossPromotionFile::Empty().Url(), std::nullopt);
    EXPECT_EQ(CrossPromotionFile::Empty().ToString(), "Url: , BundleId: , LandingUrl: ");
}

TEST_F(CrossPromotionFileTest, StagingBuildsReportMissingKeysOnTheConsole) {
    // The switch has to come before From, which runs the key check. Both absent keys arrive in one
    // message, in the order of From's key list.
    UseStagingBuild();
    CrossPromotionFile::From(Json{{"url", "u"}});
    EXPECT_EQ(consoleErrors, (std::vector<std::string>{"CrossPromotionFile has missing keys: bundleid,landingurl"}));
}

TEST_F(CrossPromotionFileTest, ConstructorRefusesNullTexts) {
    struct Case {
        std::optional<std::string> url, bundleId, landingUrl;
        const char* param;
    };
    // The first case has two nulls and expects "url", which pins the order of the constructor's
    // checks.
    const Case cases[] = {{std::nullopt, std::nullopt, "", "url"},
                          {"", std::nullopt, std::nullopt, "bundleId"},
                          {"", "", std::nullopt, "landingUrl"}};
    for (const auto& c : cases) {
        try {
            CrossPromotionFile(c.url, c.bundleId, c.landingUrl);
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << c.param;
        } catch (const rt::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
    // Empty texts are accepted, yet still count as empty.
    EXPECT_TRUE(CrossPromotionFile("", "", "").IsEmpty());
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
