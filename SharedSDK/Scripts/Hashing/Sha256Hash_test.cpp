/*
 * Checks the digest type against published vectors, then its parsing, its text conversions and its
 * comparisons. Each vector goes through all the factories, so they must agree with one another as
 * well as with the standard. Parsing and comparison are driven by tables whose rows hold a text
 * and the expected outcome, and the traced case name tells which row failed. The digest of "abc"
 * in its various spellings links the later tests.
 */
#include "SharedSDK/Scripts/Hashing/Sha256Hash.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <unordered_set>

using SharedSDK::Scripts::Hashing::Sha256Hash;

namespace {

// The same digest in both cases; comparing the two shows where case matters and where it does not.
constexpr const char* kAbcHex = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
constexpr const char* kAbcHexLower = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

struct Vector {
    std::string input;
    const char* digest;
};

// The published SHA-256 test vectors.
std::vector<Vector> PublishedVectors() {
    // The inputs differ in how they fill SHA-256's 64-byte blocks. The third has 56 bytes, so its
    // padding spills into a second block, and the million bytes need 98 reads of up to 10240 bytes
    // in the stream path.
    return {
        {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"abc", kAbcHex},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        {std::string(1000000, 'a'), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
    };
}

// The process id keeps test processes that share a temporary folder from touching each other's
// files.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / ("sha256hash_" + std::to_string(::getpid()) + "_" + name);
}

} // namespace

TEST(Sha256HashTest, EveryFactoryGivesThePublishedDigests) {
    int index = 0;
    for (const auto& v : PublishedVectors()) {
        SCOPED_TRACE("vector " + std::to_string(index));
        EXPECT_EQ(Sha256Hash::CreateFromText(v.input).Value(), v.digest);
        EXPECT_EQ(Sha256Hash::CreateFromBytes(rt::Bytes(v.input.begin(), v.input.end())).Value(), v.digest);
        EXPECT_EQ(Sha256Hash::CreateFromStream(std::make_unique<std::istringstream>(v.input)).Value(), v.digest);

        rt::Sha256Computation computation;
        computation.Update(v.input);
        computation.Final();
        EXPECT_EQ(Sha256Hash::Create(&computation).Value(), v.digest);

        auto path = TempFile(std::to_string(index++));
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is hashed.
        std::ofstream(path, std::ios::binary) << v.input;
        EXPECT_EQ(Sha256Hash::CreateFromFile(path).Value(), v.digest);
        std::filesystem::remove(path);
    }
    // Text and bytes of the same UTF-8 content agree.
    const std::string utf8 = "gr\xC3\xBC\xC3\x9F dich";
    EXPECT_EQ(Sha256Hash::CreateFromText(utf8), Sha256Hash::CreateFromBytes(rt::Bytes(utf8.begin(), utf8.end())));
}

TEST(Sha256HashTest, StreamsHashFromTheirPositionAndFactoriesRefuseBadInput) {
    auto stream = std::make_unique<std::istringstream>("xxxabc");
    // Skips "xxx", so only the three bytes of "abc" are hashed.
    stream->seekg(3);
    EXPECT_EQ(Sha256Hash::CreateFromStream(std::move(stream)).Value(), kAbcHex);

    try {
        Sha256Hash::Create(nullptr);
        // Reached only when nothing was thrown; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "managed");
    }
    // Updated but never finalised, so there is no digest to read yet.
    rt::Sha256Computation unfinished;
    unfinished.Update("abc");
    EXPECT_THROW(Sha256Hash::Create(&unfinished), rt::InvalidOperationException);
    EXPECT_THROW(Sha256Hash::CreateFromStream(nullptr), rt::ArgumentNullException);

    // No file is created under this name, so the open fails and the exception must carry the path.
    auto missing = TempFile("missing");
    try {
        Sha256Hash::CreateFromFile(missing);
        ADD_FAILURE() << "no failure";
    } catch (const rt::FileNotFoundException& e) {
        EXPECT_EQ(e.FileName(), missing.string());
    }
    // A folder opens but cannot be read.
    EXPECT_THROW(Sha256Hash::CreateFromFile(::testing::TempDir()), rt::IOException);
}

