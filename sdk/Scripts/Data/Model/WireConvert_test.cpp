/*
 * Checks the conversions against one shared JSON reply, looked up by keys that hint at the kind of
 * value they hold. The int, flag and date tests run tables of cases; the others call the
 * conversions directly. FailureOf runs a call and reports what it threw as a type and a message,
 * an empty type meaning that nothing was thrown. The date test also replaces the shared hook
 * RecordHooks::LocalUtcOffset, so its steps depend on their order and it resets the hook at the
 * end.
 */
#include "sdk/Scripts/Data/Model/WireConvert.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

// One reply holding every kind of value the backend sends.
const Json& Reply() {
    // Parsed once and shared, so pointers returned by Object stay valid between calls. The key
    // "absent" must not be added, since the tests use it for a missing entry. "huge" is the
    // largest uint64_t, one that no signed type holds.
    static const Json reply = Json::parse(R"({
        "nothing": null, "int": 7, "negative": -3, "big": 5000000000, "huge": 18446744073709551615,
        "half": 2.5, "threeHalves": 3.5, "minusHalf": -2.5, "double": 1.25, "whole": 1.0,
        "yes": true, "no": false, "intText": " 42 ", "plusText": "+5", "minusText": "-12",
        "floatText": "1.5", "expText": "1e3", "wordText": "yes", "trueText": "true", "falseText": "FALSE",
        "emptyText": "", "bigText": "99999999999", "list": [1, 2], "dict": {"a": 1}
    })");
    return reply;
}

// One row of the int table. value is compared only when failure is nullptr, so the 0 in failing
// rows means nothing.
struct IntCase {
    const char* key;
    int32_t value;            // when no failure
    const char* failure;      // expected failure kind, or nullptr
};

