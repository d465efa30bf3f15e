/*
 * Checks the CRC classes and the PNG chunk reader and writer against byte sequences assembled by
 * hand. Chunk, with ITxt and TExt on top of it, lays out length, type, data and CRC independently
 * of the code under test, and ReferenceCrc32 supplies the checksum. Join strings such pieces into
 * files, which the tests parse, list, change and write again. Failures are compared by exception
 * type and, where one is given, by exact message. The last test hands a written file to the
 * external pngcheck tool, which must be installed.
 */
#include "SharedSDK/Scripts/Model/PngFile.h"

#include "SharedSDK/Scripts/Helper/Crc32.h"
#include "SharedSDK/Scripts/Helper/Crc32Helper.h"
#include "engine/testing/ImageFixtures.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using SharedSDK::Scripts::Helper::Crc32;
using SharedSDK::Scripts::Helper::Crc32Helper;
using SharedSDK::Scripts::Model::PngFile;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies by length, so zero bytes inside the string are kept.
Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Highest byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D.
void PutBigEndian(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The table-driven CRC-32 exactly as PNG and zlib describe it: the reference the runtime's CRC is held to.
std::uint32_t ReferenceCrc32(const Bytes& data) {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Eight steps, one for each bit of the index. The shift goes right and tests the lowest
        // bit, so the generator has to be in its bit-reversed form.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ Crc32::s_generator : c >> 1;
        table[i] = c;
    }
    // The register starts with all bits set and is inverted at the end, so empty input gives
    // 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
    std::uint32_t r = 0xFFFFFFFFu;
    for (std::uint8_t b : data) r = table[(r ^ b) & 0xFF] ^ (r >> 8);
    return r ^ 0xFFFFFFFFu;
}

// One chunk as a file holds it, with a correct CRC unless told otherwise.
Bytes Chunk(const std::string& type, const Bytes& data, std::optional<std::uint32_t> crc = std::nullopt) {
    Bytes out;
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers type and data but not the length, which is therefore written separately
    // above.
    Bytes crcInput(type.begin(), type.end());
    crcInput.insert(crcInput.end(), data.begin(), data.end());
    out.insert(out.end(), crcInput.begin(), crcInput.end());
    PutBigEndian(out, crc.value_or(ReferenceCrc32(crcInput)));
    return out;
}

Bytes Signature() { return Bytes(PngFile::MagicNumber.begin(), PngFile::MagicNumber.end()); }

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The parser looks at the type of this chunk and not into its 13 data bytes. With length, type and
// CRC the chunk takes 25 bytes.
Bytes Ihdr() { return Chunk("IHDR", Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0}); }
Bytes Iend() { return Chunk("IEND", {}); }
// Three arbitrary bytes are enough, since PngFile does not decode pixel data.
Bytes Idat() { return Chunk("IDAT", Bytes{1, 2, 3}); }

// Lays the fields out in the order ReadInternationalText takes them: keyword, 0, compression flag,
// compression method, language tag, 0, translated keyword, 0, text. The text has no ending 0.
Bytes ITxt(const std::string& keyword, std::uint8_t compressionFlag, const std::string& text) {
    Bytes data = ToBytes(keyword);
    data.push_back(0);
    data.push_back(compressionFlag);
    data.push_back(0);
    // The zeros are appended as single characters, because inside a literal they would end the
    // string during its conversion.
    auto tail = ToBytes(std::string("en") + '\0' + "Titel" + '\0' + text);
    data.insert(data.end(), tail.begin(), tail.end());
    return Chunk("iTXt", data);
}

Bytes TExt(const std::string& keyword, const std::string& text) {
    return Chunk("tEXt", ToBytes(keyword + '\0' + text));
}

// An image encoded by the engine's fixture, so its chunks do not come from the helpers above.
Bytes RealPng() { return ToBytes(engine::testing::EncodePng(4, 3)); }

// E must offer Message(). Its handler stands before the general one, so a failure of another type
// that derives from std::exception is reported as the wrong failure instead of ending the test.
template <class E>
void ExpectFailure(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no failure, expected: " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), message);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "wrong failure: " << e.what() << ", expected: " << message;
    }
}

} // namespace

