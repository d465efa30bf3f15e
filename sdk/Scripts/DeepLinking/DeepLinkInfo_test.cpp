/*
 * Checks how a link text becomes an address with decoded query parameters, and how it fails when
 * it cannot. The tests parse through DeepLinkInfo::Create and read the result both as a whole map
 * and by single lookups, which must agree. For unreadable queries they look at the exception and
 * at the captured error line together, because that line must name the link without its query
 * values.
 */
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::DeepLinking::DeepLinkInfo;
using VantorSDK::Scripts::DeepLinking::Uri;
using engine::LogType;

namespace {

class DeepLinkInfoTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(DeepLinkInfoTest, QueryParametersAreDecodedAndGatheredByName) {
    struct Case {
        const char* link;
        DeepLinkInfo::Parameters parameters;
    };
    // In the city row %C3%BC are the two bytes of one letter, so they are valid only together.
    // Only the first "=" of a segment splits it, which makes k%20ey=a=b the name "k ey" with the
    // value "a=b".
    for (const Case& c : {
             // A repeated name keeps the form it first came in; the values join in arrival order.
             Case{"app://x?a=1&A=2", {{"a", "1,2"}}},
             Case{"app://x?name=John+Doe%21", {{"name", "John Doe!"}}},
             // References are decoded before the split, so an escaped separator separates.
             Case{"app://x?x=1&amp;y=2", {{"x", "1"}, {"y", "2"}}},
             Case{"app://x?q=a&lt;b&y=%26", {{"q", "a<b"}, {"y", "&"}}},
             Case{"app://x?city=M%C3%BCnchen&k%20ey=a=b", {{"city", "M\xC3\xBCnchen"}, {"k ey", "a=b"}}},
             // A segment without "=" names nothing and leaves the others readable.
             Case{"app://x?flag&vantor_code=&&b=2", {{"vantor_code", ""}, {"b", "2"}}},
             Case{"app://x?a=1#frag?b=2", {{"a", "1"}}},
             Case{"app://x", {}},
             Case{"app://x?", {}},
         }) {
        SCOPED_TRACE(c.link);
        auto link = DeepLinkInfo::Create(c.link);
        EXPECT_EQ(link.CustomParameters(), c.parameters);
        // Rows that expect an empty map skip this loop, so the comparison above is their whole
        // check.
        for (const auto& [name, value] : c.parameters) {
            std::string found;
            EXPECT_TRUE(link.TryGetValue(name, found));
            EXPECT_EQ(found, value);
            EXPECT_TRUE(link.HasKey(name));
            EXPECT_EQ(link.GetKey(name), value);
        }
    }
}

TEST_F(DeepLinkInfoTest, LookupsCompareNamesExactlyAndAnAbsentNameFails) {
    auto link = DeepLinkInfo::Create("app://x?a=1&A=2");
    std::string value = "untouched";
    // "A" was gathered under "a", the form that came first, so the exact lookup misses it. A miss
    // must also leave the caller's string as it was.
    EXPECT_FALSE(link.TryGetValue("A", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_FALSE(link.HasKey("A"));
    EXPECT_THROW((void)link.GetKey("A"), rt::KeyNotFoundException);

    auto none = DeepLinkInfo::Create("app://x");
    EXPECT_FALSE(none.TryGetValue("a", value));
    EXPECT_THROW((void)none.GetKey("a"), rt::KeyNotFoundException);
}

TEST_F(DeepLinkInfoTest, CopiesShareTheMapBuiltOnTheFirstLookup) {
    auto link = DeepLinkInfo::Create("app://x?a=1");
    DeepLinkInfo copy = link;
    EXPECT_TRUE(copy.HasKey("a"));
    // Comparing addresses proves that there is one map object, although the first lookup went
    // through the copy.
    EXPECT_EQ(&copy.CustomParameters(), &link.CustomParameters());
    EXPECT_EQ(DeepLinkInfo(std::make_shared<const Uri>(*Uri::TryParse("app://x?a=1"))).GetKey("a"), "1");
}

TEST_F(DeepLinkInfoTest, AQueryThatCannotBeReadFailsItsLinkWithoutShowingItsValues) {
    // In turn: an escape without hex digits, one cut short, a byte that is not UTF-8, a lead byte
    // without its continuation, and an encoded surrogate in a name.
    for (const char* text : {"app://verify?vantor_code=SECRET%zz", "app://verify?vantor_code=SECRET%4",
                             "app://verify?vantor_code=SECRET%FF", "app://verify?vantor_code=SECRET%C3%28",
                             "app://verify?vantor_code=SECRET&n%ED%A0%80=1"}) {
        SCOPED_TRACE(text);
        // The count of one error below holds only if the previous link's lines are gone.
        fx.ClearLines();
        EXPECT_THROW(DeepLinkInfo::Create(text), rt::FormatException);
        auto errors = fx.Messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The expected text stops after the first masked value, because the last link goes on with
        // a second parameter.
        EXPECT_NE(errors[0].find("failed to create DeepLinkInfo, format invalid: 'app://verify?vantor_code=<redacted>"),
                  std::string::npos)
            << errors[0];
        EXPECT_EQ(errors[0].find("SECRET"), std::string::npos);
    }
}

TEST_F(DeepLinkInfoTest, ALinkNeedsItsAddress) {
    try {
        DeepLinkInfo link(nullptr);
        FAIL() << "a link without an address was made";
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "uri");
    }
    try {
        (void)DeepLinkInfo::Create("");
        FAIL() << "a link without a text was made";
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "deepLink");
    }
}

} // namespace