TEST(WireConvertTest, IntConversion) {
    // The three halves pin the rounding: 2, 4 and -2 fit half to even, while rounding away from
    // zero would give 3, 4 and -3, and cutting off 2, 3 and -2. "bigText" fits 64 bits and fails
    // only at the int32_t range.
    const IntCase cases[] = {
        {"absent", 0, nullptr},      {"nothing", 0, nullptr},      {"int", 7, nullptr},
        {"negative", -3, nullptr},   {"half", 2, nullptr},         {"threeHalves", 4, nullptr},
        {"minusHalf", -2, nullptr},  {"yes", 1, nullptr},          {"no", 0, nullptr},
        {"intText", 42, nullptr},    {"plusText", 5, nullptr},     {"minusText", -12, nullptr},
        {"big", 0, kOverflow},       {"huge", 0, kOverflow},       {"bigText", 0, kOverflow},
        {"floatText", 0, kFormat},   {"wordText", 0, kFormat},     {"emptyText", 0, kFormat},
        {"list", 0, kInvalidCast},   {"dict", 0, kInvalidCast},
    };
    for (const auto& c : cases) {
        // Adds the key to a failure report, which would otherwise not show the row.
        SCOPED_TRACE(c.key);
        // No row expects -999, so a value left unset cannot pass for a converted 0.
        int32_t value = -999;
        auto failure = FailureOf([&] { value = WireConvert::Int(Reply(), c.key); });
        if (c.failure) {
            EXPECT_EQ(failure.type, c.failure);
        } else {
            EXPECT_EQ(failure.type, "");
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(WireConvertTest, LongConversionTakesTheWiderRange) {
    // The same two entries overflow in the int table.
    EXPECT_EQ(WireConvert::Long(Reply(), "big"), 5000000000LL);
    EXPECT_EQ(WireConvert::Long(Reply(), "bigText"), 99999999999LL);
    EXPECT_EQ(WireConvert::Long(Reply(), "absent"), 0);
    EXPECT_EQ(WireConvert::Long(Reply(), "half"), 2);
    EXPECT_EQ(FailureOf([] { WireConvert::Long(Reply(), "huge"); }).type, kOverflow);
    // "huge" is stored as an unsigned integer and 1e19 as a double, so these two lines reach
    // different range checks. 1e19 lies above 2^63, about 9.22e18.
    EXPECT_EQ(FailureOf([] { WireConvert::Long(Json{{"x", 1e19}}, "x"); }).type, kOverflow);
    EXPECT_EQ(FailureOf([] { WireConvert::Long(Reply(), "list"); }).type, kInvalidCast);
}

// Exact comparison works because 1.25, 1.5 and the whole numbers here have exact binary forms.
TEST(WireConvertTest, FloatConversion) {
    EXPECT_EQ(WireConvert::Float(Reply(), "absent"), 0.0f);
    EXPECT_EQ(WireConvert::Float(Reply(), "int"), 7.0f);
    EXPECT_EQ(WireConvert::Float(Reply(), "double"), 1.25f);
    EXPECT_EQ(WireConvert::Float(Reply(), "yes"), 1.0f);
    EXPECT_EQ(WireConvert::Float(Reply(), "floatText"), 1.5f);
    EXPECT_EQ(WireConvert::Float(Reply(), "expText"), 1000.0f);
    EXPECT_EQ(FailureOf([] { WireConvert::Float(Reply(), "wordText"); }).type, kFormat);
    EXPECT_EQ(FailureOf([] { WireConvert::Float(Reply(), "dict"); }).type, kInvalidCast);
}

TEST(WireConvertTest, DecimalConversion) {
    EXPECT_EQ(WireConvert::Decimal(Reply(), "absent"), Decimal());
    EXPECT_EQ(WireConvert::Decimal(Reply(), "double"), Decimal::Parse("1.25"));
    EXPECT_EQ(WireConvert::Decimal(Reply(), "int"), Decimal::FromInt64(7));
    // "1.5" has to equal "1.50", so this also relies on Decimal comparing by value and not by the
    // number of digits.
    EXPECT_EQ(WireConvert::Decimal(Reply(), "floatText"), Decimal::Parse("1.50"));
    EXPECT_EQ(WireConvert::Decimal(Reply(), "yes"), Decimal::FromInt64(1));
    // decimal texts carry no exponent
    EXPECT_EQ(FailureOf([] { WireConvert::Decimal(Reply(), "expText"); }).type, kFormat);
    EXPECT_EQ(FailureOf([] { WireConvert::Decimal(Reply(), "list"); }).type, kInvalidCast);
}

TEST(WireConvertTest, FlagConversion) {
    struct Case {
        const char* key;
        bool value;
        const char* failure;
    };
    const Case cases[] = {
        {"absent", false, nullptr},  {"nothing", false, nullptr},   {"yes", true, nullptr},
        {"no", false, nullptr},      {"int", true, nullptr},        {"double", true, nullptr},
        {"trueText", true, nullptr}, {"falseText", false, nullptr}, {"wordText", false, kFormat},
        {"list", false, kInvalidCast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Starts as the opposite of the expected value, so a result left untouched fails the row.
        bool value = !c.value;
        auto failure = FailureOf([&] { value = WireConvert::Flag(Reply(), c.key); });
        if (c.failure) {
            EXPECT_EQ(failure.type, c.failure);
        } else {
            EXPECT_EQ(failure.type, "");
            EXPECT_EQ(value, c.value);
        }
    }
    // Pins the full message, with the refused text in quotes.
    EXPECT_EQ(FailureOf([] { WireConvert::Flag(Reply(), "wordText"); }).message,
              "String 'yes' was not recognized as a valid Boolean.");
}

TEST(WireConvertTest, TextConversionsTellNullEmptyAndWrongKindsApart) {
    EXPECT_EQ(WireConvert::Text(Reply(), "wordText"), "yes");
    EXPECT_EQ(WireConvert::Text(Reply(), "absent"), std::nullopt);
    EXPECT_EQ(WireConvert::Text(Reply(), "nothing"), std::nullopt);
    // Text throws on a number, while the two calls below turn the same entry into null and "".
    EXPECT_EQ(FailureOf([] { WireConvert::Text(Reply(), "int"); }).type, kInvalidCast);

    EXPECT_EQ(WireConvert::TextOrNull(Reply(), "int"), std::nullopt);
    // An empty text is a value of its own and must not become null; TextOrEmpty is the call that
    // drops this difference.
    EXPECT_EQ(WireConvert::TextOrNull(Reply(), "emptyText"), "");
    EXPECT_EQ(WireConvert::TextOrEmpty(Reply(), "int"), "");
    EXPECT_EQ(WireConvert::TextOrEmpty(Reply(), "absent"), "");
    EXPECT_EQ(WireConvert::TextOrEmpty(Reply(), "wordText"), "yes");
}

TEST(WireConvertTest, ObjectConversion) {
    EXPECT_EQ(WireConvert::Object(Reply(), "absent"), nullptr);
    EXPECT_EQ(WireConvert::Object(Reply(), "nothing"), nullptr);
    // ASSERT leaves the test on a null pointer, which the next line would dereference.
    ASSERT_NE(WireConvert::Object(Reply(), "dict"), nullptr);
    EXPECT_EQ(WireConvert::Object(Reply(), "dict")->at("a"), 1);
    EXPECT_EQ(FailureOf([] { WireConvert::Object(Reply(), "list"); }).type, kInvalidCast);
}

TEST(WireConvertTest, StrictConversionsWantExactlyTheirKind) {
    EXPECT_TRUE(WireConvert::StrictBool(Reply(), "yes"));
    EXPECT_EQ(FailureOf([] { WireConvert::StrictBool(Reply(), "absent"); }).type, kNullReference);
    // A JSON null fails like a missing key because both come out of Find as nullptr.
    EXPECT_EQ(FailureOf([] { WireConvert::StrictBool(Reply(), "nothing"); }).type, kNullReference);
    EXPECT_EQ(FailureOf([] { WireConvert::StrictBool(Reply(), "trueText"); }).type, kInvalidCast);
    EXPECT_EQ(FailureOf([] { WireConvert::StrictBool(Reply(), "int"); }).type, kInvalidCast);

    EXPECT_EQ(WireConvert::StrictLong(Reply(), "big"), 5000000000LL);
    // 1.0 is stored as a double and is refused even though it is whole. The reverse is allowed:
    // StrictDouble takes the integer 7 below.
    EXPECT_EQ(FailureOf([] { WireConvert::StrictLong(Reply(), "whole"); }).type, kInvalidCast);
    EXPECT_EQ(FailureOf([] { WireConvert::StrictLong(Reply(), "intText"); }).type, kInvalidCast);
    // A cast failure, not the overflow that Long gives for the same entry.
    EXPECT_EQ(FailureOf([] { WireConvert::StrictLong(Reply(), "huge"); }).type, kInvalidCast);
    EXPECT_EQ(FailureOf([] { WireConvert::StrictLong(Reply(), "absent"); }).type, kNullReference);

    EXPECT_EQ(WireConvert::StrictDouble(Reply(), "double"), 1.25);
    EXPECT_EQ(WireConvert::StrictDouble(Reply(), "whole"), 1.0);
    // a JSON writer may drop the ".0" of a whole double
    EXPECT_EQ(WireConvert::StrictDouble(Reply(), "int"), 7.0);
    EXPECT_EQ(FailureOf([] { WireConvert::StrictDouble(Reply(), "floatText"); }).type, kInvalidCast);
    EXPECT_EQ(FailureOf([] { WireConvert::StrictDouble(Reply(), "absent"); }).type, kNullReference);
}

TEST(WireConvertTest, DateTimeTexts) {
    struct Case {
        const char* text;
        std::optional<UtcDateTime> expected;
    };
    using namespace std::chrono;
    // Builds the expected instant directly in UTC, without the parser under test.
    auto at = [](int y, unsigned mo, unsigned d, int h, int mi, int s) {
        return UtcDateTime(sys_days(year{y} / month{mo} / day{d}) + hours(h) + minutes(mi) + seconds(s));
    };
    // Several forms name the same instant: 12:20:30 at +02:00 and 08:20:30 at -0200 are both
    // 10:20:30 UTC. 30 February and hour 24 are well-formed digits, so they get through the
    // reading and fail in the range checks of Compose.
    const Case cases[] = {
        {"2024-05-01T10:20:30Z", at(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T10:20:30.250Z", at(2024, 5, 1, 10, 20, 30) + milliseconds(250)},
        {"2024-05-01T12:20:30+02:00", at(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01 08:20:30-0200", at(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01", at(2024, 5, 1, 0, 0, 0)},
        {"Wed, 01 May 2024 10:20:30 GMT", at(2024, 5, 1, 10, 20, 30)},
        {"2024-02-30T00:00:00Z", std::nullopt},
        {"2024-05-01T24:00:00Z", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    // Needed for the bare "2024-05-01" row, which counts as local time and would otherwise depend
    // on the hook's earlier setting.
    RecordHooks::LocalUtcOffset = [] { return minutes(0); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WireConvert::TryParseDateTime(c.text), c.expected);
    }
    // without an offset the text is local time
    RecordHooks::LocalUtcOffset = [] { return minutes(120); };
    // Local time two hours ahead of UTC, so 12:20:30 has to come back as 10:20:30.
    EXPECT_EQ(WireConvert::TryParseDateTime("2024-05-01T12:20:30"), at(2024, 5, 1, 10, 20, 30));
    // The hook is shared, so later tests would inherit the two hours without this. The checks
    // above are EXPECTs, which do not leave the test early.
    RecordHooks::Reset();
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