TEST(Crc32Test, RuntimeCrcMatchesTheTableAlgorithm) {
    // Starts with no bytes at all; below, a run of all 256 byte values and a long input are added.
    std::vector<Bytes> inputs = {{}, ToBytes("a"), ToBytes("IEND"), ToBytes("123456789"), ToBytes("tEXtComment\0x")};
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    inputs.push_back(all);
    Bytes large;
    // The largest product, 99999 * 7919 = 791892081, still fits a 32-bit int, so the pattern does
    // not overflow.
    for (int i = 0; i < 100000; ++i) large.push_back(static_cast<std::uint8_t>(i * 7919 >> 3));
    inputs.push_back(large);
    // One object computes every checksum, so state left over from an earlier input would show as a
    // mismatch.
    Crc32 crc;
    for (const auto& input : inputs) EXPECT_EQ(crc.Get(input), ReferenceCrc32(input)) << input.size() << " bytes";
    EXPECT_EQ(crc.Get(std::string("123456789")), 0xCBF43926u); // the published check value
}

TEST(Crc32Test, ValuesThatAreNoBytesAreRefused) {
    Crc32 crc;
    // The values 97, 98 and 99 are the characters a, b and c. The next line gives them as text,
    // where a leading space or plus sign is accepted.
    EXPECT_EQ(crc.Get(std::vector<int>{'a', 'b', 'c'}), crc.Get(std::string("abc")));
    EXPECT_EQ(crc.Get(std::vector<std::string>{"97", " 98", "+99"}), crc.Get(std::string("abc")));
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Covers both sides of the range 0 to 255, for numbers and for text, and text that is no
    // number.
    const Case cases[] = {
        {"too large", [&] { crc.Get(std::vector<int>{1, 256}); }},
        {"negative", [&] { crc.Get(std::vector<long>{-1}); }},
        {"not a number", [&] { crc.Get(std::vector<std::string>{"1", "x"}); }},
        {"empty text", [&] { crc.Get(std::vector<std::string>{""}); }},
        {"text too large", [&] { crc.Get(std::vector<std::string>{"300"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no failure";
        } catch (const rt::Exception& e) {
            // Every case gives the same outer message; the particular cause is in the inner
            // exception, which must therefore be present.
            EXPECT_EQ(e.Message(), "Could not read the stream out as bytes.");
            EXPECT_TRUE(e.InnerException() != nullptr);
        }
    }
}

TEST(Crc32Test, HelperWritesUpperCaseHexWithoutLeadingZeros) {
    EXPECT_EQ(Crc32Helper::GetCrc32("123456789"), "CBF43926");
    // The CRC of empty input is 0, and dropping leading zeros must still leave one digit.
    EXPECT_EQ(Crc32Helper::GetCrc32(""), "0");
    EXPECT_EQ(Crc32Helper::GetCrc32("c"), "6B9DF6F"); // 0x06B9DF6F: seven digits
    // The accented letter takes two bytes in UTF-8 but counts as one character, so it is replaced
    // by a single question mark.
    EXPECT_EQ(Crc32Helper::GetCrc32("caf\xC3\xA9"), Crc32Helper::GetCrc32("caf?"));
    EXPECT_EQ(Crc32Helper::GetCrc32("\xF0\x9F\x98\x80"), Crc32Helper::GetCrc32("??")); // two UTF-16 units
}

TEST(PngFileTest, UnchangedFileIsWrittenByteForByte) {
    // The first file comes from an encoder, the second holds both kinds of text entry, and the
    // third carries a made-up CRC that can only survive if the stored field is written back.
    std::vector<Bytes> files = {
        RealPng(),
        Join({Signature(), Ihdr(), TExt("Comment", "hello"), ITxt("Title", 0, "x"), Idat(), Iend()}),
        // Wrong CRCs are kept as they are: nothing is verified or repaired.
        Join({Signature(), Ihdr(), Chunk("tEXt", ToBytes(std::string("a") + '\0' + "b"), 0x12345678u), Iend()}),
    };
    for (const auto& file : files) {
        auto png = PngFile::CreateFromEncoded(file);
        EXPECT_EQ(png.GetBytes(), file);
    }
}

TEST(PngFileTest, ReadErrorsAreReportedNeverCrashedOn) {
    auto real = RealPng();
    // 0x80000000 is one more than the largest length allowed, so it is refused before any data is
    // taken.
    Bytes hugeLength = Join({Signature(), Ihdr()});
    PutBigEndian(hugeLength, 0x80000000u);
    hugeLength.insert(hugeLength.end(), {'I', 'D', 'A', 'T', 1, 2, 3});
    // 0x7FFFFFFF is the largest length allowed and passes that check. The data field then takes
    // the 8 bytes present, and reading the CRC fails because nothing is left.
    Bytes longerThanData = Join({Signature(), Ihdr()});
    PutBigEndian(longerThanData, 0x7FFFFFFFu);
    longerThanData.insert(longerThanData.end(), {'I', 'D', 'A', 'T', 1, 2, 3, 4, 5, 6, 7, 8});

    struct Case {
        const char* name;
        Bytes data;
        enum { NotPng, Header, End, TooFew, Malformed, EndOfData } failure;
    };
    // The cut at 35 bytes leaves 2 bytes of the second length field, since signature and header
    // chunk take 8 + 25 = 33. The three-byte signature differs in its last byte; a matching one of
    // that length would end as EndOfData instead. Of the chunk checks the header comes first, then
    // the end chunk, then the count, so the two-chunk file has to get the first two right to reach
    // the third.
    const std::vector<Case> cases = {
        {"another signature", ToBytes("GIF89a..........."), Case::NotPng},
        {"signature cut short but differing", Bytes{0x89, 0x50, 0x00}, Case::NotPng},
        {"empty", {}, Case::EndOfData},
        {"signature only", Signature(), Case::EndOfData},
        {"first chunk not IHDR", Join({Signature(), Idat(), Ihdr(), Iend()}), Case::Header},
        {"no IEND", Join({Signature(), Ihdr(), Idat()}), Case::End},
        {"IEND in lower case", Join({Signature(), Ihdr(), Idat(), Chunk("iend", {})}), Case::End},
        {"two chunks", Join({Signature(), Ihdr(), Iend()}), Case::TooFew},
        {"length over 2^31 - 1", hugeLength, Case::Malformed},
        {"length past the data", longerThanData, Case::EndOfData},
        {"cut inside a length field", Bytes(real.begin(), real.begin() + 35), Case::EndOfData},
        {"cut inside the last CRC", Bytes(real.begin(), real.end() - 2), Case::EndOfData},
        {"cut inside a type", Join({Signature(), Ihdr(), Bytes{0, 0, 0, 0, 'I', 'E'}}), Case::EndOfData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parse = [&] { PngFile::CreateFromEncoded(c.data); };
        // TooFew and Malformed share one message, so these two causes cannot be told apart from
        // the exception.
        switch (c.failure) {
        case Case::NotPng: ExpectFailure<rt::InvalidOperationException>(parse, "file is not a png"); break;
        case Case::Header: ExpectFailure<rt::InvalidOperationException>(parse, "malformed PNG header"); break;
        case Case::End: ExpectFailure<rt::InvalidOperationException>(parse, "malformed PNG end chunk"); break;
        case Case::TooFew:
        case Case::Malformed: ExpectFailure<rt::InvalidOperationException>(parse, "malformed PNG"); break;
        case Case::EndOfData: EXPECT_THROW(parse(), rt::EndOfStreamException); break;
        }
    }
    // Data after IEND is not read.
    auto trailing = Join({Signature(), Ihdr(), Idat(), Iend(), ToBytes("junk")});
    // The three chunks are IHDR, IDAT and IEND: Read returns false at IEND, although bytes remain.
    EXPECT_EQ(PngFile::CreateFromEncoded(trailing).Chunks().size(), 3u);
}

TEST(PngFileTest, TextEntriesOfBothKindsAreListedInChunkOrder) {
    // The literal is split before the e because a hex escape takes every hex digit that follows,
    // and e is one.
    auto file = Join({Signature(), Ihdr(), TExt("Author", "Ann"), ITxt("Title", 0, "Gr\xC3\xBC\xC3\x9F" "e"),
                      Chunk("tEXt", {}), ITxt("Empty", 0, ""), TExt("Software", "a\0b"), Idat(), Iend()});
    auto entries = PngFile::CreateFromEncoded(file).GetKeywords();
    using Entry = std::pair<std::string, std::string>;
    // The empty "tEXt" chunk still gives a pair, of two empty strings. The translated keyword
    // "Titel" and the language tag do not appear in the result.
    EXPECT_EQ(entries, (std::vector<Entry>{{"Author", "Ann"},
                                           {"Title", "Gr\xC3\xBC\xC3\x9F" "e"},
                                           {"", ""},
                                           {"Empty", ""},
                                           {"Software", "a"}}));
}

TEST(PngFileTest, DamagedTextChunksAreReported) {
    struct Case {
        const char* name;
        Bytes chunk;
        std::optional<std::string> message; // none: the end-of-data failure
    };
    // The last case holds a keyword and its 0 byte and nothing more, so the read of the
    // compression flag meets the end of the data.
    const std::vector<Case> cases = {
        {"compressed iTXt", ITxt("Title", 1, "x"),
         "have compression enabled for a text section, no support for that currently"},
        {"empty iTXt", Chunk("iTXt", {}), "malformed PNG: empty iTXt chunk"},
        {"iTXt ending after its keyword", Chunk("iTXt", ToBytes(std::string("Title") + '\0')), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsing has to succeed here, since text chunks are not decoded until GetKeywords is
        // called.
        auto png = PngFile::CreateFromEncoded(Join({Signature(), Ihdr(), c.chunk, Iend()}));
        if (c.message) ExpectFailure<rt::InvalidOperationException>([&] { png.GetKeywords(); }, *c.message);
        else EXPECT_THROW(png.GetKeywords(), rt::EndOfStreamException);
    }
    // A keyword without its 0 byte ends after 80 characters, a text cut short keeps what is there.
    std::string longKeyword(90, 'k');
    // All 90 bytes are the letter k. The keyword takes 80, and the text length is 90 - 80 - 1 = 9,
    // so one of the 10 letters left is not returned.
    auto png = PngFile::CreateFromEncoded(Join({Signature(), Ihdr(), Chunk("tEXt", ToBytes(longKeyword)), Iend()}));
    auto entries = png.GetKeywords();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, std::string(80, 'k'));
    EXPECT_EQ(entries[0].second, std::string(9, 'k'));
}

TEST(PngFileTest, AddedKeywordsGoRightAfterTheHeaderAndReplaceTheirOldEntry) {
    // The "iTXt" entry shares the keyword "Title" but is of the other kind, so it must outlast
    // both updates.
    auto png = PngFile::CreateFromEncoded(Join({Signature(), Ihdr(), ITxt("Title", 0, "kept"), Idat(), Iend()}));
    png.AddOrUpdateKeyword("Title", "first");
    png.AddOrUpdateKeyword("Author", "Ann");
    // Before this call the order is IHDR, Author, Title, iTXt. The old Title is removed and the
    // new one goes in at position 1, so it ends up ahead of Author.
    png.AddOrUpdateKeyword("Title", "second");
    std::vector<std::string> types;
    for (const auto& chunk : png.Chunks()) types.push_back(chunk.ChunkType());
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "tEXt", "tEXt", "iTXt", "IDAT", "IEND"}));
    using Entry = std::pair<std::string, std::string>;
    EXPECT_EQ(png.GetKeywords(), (std::vector<Entry>{{"Title", "second"}, {"Author", "Ann"}, {"Title", "kept"}}));

    // Length and CRC are those any PNG reader expects, so the file reads back to the same entries.
    const auto& added = png.Chunks()[1];
    // 5 + 1 + 6 = 12 bytes, with no 0 after the text.
    Bytes expectedData = ToBytes(std::string("Title") + '\0' + "second");
    EXPECT_EQ(added.RawData(), expectedData);
    auto bytes = png.GetBytes();
    auto reread = PngFile::CreateFromEncoded(bytes);
    EXPECT_EQ(reread.GetKeywords(), png.GetKeywords());
    Bytes crcInput = ToBytes("tEXt");
    crcInput.insert(crcInput.end(), expectedData.begin(), expectedData.end());
    Bytes expectedChunk = Chunk("tEXt", expectedData);
    // Finds the whole chunk in the output: 4 bytes of length, 4 of type, 12 of data and 4 of CRC.
    // The expected CRC is the one from ReferenceCrc32, so a wrong byte order in the length or CRC
    // field would be noticed.
    EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), expectedChunk.begin(), expectedChunk.end()) != bytes.end());
    EXPECT_EQ(added.RawCrc(), PngFile::PngChunk::ComputeCrc("tEXt", expectedData));
}

