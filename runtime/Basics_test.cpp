/*
 * Pins down the runtime's basic helpers: exceptions with their stack traces, type names, enum
 * parsing, and text handling from UTF-8 to mail addresses. Most text tests run a table of inputs
 * and expected results through one function, so a new case is usually one more row. The small
 * types declared first exist to feed the name and enum tests, and the functions in stack_depth
 * give the stack-trace test a known chain of calls. The tests share no changing state and can run
 * in any order.
 */
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "runtime/TypeName.h"

#include <gtest/gtest.h>

namespace Demo::Scripts {
// Its declared name differs from its C++ namespace, so the test can tell a declared name from one
// derived from the code.
class Named {};
// Has no declared name on purpose, to reach the fallback.
class Unnamed {};
// The gap before 5 keeps value and position apart: DarkBlue is the third name, so parsing "5" by
// position would fail.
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
    // A handler for ArgumentException must catch the range failure as well.
    EXPECT_NE(dynamic_cast<const ArgumentException*>(&range), nullptr);

    InvalidOperationException outer("must be executed on main thread",
                                    std::make_exception_ptr(FormatException("inner")));
    EXPECT_EQ(outer.Message(), "must be executed on main thread");
    // The inner failure travels as an exception_ptr, and ToString below appends it after an arrow
    // with its own type and message.
    EXPECT_EQ(ExceptionMessage(outer.InnerException()), "inner");
    EXPECT_EQ(outer.ToString(),
              "System.InvalidOperationException: must be executed on main thread ---> System.FormatException: inner");
    EXPECT_EQ(TaskCanceledException().TypeSimpleName(), "TaskCanceledException");
    // The lookup must accept a base class, not just the exact type: a cancelled task counts as a
    // cancelled operation.
    EXPECT_NE(ExceptionAs<OperationCanceledException>(std::make_exception_ptr(TaskCanceledException())), nullptr);
}

TEST(ExceptionTest, AggregateKeepsOrderAndFlattens) {
    auto a = std::make_exception_ptr(InvalidOperationException("a"));
    auto b = std::make_exception_ptr(FormatException("b"));
    auto c = std::make_exception_ptr(TimeoutException("c"));
    AggregateException nested({a, std::make_exception_ptr(AggregateException({b, c}))});
    // The inner aggregate counts as one entry here; Flatten then replaces it by its contents,
    // giving a, b, c in that order.
    EXPECT_EQ(nested.InnerExceptions().size(), 2u);
    // Equal exception_ptrs refer to the same exception object, so this checks identity and not
    // just an equal message.
    EXPECT_EQ(nested.InnerException(), a);
    auto flat = nested.Flatten();
    ASSERT_EQ(flat.InnerExceptions().size(), 3u);
    EXPECT_EQ(ExceptionMessage(flat.InnerExceptions()[2]), "c");
    EXPECT_EQ(AggregateException({a, b}).Message(), "One or more errors occurred. (a) (b)");
}

namespace stack_depth {
// Three calls deep, none of them folded into its caller.
// Not known to always throw, so its callers keep their frames.
volatile bool fails = true;
[[gnu::noinline]] void ThrowsTheFailure() {
    if (fails) throw rt::InvalidOperationException("deep");
}
[[gnu::noinline]] void CallsTheThrower() {
    ThrowsTheFailure();
    // Leaves something to do after the call, so it cannot become a tail jump that would take this
    // function's frame out of the trace. CallsTwice needs the same.
    asm volatile("");
}
[[gnu::noinline]] void CallsTwice() {
    CallsTheThrower();
    asm volatile("");
}
} // namespace stack_depth

