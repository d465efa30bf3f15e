/*
 * Tests the id set in three areas: reading from JSON with its failures and missing-key reports,
 * the rules for emptiness, text, equality and hash, and the trip through the preference store.
 * Table cases are traced by a text of their own, so a failure points to its row. The store test
 * uses a separate fixture because it boots and restarts an engine.
 */
#include "sdk/Scripts/Integrations/Ad/AdUnitConfig.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include "engine/testing/EngineFixture.h"

#include <functional>

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

using Integrations::Ad::AdUnitConfig;

class AdUnitConfigTest : public RecordTest {};

TEST_F(AdUnitConfigTest, ReadsTheThreeIdsAsTexts) {
    // When failure is set, the three expected ids are ignored and only the kind of exception is
    // compared.
    struct Case {
        const char* data;
        std::optional<std::string> rewarded, interstitial, banner;
        const char* failure; // nullptr: reads
    };
    // The third row shows that an explicit JSON null reads like an absent key, while "" stays a
    // present, empty id. The two invalid-cast rows show that numbers and booleans are not turned
    // into text; in the second of them the absent keys before "banner" do not hide the failure.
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
    // The table compares the failure's type alone; this part also checks the parameter it names. A
    // default-constructed Json is null.
    try {
        AdUnitConfig::From(Json());
        ADD_FAILURE() << "a null dictionary was read";
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "data");
    }
    EXPECT_TRUE(errors.empty()); // production build: no missing-key reports
}

TEST_F(AdUnitConfigTest, StagingBuildsReportWhichOfTheThreeKeysAreMissing) {
    UseStagingBuild();
    AdUnitConfig::From(Json::parse(R"({"rewarded": "r1"})"));
    AdUnitConfig::From(Json::parse(R"({"interstitial": "i1", "banner": "b1"})"));
    AdUnitConfig::From(Json::parse(R"({"rewarded": "r1", "interstitial": "i1", "banner": "NA"})"));
    AdUnitConfig::LogAnyMissingKeys(Json::object());
    // Four calls leave three lines, because the third dictionary has all the keys and adds none.
    // Within a line the names follow the order rewarded, interstitial, banner.
    EXPECT_EQ(errors, (std::vector<std::string>{"AdUnitConfig; missing keys are interstitial,banner",
                                                "AdUnitConfig; missing keys are rewarded",
                                                "AdUnitConfig; missing keys are rewarded,interstitial,banner"}));
}

