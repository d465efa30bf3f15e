/*
 * Checks version comparison through its results, console lines and exceptions, and then the JSON
 * reader. The comparison tests share a fixture type that boots the engine before each one, because
 * Compare writes to the console; the JSON test goes without. The console lines also show how many
 * parts were parsed before a result was reached.
 */
#include "SharedSDK/Scripts/Build/Version.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using SharedSDK::Scripts::Build::Version;
using engine::LogType;
using ::testing::ElementsAre;

namespace {

class VersionTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(VersionTest, CompareCases) {
    struct Case {
        const char* ver1;
        const char* ver2;
        int expected;
    };
    // " 1.+2.3" covers trimming and the skipped plus: its parts become 1, 2 and 3. In "1.-1" the
    // minus belongs to the second part, and -1 is below 0.
    const Case cases[] = {
        {"1.2.10", "1.2.9", 1},  {"2.0.0", "10.0.0", -1}, {"1.10.0", "1.9.9", 1}, {"1.2.3", "1.2.3", 0},
        {"1.2", "1.2", 0},       {"1.2", "1.2.0", 0},     {"1.2.0", "1.2", 0},    {"1.2", "1.2.1", -1},
        {"1.2", "1.3", -1},      {"1.2.3.4", "1.2.3.9", 0}, {" 1.+2.3", "1.2.3", 0}, {"1.-1", "1.0", -1},
        {"3", "2.9.9", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Version::Compare(std::string(c.ver1), std::string(c.ver2)), c.expected) << c.ver1 << " vs " << c.ver2;
}

TEST_F(VersionTest, CompareWritesOneLinePerPartReached) {
    EXPECT_EQ(Version::Compare(std::string("1.2.10"), std::string("1.2.9")), 1);
    EXPECT_THAT(fx.Messages(LogType::Log),
                ElementsAre("Version.Compare() 1.2.10 1.2.9", "Version.comparePart() Equal", "Version.comparePart() Equal",
                            "Version.comparePart() First bigger"));
    // ElementsAre matches the whole list, so lines left from the first comparison would fail the
    // next check.
    fx.ClearLines();
    EXPECT_EQ(Version::Compare(std::string("2.0.0"), std::string("10.0.0")), -1);
    EXPECT_THAT(fx.Messages(LogType::Log),
                ElementsAre("Version.Compare() 2.0.0 10.0.0", "Version.comparePart() Second bigger"));
}

TEST_F(VersionTest, PartsThatAreNotNumbersFailOnceReached) {
    struct Case {
        const char* ver1;
        const char* ver2;
    };
    // Each failing part is reached because the pairs before it tie: in "1.2." the first two match
    // and the trailing dot leaves an empty third part.
    const Case formatCases[] = {{"1.2.3-beta", "1.2.3"}, {"1.x", "1.0"}, {"1..2", "1.0.2"}, {"", "1"}, {"1.2.", "1.2.0"}};
    for (const auto& c : formatCases)
        EXPECT_THROW(Version::Compare(std::string(c.ver1), std::string(c.ver2)), rt::FormatException) << c.ver1;
    EXPECT_THROW(Version::Compare(std::string("99999999999.0"), std::string("1.0")), rt::OverflowException);
    // Parts after the deciding one are never read.
    EXPECT_EQ(Version::Compare(std::string("2.beta"), std::string("1.0")), 1);
    try {
        Version::Compare(std::nullopt, std::string("1.0"));
        FAIL();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "ver1");
    }
}

TEST(VersionRecordTest, ReadsItsJsonForm) {
    auto version = Version::FromJson(R"({"SDKversion": "2.4.1", "buildNumber": 412})");
    EXPECT_EQ(version.SDKversion, "2.4.1");
    EXPECT_EQ(version.buildNumber, 412);
    EXPECT_EQ(Version::FromJson("{}").buildNumber, 0);
    EXPECT_THROW(Version::FromJson("[1]"), rt::FormatException);
    // 2147483648 is one past the largest 32-bit value, and 1e309 is beyond even a double; both
    // must end as FormatException.
    for (const char* bad : {R"({"buildNumber": "x"})", R"({"buildNumber": 1e20})", R"({"buildNumber": 2147483648})",
                            R"({"buildNumber": 1.5})", R"({"SDKversion": 3})", R"({"buildNumber": 1e309})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Version::FromJson(bad), rt::FormatException);
    }
    EXPECT_EQ(Version::FromJson(R"({"buildNumber": 7.0})").buildNumber, 7);
    // Deeply nested, unclosed input must end in the same exception as other malformed text.
    EXPECT_THROW(Version::FromJson(std::string(100000, '[')), rt::FormatException);
}

} // namespace
