#include "sdk/Scripts/Extensions/StoredDate.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

using VantorSDK::Scripts::Extensions::StoredDate;
using namespace std::chrono_literals;

TEST(StoredDateTest, AKnownUtcTimeAndItsDecimalTextBothWays) {
    // 2026-12-28 05:20:27 UTC: 639340320270000000 ticks since year one, with the UTC mark on top.
    const StoredDate::TimePoint known{std::chrono::seconds(1798435227)};
    EXPECT_EQ(StoredDate::ToText(known), "5251026338697387904");
    EXPECT_EQ(StoredDate::Parse("5251026338697387904"), known);
    // 1970 itself, and microseconds survive the round trip.
    EXPECT_EQ(StoredDate::ToStoredDate(StoredDate::TimePoint{}), 621355968000000000LL | StoredDate::kUtcMark);
    const auto precise = known + 456789us;
    EXPECT_EQ(StoredDate::Parse(StoredDate::ToText(precise)), precise);
    // Ticks without the mark read as the same time.
    EXPECT_EQ(StoredDate::Parse("639340320270000000"), known);
}

TEST(StoredDateTest, ATextThatIsNoStoredDateIsAFormatFailureSayingWhy) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"", "is not a stored date"},
        {"yesterday", "is not a stored date"},
        {"5251026338697387904 ", "is not a stored date"},
        {"99999999999999999999", "is not a stored date"},
        {"-3972345698157387904", "is not a stored UTC date"}, // the local-time mark
        {"7767064994427387903", "outside the range this clock holds"}, // 9999-12-31, past what the clock holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)StoredDate::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const rt::FormatException& e) {
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(std::string("'") + c.text + "'"), std::string::npos) << e.Message();
        }
    }
}