TEST(ExceptionTest, AFailureKeepsTheStackWhereItWasMadeAndCopiesShareIt) {
    std::exception_ptr caught;
    try {
        stack_depth::CallsTwice();
    } catch (...) {
        // Keeps the exception alive after the handler ends; the failure pointer and the trace
        // reference below point into it.
        caught = std::current_exception();
    }
    const auto* failure = rt::AsException(caught);
    ASSERT_NE(failure, nullptr);
    const rt::StackTrace& trace = failure->StackTrace();
    ASSERT_FALSE(trace.empty());
    // Innermost first: the thrower (not the failure's constructors), then its callers, named.
    EXPECT_NE(trace.FirstLine().find("stack_depth::ThrowsTheFailure"), std::string::npos) << trace.ToString();
    EXPECT_NE(trace.FirstLine().find("Basics_test.cpp:"), std::string::npos) << "file and line from the debug info";
    const std::string whole = rt::ExceptionStackTrace(caught);
    // Compares everything before the first line break, so the full text must start with the same
    // line that FirstLine gives.
    EXPECT_EQ(whole.substr(0, whole.find('\n')), trace.FirstLine());
    const auto thrower = whole.find("ThrowsTheFailure"), caller = whole.find("CallsTheThrower"),
               outer = whole.find("CallsTwice");
    // Only the outermost name needs this check: a missing name gives npos, the largest value,
    // which fails as the left side of the comparisons below but would pass as the right side of
    // the last one.
    ASSERT_NE(outer, std::string::npos) << whole;
    EXPECT_LT(thrower, caller);
    EXPECT_LT(caller, outer);

    // The copy is made at another place in the stack, so equal text shows that copying carries the
    // trace along and does not capture a new one.
    rt::InvalidOperationException copy = dynamic_cast<const rt::InvalidOperationException&>(*failure);
    EXPECT_EQ(copy.StackTrace().ToString(), whole);

    // A failure from outside the system captured nothing.
    EXPECT_EQ(rt::ExceptionStackTrace(std::make_exception_ptr(std::runtime_error("foreign"))), "");
    // A trace made on its own is empty, and asking an empty trace for its first line is allowed.
    EXPECT_EQ(rt::StackTrace().ToString(), "");
    EXPECT_EQ(rt::StackTrace().FirstLine(), "");
}

TEST(TypeNameTest, DeclaredAndFallbackNames) {
    EXPECT_EQ(TypeName<Demo::Scripts::Named>().FullName, "DemoSDK.Scripts.Named");
    EXPECT_EQ(TypeName<Demo::Scripts::Named>().Name, "Named");
    // The fallback is the C++ name with dots in place of the double colons.
    EXPECT_EQ(TypeName<Demo::Scripts::Unnamed>().FullName, "Demo.Scripts.Unnamed");
    EXPECT_EQ(TypeName<Demo::Scripts::Unnamed>().Name, "Unnamed");
    // The dots inside the angle brackets must not count; cutting at the very last one would leave
    // "D>".
    EXPECT_EQ(SimpleName("A.B.Singleton<A.C.D>"), "Singleton<A.C.D>");
}

TEST(EnumTest, NamesAndParsing) {
    struct Case {
        const char* text;
        bool ignoreCase;
        std::optional<Color> expected;
    };
    // Names may have spaces around them and match by case unless told otherwise. A number is taken
    // even when no name has it, so "7" gives a Color outside the declared ones; callers that need
    // a declared value must check for it. Empty text and unknown names give no value.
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
    // A value without a name is written as its number, the counterpart of parsing "7" above.
    EXPECT_EQ(EnumToString(static_cast<Color>(9)), "9");
    // Where TryParseEnum returns nothing, ParseEnum throws.
    EXPECT_THROW(ParseEnum<Color>("Purple"), ArgumentException);
}

TEST(TextTest, Utf16LengthAndPrefix) {
    struct Case {
        const char* text;
        size_t units;
    };
    // Lengths count UTF-16 units and not bytes: the euro sign takes three bytes but one unit, the
    // emoji four bytes and two units.
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"\xC3\xA9", 1} /* é */, {"\xE2\x82\xAC", 1} /* € */,
        {"\xF0\x9F\x98\x80", 2} /* emoji: a surrogate pair */, {"\xFF" "a", 2} /* a stray byte counts one */,
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
    // Five units in all: a, b, two for the emoji, and c. A limit of 3 falls inside the pair and so
    // keeps only two units, while 4 takes the emoji whole.
    std::string mixed = "ab\xF0\x9F\x98\x80" "c";
    EXPECT_EQ(Utf16Prefix(mixed, 3), "ab"); // never splits the pair
    EXPECT_EQ(Utf16Prefix(mixed, 4), "ab\xF0\x9F\x98\x80");
}

