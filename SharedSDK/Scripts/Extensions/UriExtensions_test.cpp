/*
 * Checks query editing in UriExtensions and, in the second test, the string helpers for taking the
 * right end, adding an ending and recognising "NA". Most checks run from tables of inputs and
 * expected results.
 */
#include "SharedSDK/Scripts/Extensions/StringExtensions.h"
#include "SharedSDK/Scripts/Extensions/UriExtensions.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using namespace SharedSDK::Scripts::Extensions;

TEST(UriExtensionsTest, AddParameterCases) {
    struct Case {
        const char* url;
        const char* name;
        const char* value;
        const char* expected;
    };
    // The flag row shows that untouched pieces keep their escapes and raw comma. In the fragment
    // row '~' is escaped as well, since it is not among the kept characters, and the new pair goes
    // in before "#top".
    const Case cases[] = {
        {"https://x.io/p?a=1&b=x%20y", "b", "z z", "https://x.io/p?a=1&b=z+z"},
        {"https://x.io/login", "game", "my app", "https://x.io/login?game=my+app"},
        {"https://x.io/p?B=1&c=2", "b", "2", "https://x.io/p?B=2&c=2"},             // first spelling kept
        {"https://x.io/p?a=1&b=2&A=3", "a", "9", "https://x.io/p?a=9&b=2"},         // repeats go
        {"https://x.io/p?flag&x=%26amp%3B&y=a,b", "k", "v", "https://x.io/p?flag&x=%26amp%3B&y=a,b&k=v"},
        {"https://x.io/p?q=1#top", "r", "~/é", "https://x.io/p?q=1&r=%7e%2f%c3%a9#top"},
        {"https://x.io:8080/p?", "odd name", "1", "https://x.io:8080/p?odd+name=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(UriExtensions::AddParameter(c.url, c.name, c.value), c.expected) << c.url;
}

TEST(StringExtensionsTest, RightWithEndingAndIsNA) {
    struct RightCase {
        const char* value;
        int length;
        const char* expected;
    };
    // The last row counts characters, not bytes: two characters from the right are é and z, three
    // bytes in UTF-8.
    const RightCase rights[] = {{"abc", 5, "abc"}, {"abc", 0, ""}, {"abc", 2, "bc"}, {"a\xC3\xA9z", 2, "\xC3\xA9z"}};
    for (const auto& c : rights) EXPECT_EQ(StringExtensions::Right(std::string(c.value), c.length), c.expected);
    try {
        StringExtensions::Right(std::string("abc"), -1);
        // Reached only if the negative length raised nothing.
        FAIL();
    } catch (const rt::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "length");
        EXPECT_EQ(e.Message(), "Length is less than zero (Parameter 'length')");
    }
    EXPECT_THROW(StringExtensions::Right(std::nullopt, 1), rt::ArgumentNullException);

    struct EndingCase {
        std::optional<std::string> str;
        const char* ending;
        const char* expected;
    };
    // An ending that is partly there is completed, not doubled: "abc" already ends in 'c', so "cd"
    // adds only 'd'. A null string gives the ending alone.
    const EndingCase endings[] = {
        {std::nullopt, "/", "/"}, {"a/", "/", "a/"}, {"abc", "cd", "abcd"}, {"abcd", "cd", "abcd"}, {"x", "", "x"}};
    for (const auto& c : endings) EXPECT_EQ(StringExtensions::WithEnding(c.str, c.ending), c.expected);

    EXPECT_TRUE(StringExtensions::IsNA(std::string("NA")));
    EXPECT_FALSE(StringExtensions::IsNA(std::string("na")));
    EXPECT_FALSE(StringExtensions::IsNA(std::nullopt));
}
