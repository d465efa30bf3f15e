/*
 * Runs table-driven checks over the JSON entry points: ParseJson with its refusals, AppendMember,
 * and the integer conversions. Texts are built by small helpers or written out, then parsed, and
 * the result is compared either with an expected message and path or with what nlohmann's own
 * parse gives for the same text. The cases share no state, so each test stands alone.
 */
#include "runtime/Json.h"

#include <gtest/gtest.h>

#include <string>

using rt::JsonReadError;
using Json = nlohmann::ordered_json;

namespace {
// Nested(2) gives "[[]]": the innermost list is empty, so the nesting depth equals levels.
std::string Nested(int levels) { return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']'); }

// NestedMaps(2) gives {"a":{"a":1}}. The scalar at the centre adds no level, so the depth here
// also equals levels.
std::string NestedMaps(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "{\"a\":";
    return text + "1" + std::string(static_cast<size_t>(levels), '}');
}
} // namespace

TEST(JsonReadTest, RefusesTextsNestedDeeperThanTheLimitAndNamesWhereOthersFail) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        std::string message;
        std::string path;
    };
    // The limit is inclusive: the 64th opening bracket finds 63 arrays open and passes, the 65th
    // finds 64 and is refused. Brackets inside strings do not count, even after an escaped quote.
    // Reading goes front to back, so a stray closer at byte 1 is reported before the deep lists
    // behind it. In the broken text, byte 32 is the closing quote of "x", the last byte of the
    // unexpected token.
    const Case cases[] = {
        {"64 lists", Nested(64), true, "", ""},
        {"65 lists", Nested(65), false, "nested deeper than 64 levels", ""},
        {"100,000 lists", Nested(100000), false, "nested deeper than 64 levels", ""},
        {"64 maps", NestedMaps(64), true, "", ""},
        {"100,000 maps", NestedMaps(100000), false, "nested deeper than 64 levels", ""},
        {"a scalar", "12", true, "", ""},
        {"brackets inside texts", "[\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"]", true, "", ""},
        {"a stray closer before deep lists", "]" + Nested(100), false, "not valid JSON at byte 1", ""},
        {"deep lists after a text holding an escaped quote", "[\"\\\"\", " + Nested(65) + "]", false,
         "nested deeper than 64 levels", ""},
        {"number overflow", R"({"apps": {"com.x": {"levels": [1, {"n": 1e309}]}}})", false, "a number is out of range",
         "apps.com.x.levels[1].n"},
        {"broken text", R"({"signingKey": "SECRETVALUE" "x"})", false, "not valid JSON at byte 32", "signingKey"},
        {"empty", "", false, "not valid JSON at byte 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JsonReadError error;
        auto value = rt::ParseJson(c.text, &error);
        EXPECT_EQ(value.has_value(), c.accepted);
        // ParseJson writes to error only when it refuses a text, so an accepted case has nothing
        // more to compare.
        if (c.accepted) continue;
        EXPECT_EQ(error.message, c.message);
        const bool tooDeep = error.kind == JsonReadError::Kind::TooDeep;
        // rfind with position 0 can match only at the start, so this asks whether the expected
        // message begins with "nested" and ties the kind to the wording.
        EXPECT_EQ(tooDeep, c.message.rfind("nested", 0) == 0);
        // The path of a too deep text has one entry per open level, "[0]" 64 times for 65 lists,
        // so the table leaves it blank and the short case after the loop checks it instead.
        if (!tooDeep) {
            EXPECT_EQ(error.path, c.path);
        }
        // Refusals never quote the text.
        EXPECT_EQ(error.ToString().find("SECRET"), std::string::npos);
    }
    JsonReadError error;
    // With a limit of 2 the third bracket is refused while two lists are open, both still at
    // element 0, which gives "[0][0]".
    EXPECT_FALSE(rt::ParseJson(Nested(3), &error, 2));
    EXPECT_EQ(error.path, "[0][0]");
    EXPECT_EQ(error.ToString(), "nested deeper than 2 levels at '[0][0]'");
}