TEST(TextTest, DecodesAndEncodesUtf8OneCharacterAtATime) {
    struct Case {
        std::string text;
        std::vector<char32_t> chars;
    };
    // Malformed input becomes U+FFFD one byte at a time, so the three bytes of an encoded
    // surrogate give three replacements, and decoding picks up again at the next good character.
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
        // DecodeUtf8 moves pos itself and has to advance on bad bytes too, or this loop would not
        // end.
        for (size_t pos = 0; pos < c.text.size();) got.push_back(DecodeUtf8(c.text, pos));
        EXPECT_EQ(got, c.chars);
    }
    std::string out;
    // The last value is a lone surrogate, which UTF-8 cannot carry; it is written as U+FFFD, the
    // final three bytes expected below.
    for (char32_t ch : {char32_t(U'a'), char32_t(0xE9), char32_t(0x20AC), char32_t(0x1F600), char32_t(0xD800)})
        AppendUtf8(out, ch);
    EXPECT_EQ(out, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

TEST(TextTest, CaseFormattingAndSplitting) {
    // Only ASCII letters change case; the two bytes of é pass through untouched.
    EXPECT_EQ(ToUpperInvariant("abc\xC3\xA9z"), "ABC\xC3\xA9Z");
    EXPECT_EQ(ToLowerInvariant("ABC"), "abc");
    EXPECT_TRUE(EqualsIgnoreCase("Hello", "hELLO"));
    // The third argument ignores case; without it, as in the next line, the same prefix does not
    // match.
    EXPECT_TRUE(StartsWith("VantorSDK", "vantor", true));
    EXPECT_FALSE(StartsWith("VantorSDK", "vantor"));
    EXPECT_EQ(Format("{0}: {1} ms", "load", 12), "load: 12 ms");
    // Placeholders are picked by number, not by order, and doubled braces stand for literal ones.
    EXPECT_EQ(Format("{1}{0}{{x}}", "a", "b"), "ba{x}");
    EXPECT_EQ(Trim("  x y \n"), "x y");
    // Two separators in a row produce an empty piece, so positions in the result match the fields
    // of the input.
    EXPECT_EQ(Split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Replace("a-b-c", "-", "+"), "a+b+c");
}

TEST(TextTest, FormatDoubleWritesTheInvariantShortestForm) {
    struct Case {
        double value;
        const char* text;
    };
    // The rows sit on both sides of each switch to exponent form: 123456789012345 is written out
    // but 1e15 is not, and 0.0001 is but 0.00001 is not. Exponents carry a sign and at least two
    // digits. The digits are the fewest that read back as the same double, hence sixteen threes
    // for a third.
    const Case cases[] = {
        {0, "0"},           {-5, "-5"},           {5.5, "5.5"},
        {0.1, "0.1"},       {1735200000000.0, "1735200000000"}, {1735200000000.25, "1735200000000.25"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {1234567890123456.0, "1.234567890123456E+15"},
        {0.0001, "0.0001"}, {0.00001, "1E-05"},    {-2.5e-7, "-2.5E-07"},
        {1.0 / 3, "0.3333333333333333"}, {std::nan(""), "NaN"}, {-1.0 / 0.0, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDouble(c.value), c.text) << c.text;
}

TEST(TextTest, ParseMailAddressReadsAnAddrSpec) {
    struct Case {
        const char* text;
        bool valid;
        const char* user;
        const char* host;
    };
    // A local part of 64 characters passes and one of 65 fails. The long address is 2 + 253 = 255
    // characters in all and is refused.
    const std::string longLocal(64, 'a');
    const std::string tooLongLocal(65, 'a');
    const std::string tooLongAddress = "a@" + std::string(253, 'b');
    // Space around the address is dropped, but quotes and brackets stay in the parts. An '@'
    // inside quotes does not split, so the user may contain one. Dots may not lead, end or double
    // up on either side, and display names, comments, control characters and broken UTF-8 are
    // refused.
    const Case cases[] = {
        {"player@example.com", true, "player", "example.com"},
        {"  first.last+tag@mail.example.org \t", true, "first.last+tag", "mail.example.org"},
        {"a@b", true, "a", "b"},
        {"o'neil!#$%&*/=?^_`{|}~-@example.com", true, "o'neil!#$%&*/=?^_`{|}~-", "example.com"},
        {"\"john doe\"@example.com", true, "\"john doe\"", "example.com"},
        {"\"a\\\"b@c\"@example.com", true, "\"a\\\"b@c\"", "example.com"},
        {"user@[192.168.0.1]", true, "user", "[192.168.0.1]"},
        {"j\xC3\xBCrgen@m\xC3\xBCnchen.de", true, "j\xC3\xBCrgen", "m\xC3\xBCnchen.de"},
        {"", false, "", ""},
        {"   ", false, "", ""},
        {"plainaddress", false, "", ""},
        {"@example.com", false, "", ""},
        {"user@", false, "", ""},
        {"a@@b.com", false, "", ""},
        {"a@b@c.com", false, "", ""},
        {".user@example.com", false, "", ""},
        {"user.@example.com", false, "", ""},
        {"us..er@example.com", false, "", ""},
        {"user@example..com", false, "", ""},
        {"user@.example.com", false, "", ""},
        {"user@example.com.", false, "", ""},
        {"us er@example.com", false, "", ""},
        {"user@exa mple.com", false, "", ""},
        {"John <john@example.com>", false, "", ""},
        {"<john@example.com>", false, "", ""},
        {"john@example.com (John)", false, "", ""},
        {"a,b@example.com", false, "", ""},
        {"\"unclosed@example.com", false, "", ""},
        {"\"a\"b@example.com", false, "", ""},
        {"user@[1.2.3.4", false, "", ""},
        {"user@exam\x01ple.com", false, "", ""},
        {"j\xC3@example.com", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseMailAddress(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        // Refused rows end here, since reading through an empty optional is undefined.
        if (!parsed) continue;
        EXPECT_EQ(parsed->User, c.user);
        EXPECT_EQ(parsed->Host, c.host);
        // Address is made of the two parts, so it lacks the outer spaces the input may have had.
        EXPECT_EQ(parsed->Address, std::string(c.user) + "@" + c.host);
    }
    EXPECT_TRUE(ParseMailAddress(longLocal + "@example.com"));
    EXPECT_FALSE(ParseMailAddress(tooLongLocal + "@example.com"));
    EXPECT_FALSE(ParseMailAddress(tooLongAddress));
}

TEST(TextTest, ClassOfReadsTheUnicodeCategories) {
    // Digits of other scripts count as digits, but the superscript two and the Roman numeral are
    // Other. Letters without plain upper or lower case, such as the titlecase U+01C5 and Chinese
    // characters, are Letter. 0x110000 lies just past the last code point and must still get an
    // answer.
    const std::pair<char32_t, CharClass> cases[] = {
        {U'A', CharClass::Upper},      {U'z', CharClass::Lower},      {U'\u00C9', CharClass::Upper},
        {U'\u00DF', CharClass::Lower}, {U'\u03A9', CharClass::Upper}, {U'\u03C9', CharClass::Lower},
        {U'\u01C5', CharClass::Letter}, {U'\u4E2D', CharClass::Letter}, {U'\u3400', CharClass::Letter},
        {U'5', CharClass::Digit},      {U'\u0663', CharClass::Digit}, {U'\uFF19', CharClass::Digit},
        {U'\U0001D400', CharClass::Upper}, {U' ', CharClass::Other},  {U'!', CharClass::Other},
        {U'_', CharClass::Other},      {U'\u00B2', CharClass::Other}, {U'\u2163', CharClass::Other},
        {U'\U0001F600', CharClass::Other}, {0x10FFFF, CharClass::Other}, {0x110000, CharClass::Other},
    };
    // Prints the code point in hex when a row fails, as many of these characters would be hard to
    // tell apart in a log.
    for (const auto& [c, kind] : cases) EXPECT_EQ(ClassOf(c), kind) << std::hex << static_cast<unsigned>(c);
    EXPECT_TRUE(IsLetter(U'\u4E2D'));
    EXPECT_FALSE(IsLetter(U'5'));
    EXPECT_TRUE(IsDigit(U'\u0663'));
}