TEST_F(AdUnitConfigTest, TextFormAndEquality) {
    auto ids = AdUnitConfig::From(Json::parse(R"({"rewarded": "r1", "banner": "NA"})"));
    EXPECT_EQ(ids->ToString(), "AdUnitIds: Rewarded 'r1', Interstitial '', Banner 'NA', Logged In: False");
    // Replacing the hook changes the text of the same object, which shows that the sign-in state
    // is not stored with the ids.
    RecordHooks::IsUserDataManagerSignedIn = [] { return true; };
    EXPECT_EQ(ids->ToString(), "AdUnitIds: Rewarded 'r1', Interstitial '', Banner 'NA', Logged In: True");
    // An unknown key such as "extra" is ignored and leaves the value equal.
    EXPECT_EQ(*ids, *AdUnitConfig::From(Json::parse(R"({"rewarded": "r1", "banner": "NA", "extra": 1})")));
    // A null and an empty interstitial id print the same but do not compare equal.
    EXPECT_NE(*ids, *AdUnitConfig::From(Json::parse(R"({"rewarded": "r1", "banner": "NA", "interstitial": ""})")));
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

using Integrations::Ad::AdUnitConfig;

TEST_F(AdUnitConfigTest, EmptyAndAllNaAsTheMediatorAsksThem) {
    struct Case {
        AdUnitConfig ids;
        bool empty, allNa;
        const char* shortText;
    };
    // IsEmpty treats "NA" as an id like others, so AllNa is not empty although it switches every
    // format off. The last row shows that the match with "NA" depends on case: one "na" makes
    // AreAllNA false. A default value and Empty() share the short text ",,", so that text cannot
    // tell null from "".
    const Case cases[] = {
        {AdUnitConfig("r1", "i1", "NA"), false, false, "r1,i1,NA"},
        {AdUnitConfig("r1", " ", "b1"), true, false, "r1, ,b1"}, // a blank interstitial id is no id
        {AdUnitConfig(" ", "i1", "b1"), false, false, " ,i1,b1"}, // a blank rewarded one still counts
        {AdUnitConfig("", "i1", "b1"), true, false, ",i1,b1"},
        {AdUnitConfig("r1", "i1", ""), true, false, "r1,i1,"},
        {AdUnitConfig(), true, false, ",,"},
        {AdUnitConfig::Empty(), true, false, ",,"},
        {AdUnitConfig::AllNa(), false, true, "NA,NA,NA"},
        {AdUnitConfig("NA", "NA", "na"), false, false, "NA,NA,na"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortText);
        EXPECT_EQ(c.ids.IsEmpty(), c.empty);
        EXPECT_EQ(c.ids.AreAllNA(), c.allNa);
        EXPECT_EQ(c.ids.ToShortString(), c.shortText);
    }
}

TEST_F(AdUnitConfigTest, CheckedConstructorsCopiesEqualityAndHash) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Each row passes a single null, and its name doubles as the parameter name expected in the
    // exception.
    const Case refused[] = {
        {"rewarded", [] { AdUnitConfig(std::nullopt, "i", "b"); }},
        {"interstitial", [] { AdUnitConfig("r", std::nullopt, "b"); }},
        {"banner", [] { AdUnitConfig("r", "i", std::nullopt); }},
        {"other", [] { AdUnitConfig(std::shared_ptr<const AdUnitConfig>()); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        try {
            c.make();
            // Reached only if the constructor accepted the null. ADD_FAILURE records the failure
            // without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "made";
        } catch (const rt::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), c.name);
        }
    }

    const AdUnitConfig ids("r1", "i1", "NA");
    const AdUnitConfig copy(std::make_shared<const AdUnitConfig>(ids));
    EXPECT_EQ(copy, ids);
    EXPECT_EQ(ids.Clone(), ids);
    EXPECT_EQ(ids.Clone().GetHashCode(), ids.GetHashCode());
    // Equal values must hash equally, or unordered containers would not find them; the std::hash
    // specialisation is therefore checked beside GetHashCode.
    EXPECT_EQ(std::hash<AdUnitConfig>{}(copy), std::hash<AdUnitConfig>{}(ids));
    // Each id counts, in its place: swapping two changes the value and (here) its hash.
    const AdUnitConfig swapped("i1", "r1", "NA");
    EXPECT_NE(swapped, ids);
    EXPECT_NE(swapped.GetHashCode(), ids.GetHashCode());
    EXPECT_NE(AdUnitConfig("r1", "i1", "na"), ids); // ordinal comparison
    // A null id hashes as 0, an empty one as the empty text's hash: the values differ.
    EXPECT_NE(AdUnitConfig(), AdUnitConfig::Empty());
    // With all ids null the formula stays at 0: 0 · 397 xor 0, twice over.
    EXPECT_EQ(AdUnitConfig().GetHashCode(), 0);
}

class AdUnitConfigStoreTest : public engine::testing::EngineTest {};

TEST_F(AdUnitConfigStoreTest, SavedIdsComeBackAndAFreshInstallHasNone) {
    fx.Boot();
    // Nothing has been saved yet, so the absent preferences load as three empty texts rather than
    // nulls.
    const AdUnitConfig none = AdUnitConfig::Load();
    EXPECT_EQ(none, AdUnitConfig::Empty());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdUnitInfo: no ad unit info is in prefs."));

    AdUnitConfig("r1", "i1", "NA").Save();
    // The expected text is just the beginning of the logged line, which goes on with the other ids
    // and the sign-in state.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdUnitInfo: Saved ad unit ids to prefs AdUnitIds: Rewarded 'r1'"));
    // After the restart the ids have to come from what Save wrote to the store.
    fx.Restart();
    EXPECT_EQ(AdUnitConfig::Load(), AdUnitConfig("r1", "i1", "NA"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdUnitInfo: Loaded ad unit info from prefs: AdUnitIds: Rewarded 'r1', "
                                                 "Interstitial 'i1', Banner 'NA'"));
    // A value with a null id is stored with empty text in its place.
    AdUnitConfig partial;
    partial.Rewarded = "r2";
    partial.Save();
    // The loaded value differs from partial itself, whose interstitial and banner ids are still
    // null.
    EXPECT_EQ(AdUnitConfig::Load(), AdUnitConfig("r2", "", ""));
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