namespace {
// Equal values of the same types all the way down, members in the same order.
template <class J> ::testing::AssertionResult SameValue(const J& read, const J& expected) {
    // Types are compared because a signed and an unsigned 12 dump alike. The equal sizes also let
    // the loop below step both iterators together.
    if (read.type() != expected.type() || read.size() != expected.size() || read.dump() != expected.dump())
        return ::testing::AssertionFailure() << read.dump() << " (" << read.type_name() << ") is not "
                                             << expected.dump() << " (" << expected.type_name() << ")";
    // The checks above see only the outermost type, so each child is compared in turn to find a
    // number of another type deeper down.
    if (read.is_structured()) {
        auto r = read.begin();
        for (auto e = expected.begin(); e != expected.end(); ++e, ++r)
            if (auto same = SameValue(*r, *e); !same) return same;
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(JsonReadTest, ReadsEveryValueAsTheLibrarysOwnReaderDoes) {
    // Forty members make the ordered object outgrow its room several times (4, 8, 16, 32, then
    // 64), and each value holds a nested list that must survive being moved.
    std::string manyMembers = "{";
    for (int i = 0; i < 40; ++i)
        manyMembers += (i ? ",\"m" : "\"m") + std::to_string(i) + "\": {\"list\": [" + std::to_string(i) + ", {\"n\": \"v\"}]}";
    manyMembers += "}";
    const std::string texts[] = {
        "null", "true", "false", "0", "-0", "12", "-12", "18446744073709551615", "-9223372036854775808",
        "18446744073709551616", "1.5", "-2e-3", "1E2", R"("text")", R"("esc\"aped\n\u00e9\ud83d\ude00")",
        "[]", "{}", " [ 1 , [ ] , { } , \"a\" ] ", R"({"b": 1, "a": [true, null], "c": {"d": {}}})",
        R"({"x": 1, "y": 2, "x": {"z": 3}})", R"([{"k": 1, "k": 2}, {"k": [3]}])", manyMembers,
        // Where a quick read gives way to the library's reader, part of the way in.
        "[123456789012345678, -123456789012345678, 1234567890123456789, -1234567890123456789]",
        "[0.1, -0.0, 1e-400, 5e-324, 1.7976931348623157e308, 2.5E+3, 7e0]", "\xEF\xBB\xBF{\"bom\": 1}",
        "{\"plain\": \"ascii\", \"utf8\": \"caf\xC3\xA9\", \"del\": \"\x7F\"}", " \t\r\n{ \"a\" : [ ] }\n",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        auto read = rt::ParseJson(text);
        // An assertion that ends the test, since the next line dereferences the optional.
        ASSERT_TRUE(read);
        EXPECT_TRUE(SameValue(*read, Json::parse(text)));
        // The unordered type takes the other branch of the builder's key(), which inserts through
        // the map's operator[] instead of searching and appending.
        auto unordered = rt::ParseJson<nlohmann::json>(text);
        ASSERT_TRUE(unordered);
        EXPECT_TRUE(SameValue(*unordered, nlohmann::json::parse(text)));
    }
}

TEST(JsonReadTest, AppendedMembersKeepTheirValuesAsTheObjectGrows) {
    Json object = Json::object();
    // AppendMember does not look for an existing name, so the names must differ, as m0 to m39 do.
    for (int i = 0; i < 40; ++i) rt::AppendMember(object, "m" + std::to_string(i), Json{{"list", {i, {{"n", "v"}}}}});
    ASSERT_EQ(object.size(), 40u);
    // Counts along with the iteration: ordered_json yields members in insertion order, so a
    // misplaced member fails on its name.
    int i = 0;
    for (const auto& [name, value] : object.items()) {
        EXPECT_EQ(name, "m" + std::to_string(i));
        EXPECT_EQ(value, (Json{{"list", {i, {{"n", "v"}}}}}));
        ++i;
    }
}

TEST(JsonReadTest, IntegersLeaveJsonOnlyWhenWholeAndInRange) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> asInt32;
        std::optional<std::int64_t> asInt64;
        std::optional<std::uint32_t> asUint32;
    };
    // One text can fit some types and not others: 2147483648 is one past the int32 maximum, yet
    // fits int64 and uint32. Texts with a fraction or exponent are stored as doubles and go
    // through IntegerFromDouble; the rest are checked as 64-bit integers.
    const Case cases[] = {
        {"10", 10, 10, 10u},
        {"10.0", 10, 10, 10u},
        {"1e2", 100, 100, 100u},
        {"-1", -1, -1, std::nullopt},
        {"10.5", std::nullopt, std::nullopt, std::nullopt},
        {"1e20", std::nullopt, std::nullopt, std::nullopt},
        {"-1e300", std::nullopt, std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, 2147483648LL, 2147483648u},
        {"-2147483648", INT32_MIN, INT32_MIN, std::nullopt},
        {"9223372036854775807", std::nullopt, INT64_MAX, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt, std::nullopt},
        {"9.223372036854775807e18", std::nullopt, std::nullopt, std::nullopt}, // rounds to 2^63
        {"18446744073709551615", std::nullopt, std::nullopt, std::nullopt},
        {"\"7\"", std::nullopt, std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Parsed by the library directly, so a failure here points at the conversion and not at
        // ParseJson.
        auto value = Json::parse(c.text);
        EXPECT_EQ(rt::JsonInteger<std::int32_t>(value), c.asInt32);
        EXPECT_EQ(rt::JsonInteger<std::int64_t>(value), c.asInt64);
        EXPECT_EQ(rt::JsonInteger<std::uint32_t>(value), c.asUint32);
    }
    // JSON has no way to write NaN, so the double conversion is called directly. It must be
    // refused before the cast, which would be undefined for it.
    EXPECT_EQ(rt::IntegerFromDouble<int>(std::nan("")), std::nullopt);
    EXPECT_EQ(rt::IntegerFromDouble<int>(-0.0), 0);
}