TEST(Sha256HashTest, ParsesEveryDigestFormAndRefusesTheRest) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::optional<std::string> value; // nullopt: not a digest
    };
    // Passes the length and character checks with its dashes counted, after which the constructor
    // strips them and leaves 60 digits.
    const std::string dashed = std::string(kAbcHex).substr(0, 60) + "----"; // 64 characters with dashes
    // Texts that miss the 64-character form still go through the base64 attempt. 63 hex digits are
    // valid base64 once padded, but decode to 47 bytes and fail on size. 65 digits would need
    // three '=' and fail on padding, as do the 41 letters. Rows of 64 letters pass because the
    // direct form checks the character set and not the hexadecimal range.
    const Case cases[] = {
        {"null", std::nullopt, std::nullopt},
        {"empty", "", std::nullopt},
        {"upper-case hex", kAbcHex, kAbcHex},
        {"lower-case hex", kAbcHexLower, kAbcHex},
        {"64 characters with dashes", dashed, std::string(kAbcHex).substr(0, 60)},
        {"64 x 'Z'", std::string(64, 'Z'), std::string(64, 'Z')},
        {"64 x 'z'", std::string(64, 'z'), std::string(64, 'Z')},
        {"base64url, 43 characters", "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0", kAbcHex},
        {"padded base64, 44 characters", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=", kAbcHex},
        {"63 hex digits", std::string(kAbcHex).substr(0, 63), std::nullopt},
        {"65 hex digits", std::string(kAbcHex) + "0", std::nullopt},
        {"hex with dashes between bytes", "BA-78-16-BF-8F-01-CF-EA-41-41-40-DE-5D-AE-22-23-B0-03-61-A3-96-17-7A-9C-B4-10-FF-61-F2-00-15-AD", std::nullopt},
        {"base64 of 31 bytes", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==", std::nullopt},
        {"base64 of 33 bytes", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", std::nullopt},
        {"length with remainder 1", std::string(41, 'A'), std::nullopt},
        {"misplaced padding", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qc=BD/YfIAFa0", std::nullopt},
        {"no base64 at all", "not a digest at all!", std::nullopt},
        {"64 characters outside the set", std::string(64, '*'), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a value so that a refused text proves the output was emptied.
        std::optional<Sha256Hash> parsed = Sha256Hash("stale");
        bool ok = Sha256Hash::IsHash(c.text, parsed);
        EXPECT_EQ(ok, c.value.has_value());
        EXPECT_EQ(parsed.has_value(), c.value.has_value());
        // Guards the dereferences: a mismatch has already been reported above and must not read an
        // empty optional.
        if (ok && parsed && c.value) {
            EXPECT_EQ(parsed->Value(), *c.value);
        }
    }
}

TEST(Sha256HashTest, ConstructionConversionAndCharacterSet) {
    EXPECT_EQ(Sha256Hash("ab-cd-ef").Value(), "ABCDEF");
    EXPECT_EQ(Sha256Hash("not hex?").Value(), "NOT HEX?"); // unchecked
    EXPECT_EQ(Sha256Hash::Base64UrlToBase64("ab-_"), "ab+/");
    // Lengths 5, 6 and 7 need three, two and one '=' to reach 8.
    EXPECT_EQ(Sha256Hash::Base64UrlToBase64("abcde"), "abcde===");
    EXPECT_EQ(Sha256Hash::Base64UrlToBase64("abcdef"), "abcdef==");
    EXPECT_EQ(Sha256Hash::Base64UrlToBase64("abcdefg"), "abcdefg=");
    EXPECT_EQ(Sha256Hash::ValidHashChars().size(), 63u);
    EXPECT_TRUE(Sha256Hash::ValidHashChars().count('-'));
    EXPECT_FALSE(Sha256Hash::ValidHashChars().count('_'));
}

TEST(Sha256HashTest, EqualsAndCompareToAgainstTextAndDigests) {
    const Sha256Hash abc(kAbcHex);
    const Sha256Hash empty = Sha256Hash::CreateFromText("");
    struct Case {
        const char* name;
        std::optional<std::string> text;
        bool equals;
        int compare;
    };
    // Equals takes the text as it stands, while CompareTo parses it first. Other spellings of the
    // same digest are therefore unequal yet compare as 0.
    const Case cases[] = {
        {"same upper-case text", kAbcHex, true, 0},
        {"lower-case text of the same digest", kAbcHexLower, false, 0},
        {"base64url text of the same digest", "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0", false, 0},
        {"text that is no digest", "hello", false, -1},
        {"null", std::nullopt, false, -1},
        {"a smaller digest", std::string(64, '0'), false, 1},
        {"a larger digest", std::string(64, 'F'), false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(abc.Equals(c.text), c.equals);
        EXPECT_EQ(abc.CompareTo(c.text), c.compare);
    }
    // Even a value of 64 'F' sorts before a text that is no digest, because the -1 comes from the
    // failed parse and not from comparing characters.
    EXPECT_EQ(Sha256Hash(std::string(64, 'F')).CompareTo(std::optional<std::string>("hello")), -1);

    EXPECT_TRUE(abc.Equals(Sha256Hash(kAbcHexLower)));
    EXPECT_EQ(abc.CompareTo(Sha256Hash(kAbcHexLower)), 0);
    EXPECT_LT(abc.CompareTo(empty), 0); // 'B' before 'E'
    EXPECT_GT(empty.CompareTo(abc), 0);
    EXPECT_TRUE(abc == Sha256Hash::CreateFromText("abc"));
    EXPECT_FALSE(abc == empty);

    // Both spellings of "abc" are stored as one value, so three entries collapse to two. This
    // needs equal hash codes as well as equality.
    std::unordered_set<Sha256Hash> set{abc, Sha256Hash(kAbcHexLower), empty};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(abc.GetHashCode(), Sha256Hash(kAbcHexLower).GetHashCode());
}
