/*
 * Tests for the character class table: the committed file must match what Format makes of the
 * installed database, byte for byte, and a small sample in memory pins down how ranges are built.
 * The first needs Debian's unicode-data on the machine, the second doesn't.
 */
#include "tools/unicodetable/UnicodeTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(UnicodeTableTest, TheCommittedTableIsWhatTheDatabaseGives) {
    std::ifstream data(unicodetable::kUnicodeDataFile);
    ASSERT_TRUE(data) << unicodetable::kUnicodeDataFile << " is missing: scripts/setup installs unicode-data";
    std::ifstream committed(std::filesystem::path(TESSARY_SOURCE_DIR) / unicodetable::kOutputFile, std::ios::binary);
    std::stringstream text;
    text << committed.rdbuf();
    ASSERT_EQ(text.str(), unicodetable::Format(data))
        << unicodetable::kOutputFile << " differs: run build/tools/unicodetable/unicodetable and commit its output";
}

TEST(UnicodeTableTest, BlocksJoinAndCategoriesOutsideTheTableAreLeftOut) {
    // 0030 and 0031 are adjacent digits and become one range. 005F is punctuation (Pc) and gets no
    // row. The First and Last lines of 3400 and 4DBF stand for everything between them.
    std::istringstream data(
        "0030;DIGIT ZERO;Nd;0;EN;;0;0;0;N;;;;;\n"
        "0031;DIGIT ONE;Nd;0;EN;;1;1;1;N;;;;;\n"
        "0041;LATIN CAPITAL LETTER A;Lu;0;L;;;;;N;;;;0061;\n"
        "0042;LATIN CAPITAL LETTER B;Lu;0;L;;;;;N;;;;0062;\n"
        "005F;LOW LINE;Pc;0;ON;;;;;N;SPACING UNDERSCORE;;;;\n"
        "0061;LATIN SMALL LETTER A;Ll;0;L;;;;;N;;;0041;;0041\n"
        "3400;<CJK Ideograph Extension A, First>;Lo;0;L;;;;;N;;;;;\n"
        "4DBF;<CJK Ideograph Extension A, Last>;Lo;0;L;;;;;N;;;;;\n");
    auto text = unicodetable::Format(data);
    EXPECT_NE(text.find("{0x00030, 0x00031, CharClass::Digit},\n{0x00041, 0x00042, CharClass::Upper},\n"
                        "{0x00061, 0x00061, CharClass::Lower},\n{0x03400, 0x04DBF, CharClass::Letter},\n"),
              std::string::npos)
        << text;
    // "zz" is not a hexadecimal number, so the line has no code point to read.
    std::istringstream broken("zz;NOT A CODE POINT;Lu\n");
    EXPECT_THROW(unicodetable::Format(broken), std::exception);
}

} // namespace
