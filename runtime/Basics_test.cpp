#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "runtime/TypeName.h"

#include <gtest/gtest.h>

namespace Demo::Scripts {
class Named {};
class Unnamed {};
enum class Color { Red = 0, Green = 1, DarkBlue = 5 };
} // namespace Demo::Scripts

RT_TYPE_NAME(Demo::Scripts::Named, "DemoSDK.Scripts.Named")
RT_ENUM_NAMES(Demo::Scripts::Color, {Demo::Scripts::Color::Red, "Red"}, {Demo::Scripts::Color::Green, "Green"},
              {Demo::Scripts::Color::DarkBlue, "DarkBlue"})

using namespace rt;
using Demo::Scripts::Color;

TEST(ExceptionTest, KindsCarryMessageParameterAndInnerFailure) {
    ArgumentNullException nullArg("action");
    EXPECT_EQ(nullArg.Message(), "Value cannot be null. (Parameter 'action')");
    EXPECT_EQ(nullArg.ParamName(), "action");
    EXPECT_EQ(nullArg.TypeFullName(), "System.ArgumentNullException");
    EXPECT_STREQ(nullArg.what(), "Value cannot be null. (Parameter 'action')");

    ArgumentOutOfRangeException range("delay");
    EXPECT_EQ(range.ParamName(), "delay");
    EXPECT_NE(dynamic_cast<const ArgumentException*>(&range), nullptr);

    InvalidOperationException outer("must be executed on main thread",
                                    std::make_exception_ptr(FormatException("inner")));
    EXPECT_EQ(outer.Message(), "must be executed on main thread");
    EXPECT_EQ(ExceptionMessage(outer.InnerException()), "inner");
    EXPECT_EQ(outer.ToString(),
              "System.InvalidOperationException: must be executed on main thread ---> System.FormatException: inner");
    EXPECT_EQ(TaskCanceledException().TypeSimpleName(), "TaskCanceledException");
    EXPECT_NE(ExceptionAs<OperationCanceledException>(std::make_exception_ptr(TaskCanceledException())), nullptr);
}

TEST(ExceptionTest, AggregateKeepsOrderAndFlattens) {
    auto a = std::make_exception_ptr(InvalidOperationException("a"));
    auto b = std::make_exception_ptr(FormatException("b"));
    auto c = std::make_exception_ptr(TimeoutException("c"));
    AggregateException nested({a, std::make_exception_ptr(AggregateException({b, c}))});
    EXPECT_EQ(nested.InnerExceptions().size(), 2u);
    EXPECT_EQ(nested.InnerException(), a);
    auto flat = nested.Flatten();
    ASSERT_EQ(flat.InnerExceptions().size(), 3u);
    EXPECT_EQ(ExceptionMessage(flat.InnerExceptions()[2]), "c");
    EXPECT_EQ(AggregateException({a, b}).Message(), "One or more errors occurred. (a) (b)");
}

TEST(TypeNameTest, DeclaredAndFallbackNames) {
    EXPECT_EQ(TypeName<Demo::Scripts::Named>().FullName, "DemoSDK.Scripts.Named");
    EXPECT_EQ(TypeName<Demo::Scripts::Named>().Name, "Named");
    EXPECT_EQ(TypeName<Demo::Scripts::Unnamed>().FullName, "Demo.Scripts.Unnamed");
    EXPECT_EQ(TypeName<Demo::Scripts::Unnamed>().Name, "Unnamed");
    EXPECT_EQ(SimpleName("A.B.Singleton<A.C.D>"), "Singleton<A.C.D>");
}

TEST(EnumTest, NamesAndParsing) {
    struct Case {
        const char* text;
        bool ignoreCase;
        std::optional<Color> expected;
    };
    const Case cases[] = {
        {"Green", false, Color::Green}, {"green", false, std::nullopt}, {"green", true, Color::Green},
        {" DarkBlue ", false, Color::DarkBlue}, {"5", false, Color::DarkBlue}, {"7", false, static_cast<Color>(7)},
        {"", true, std::nullopt}, {"Purple", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TryParseEnum<Color>(c.text, c.ignoreCase), c.expected);
    }
    EXPECT_EQ(EnumToString(Color::DarkBlue), "DarkBlue");
    EXPECT_EQ(EnumToString(static_cast<Color>(9)), "9");
    EXPECT_THROW(ParseEnum<Color>("Purple"), ArgumentException);
}

TEST(TextTest, Utf16LengthAndPrefix) {
    struct Case {
        const char* text;
        size_t units;
    };
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"\xC3\xA9", 1} /* é */, {"\xE2\x82\xAC", 1} /* € */,
        {"\xF0\x9F\x98\x80", 2} /* emoji: a surrogate pair */, {"\xFF" "a", 2} /* a stray byte counts one */,
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
    std::string mixed = "ab\xF0\x9F\x98\x80" "c";
    EXPECT_EQ(Utf16Prefix(mixed, 3), "ab"); // never splits the pair
    EXPECT_EQ(Utf16Prefix(mixed, 4), "ab\xF0\x9F\x98\x80");
}

TEST(TextTest, DecodesAndEncodesUtf8OneCharacterAtATime) {
    struct Case {
        std::string text;
        std::vector<char32_t> chars;
    };
    const Case cases[] = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {U'a', 0xE9, 0x20AC, 0x1F600}},
        {"\xFF" "a", {0xFFFD, U'a'}},             // a stray byte
        {"\xC3", {0xFFFD}},                       // cut short
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},          // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // an encoded surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char32_t> got;
        for (size_t pos = 0; pos < c.text.size();) got.push_back(DecodeUtf8(c.text, pos));
        EXPECT_EQ(got, c.chars);
    }
    std::string out;
    for (char32_t ch : {char32_t(U'a'), char32_t(0xE9), char32_t(0x20AC), char32_t(0x1F600), char32_t(0xD800)})
        AppendUtf8(out, ch);
    EXPECT_EQ(out, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

TEST(TextTest, CaseFormattingAndSplitting) {
    EXPECT_EQ(ToUpperInvariant("abc\xC3\xA9z"), "ABC\xC3\xA9Z");
    EXPECT_EQ(ToLowerInvariant("ABC"), "abc");
    EXPECT_TRUE(EqualsIgnoreCase("Hello", "hELLO"));
    EXPECT_TRUE(StartsWith("VantorSDK", "vantor", true));
    EXPECT_FALSE(StartsWith("VantorSDK", "vantor"));
    EXPECT_EQ(Format("{0}: {1} ms", "load", 12), "load: 12 ms");
    EXPECT_EQ(Format("{1}{0}{{x}}", "a", "b"), "ba{x}");
    EXPECT_EQ(Trim("  x y \n"), "x y");
    EXPECT_EQ(Split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Replace("a-b-c", "-", "+"), "a+b+c");
}

TEST(TextTest, FormatDoubleWritesTheInvariantShortestForm) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},           {-5, "-5"},           {5.5, "5.5"},
        {0.1, "0.1"},       {1735200000000.0, "1735200000000"}, {1735200000000.25, "1735200000000.25"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {1234567890123456.0, "1.234567890123456E+15"},
        {0.0001, "0.0001"}, {0.00001, "1E-05"},    {-2.5e-7, "-2.5E-07"},
        {1.0 / 3, "0.3333333333333333"}, {std::nan(""), "NaN"}, {-1.0 / 0.0, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDouble(c.value), c.text) << c.text;
}
