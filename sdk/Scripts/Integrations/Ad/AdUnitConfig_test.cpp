#include "sdk/Scripts/Integrations/Ad/AdUnitConfig.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

using Integrations::Ad::AdUnitConfig;

class AdUnitConfigTest : public RecordTest {};

TEST_F(AdUnitConfigTest, ReadsTheThreeIdsAsTexts) {
    struct Case {
        const char* data;
        std::optional<std::string> rewarded, interstitial, banner;
        const char* failure; // nullptr: reads
    };
    const Case cases[] = {
        {R"({"rewarded": "r1", "interstitial": "i1", "banner": "NA"})", "r1", "i1", "NA", nullptr},
        {R"({})", std::nullopt, std::nullopt, std::nullopt, nullptr},
        {R"({"rewarded": null, "banner": ""})", std::nullopt, std::nullopt, "", nullptr},
        {R"({"rewarded": "r1", "interstitial": 5})", {}, {}, {}, kInvalidCast},
        {R"({"banner": true})", {}, {}, {}, kInvalidCast},
        {R"(null)", {}, {}, {}, kArgumentNull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const Json data = Json::parse(c.data);
        if (c.failure) {
            EXPECT_EQ(FailureOf([&] { AdUnitConfig::From(data); }).type, c.failure);
            continue;
        }
        auto ids = AdUnitConfig::From(data);
        EXPECT_EQ(ids->Rewarded, c.rewarded);
        EXPECT_EQ(ids->Interstitial, c.interstitial);
        EXPECT_EQ(ids->Banner, c.banner);
    }
    try {
        AdUnitConfig::From(Json());
        ADD_FAILURE() << "a null dictionary was read";
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "data");
    }
    EXPECT_TRUE(errors.empty()); // production build: no missing-key reports
}

TEST_F(AdUnitConfigTest, StagingBuildsReportTheOtherTwoKeysUnderTheFirst) {
    UseStagingBuild();
    AdUnitConfig::From(Json::parse(R"({"rewarded": "r1"})"));
    AdUnitConfig::From(Json::parse(R"({"interstitial": "i1", "banner": "b1"})"));
    EXPECT_EQ(errors, std::vector<std::string>{"rewarded; missing keys are interstitial,banner"});
}

TEST_F(AdUnitConfigTest, TextFormAndEquality) {
    auto ids = AdUnitConfig::From(Json::parse(R"({"rewarded": "r1", "banner": "NA"})"));
    EXPECT_EQ(ids->ToString(), "AdUnitIds: Rewarded 'r1', Interstitial '', Banner 'NA', Logged In: False");
    RecordHooks::IsUserDataManagerSignedIn = [] { return true; };
    EXPECT_EQ(ids->ToString(), "AdUnitIds: Rewarded 'r1', Interstitial '', Banner 'NA', Logged In: True");
    EXPECT_EQ(*ids, *AdUnitConfig::From(Json::parse(R"({"rewarded": "r1", "banner": "NA", "extra": 1})")));
    EXPECT_NE(*ids, *AdUnitConfig::From(Json::parse(R"({"rewarded": "r1", "banner": "NA", "interstitial": ""})")));
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