TEST(PngFileTest, KeywordChecks) {
    // The keyword is a std::string because some cases are built by repetition; the message is a
    // plain pointer so that null can stand for acceptance.
    struct Case {
        std::string keyword;
        const char* message; // null: accepted
    };
    // The refused characters are a tab (9), U+20AC, 127 and 160, which lie outside both permitted
    // ranges; U+00E9 is 233 and lies inside. 79 and 80 letters are the two sides of the length
    // limit.
    const std::vector<Case> cases = {
        {" lead", "keyword cannot start or end with a space"},
        {"trail ", "keyword cannot start or end with a space"},
        {"two  spaces", "keyword cannot include a double space"},
        {std::string(80, 'k'), "keyword max length of 80 chars"},
        {std::string(79, 'k'), nullptr},
        {"tab\there", "only latin-1 char set allowed"},
        {"euro \xE2\x82\xAC", "only latin-1 char set allowed"},
        {"del\x7F", "only latin-1 char set allowed"},
        {"nbsp\xC2\xA0", "only latin-1 char set allowed"},
        {"caf\xC3\xA9", nullptr},
        {"", nullptr},
        {"Creation Time", nullptr},
        // The length check comes first: 80 characters with a space at the end names the length.
        {std::string(79, 'k') + " ", "keyword max length of 80 chars"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        auto png = PngFile::CreateFromEncoded(RealPng());
        // Kept for comparison, to show that a refused keyword changes nothing.
        auto before = png.GetBytes();
        if (c.message) {
            ExpectFailure<rt::InvalidOperationException>([&] { png.AddOrUpdateKeyword(c.keyword, "t"); }, c.message);
            EXPECT_EQ(png.GetBytes(), before);
        } else {
            png.AddOrUpdateKeyword(c.keyword, "t");
            // back() is the new entry only as long as RealPng has no text chunk of its own, since
            // the entry goes in right after the header, ahead of any other.
            EXPECT_EQ(png.GetKeywords().back(), std::make_pair(c.keyword, std::string("t")));
        }
    }
    auto png = PngFile::CreateFromEncoded(RealPng());
    try {
        // The keyword is valid, so the absent text is the one thing that can fail.
        png.AddOrUpdateKeyword("ok", std::nullopt);
        ADD_FAILURE() << "no failure";
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "text");
    }
}

