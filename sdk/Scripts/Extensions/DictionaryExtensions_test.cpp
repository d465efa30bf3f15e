/*
 * Exercises the key checks, flattening and text conversion on small JSON literals; the flattened
 * results are compared as dumped text, so key order is checked too. The fixture puts the static
 * hooks back around each test and collects the lines sent to LogError in errors. Staging behaviour
 * starts only where a test calls UseStagingBuild.
 */
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Extensions {
namespace {

using Json = DictionaryExtensions::Json;

class DictionaryExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DictionaryExtensions::ResetHooks();
        // Replaces the default, which writes to standard error. The order matters: ResetHooks
        // after this would undo the capture.
        DictionaryExtensions::LogError = [this](const std::string& line) { errors.push_back(line); };
    }
    // The LogError lambda holds the fixture's this pointer, so it must not stay in the static hook
    // once the fixture is destroyed.
    void TearDown() override { DictionaryExtensions::ResetHooks(); }
    void UseStagingBuild() { DictionaryExtensions::IsStagingBuild = [] { return true; }; }

    std::vector<std::string> errors;
};

TEST_F(DictionaryExtensionsTest, HasExactKeys) {
    Json one = {{"serviceUnavailableCode", 1}};
    EXPECT_TRUE(DictionaryExtensions::HasExactKeys(one, {"serviceUnavailableCode"}));
    Json two = {{"serviceUnavailableCode", 1}, {"other", 2}};
    EXPECT_FALSE(DictionaryExtensions::HasExactKeys(two, {"serviceUnavailableCode"}));
    // The sizes match here, so the key lookup gives the false; the case above ends at the size
    // test.
    EXPECT_FALSE(DictionaryExtensions::HasExactKeys(two, {"serviceUnavailableCode", "missing"}));
    try {
        DictionaryExtensions::HasExactKeys(Json(), {"a"});
        FAIL();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "thisDict");
    }
}

// Until UseStagingBuild the default hook answers, so the first half needs a build environment that
// is not staging.
TEST_F(DictionaryExtensionsTest, KeyChecksReportOnlyInStagingBuilds) {
    Json onlyA = {{"a", 1}};
    std::vector<std::string> reported;
    auto report = [&](const std::string& missing) { reported.push_back(missing); };

    // production: inert
    EXPECT_TRUE(DictionaryExtensions::CheckHasKeys(onlyA, report, {"a", "b", "c"}));
    DictionaryExtensions::LogIfMissingKeys(onlyA, "Label", {"a", "b", "c"});
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(errors.empty());

    UseStagingBuild();
    EXPECT_FALSE(DictionaryExtensions::CheckHasKeys(onlyA, report, {"a", "b", "c"}));
    EXPECT_TRUE(DictionaryExtensions::CheckHasKeys(onlyA, report, {"a"}));
    EXPECT_FALSE(DictionaryExtensions::CheckHasKeys(Json(), report, {"a"}));
    EXPECT_TRUE(DictionaryExtensions::CheckHasKeys(Json(), report, {}));
    EXPECT_EQ(reported, (std::vector<std::string>{"b,c", "<null dict>"}));
    DictionaryExtensions::LogIfMissingKeys(onlyA, "Label", {"a", "b", "c"});
    EXPECT_EQ(errors, (std::vector<std::string>{"Label; missing keys are b,c"}));
}

TEST_F(DictionaryExtensionsTest, FlattenJoinsPathsAndCountsLists) {
    auto flat = DictionaryExtensions::Flatten(
        Json::parse(R"({"a": {"b": [1, 2], "c": {"d": "x"}}, "e": null})"));
    EXPECT_EQ(flat.dump(), R"({"a_b_count":2,"a_b_0":1,"a_b_1":2,"a_c_d":"x","e":""})");

    auto nested = DictionaryExtensions::Flatten(Json::parse(R"({"a": [[1], {"b": 2}, null]})"));
    // Element 0 is a list and gets its own count, element 1 is an object and gets none, and the
    // null element 2 becomes empty text.
    EXPECT_EQ(nested.dump(), R"({"a_count":3,"a_0_count":1,"a_0_0":1,"a_1_b":2,"a_2":""})");
}

TEST_F(DictionaryExtensionsTest, FlattenDuplicateKeys) {
    // Both entries flatten to a_b. The plain key is parsed first, so its 1 is the value kept when
    // throwing is off.
    auto duplicated = Json::parse(R"({"a_b": 1, "a": {"b": 2}})");
    try {
        DictionaryExtensions::Flatten(duplicated);
        FAIL();
    } catch (const rt::ArgumentException& e) {
        EXPECT_EQ(e.Message(), "cannot flatten because some elements share the same key 'a_b'");
    }
    EXPECT_EQ(DictionaryExtensions::Flatten(duplicated, false).dump(), R"({"a_b":1})");
    EXPECT_THROW(DictionaryExtensions::Flatten(Json()), rt::ArgumentNullException);
}

TEST_F(DictionaryExtensionsTest, ToStringDictAndValueTexts) {
    auto texts = DictionaryExtensions::ToStringDict(
        Json::parse(R"({"1": true, "n": 12, "d": 1.5, "big": 1e20, "small": 0.00001, "s": "x", "o": {"k": 1}})"));
    EXPECT_EQ(texts.at("1"), "True");
    EXPECT_EQ(texts.at("n"), "12");
    EXPECT_EQ(texts.at("d"), "1.5");
    EXPECT_EQ(texts.at("big"), "1E+20");
    EXPECT_EQ(texts.at("small"), "1E-05");
    EXPECT_EQ(texts.at("s"), "x");
    EXPECT_EQ(texts.at("o"), R"({"k":1})");
    EXPECT_THROW(DictionaryExtensions::ToStringDict(Json{{"k", nullptr}}), rt::ArgumentNullException);
    // The exponent form shows at 1e20 and 0.00001 above, while these two stay in plain digits.
    EXPECT_EQ(DictionaryExtensions::ValueText(Json(123456789012345.0)), "123456789012345");
    EXPECT_EQ(DictionaryExtensions::ValueText(Json(0.0001)), "0.0001");
}

} // namespace
} // namespace VantorSDK::Scripts::Extensions