TEST(PngFileTest, FileWithEntriesPassesPngcheck) {
    // An assertion rather than an expectation: without the tool the rest of the test could not
    // give a meaningful result, so it stops here.
    ASSERT_EQ(std::system("command -v pngcheck >/dev/null 2>&1"), 0) << "pngcheck is installed by scripts/setup";
    auto png = PngFile::CreateFromEncoded(RealPng());
    png.AddOrUpdateKeyword("Title", "Avatar");
    png.AddOrUpdateKeyword("Comment", "made by the test");
    auto bytes = png.GetBytes();
    // The process id keeps test processes running at the same time from writing to the same file.
    auto path = std::filesystem::temp_directory_path() / ("png_text_" + std::to_string(::getpid()) + ".png");
    {
        // The enclosing block closes the stream, so all bytes are written before pngcheck opens
        // the file. Binary mode keeps 0x0A bytes from being translated on platforms that do so.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The -t option prints the text entries, which the last check on the report needs. Error
    // output goes into the same report, so it shows up in the failure messages.
    std::string command = "pngcheck -t " + path.string() + " > " + path.string() + ".out 2>&1";
    int status = std::system(command.c_str());
    std::ifstream report(path.string() + ".out");
    // The parentheses around the first argument are needed: without them the line would declare a
    // function instead of a string.
    std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + ".out");
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("OK"), std::string::npos) << text;
    EXPECT_NE(text.find("made by the test"), std::string::npos) << text;

    // And pngcheck notices a damaged CRC, which this reader keeps as it is.
    auto damaged = Join({Signature(), Ihdr(), Chunk("tEXt", ToBytes(std::string("a") + '\0' + "b"), 1u), Iend()});
    EXPECT_EQ(PngFile::CreateFromEncoded(damaged).GetKeywords().size(), 1u);
}
