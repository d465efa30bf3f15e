#pragma once
// Text helpers. Text is UTF-8; where lengths count as the system always counted them (16-bit code
// units), use Utf16Length.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The number of UTF-16 code units the text would take (characters beyond U+FFFF count two). Malformed
// bytes count one each.
size_t Utf16Length(std::string_view utf8);
// The longest prefix of at most maxUnits UTF-16 code units that does not split a character.
std::string_view Utf16Prefix(std::string_view utf8, size_t maxUnits);

// Decodes the character at pos and moves pos past it. A malformed or cut-short sequence gives U+FFFD and
// moves one byte on; pos at or past the end gives U+FFFD and stays.
char32_t DecodeUtf8(std::string_view utf8, size_t& pos);
// Appends the UTF-8 form of a character (U+FFFD for surrogates and values past U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// A character's class in the Unicode character database (the table tools/unicodetable makes): upper-case
// (Lu), lower-case (Ll), another letter (Lt, Lm, Lo), a decimal digit (Nd) or anything else.
enum class CharClass : unsigned char { Other, Upper, Lower, Letter, Digit };
CharClass ClassOf(char32_t c);
inline bool IsLetter(char32_t c) {
    auto k = ClassOf(c);
    return k == CharClass::Upper || k == CharClass::Lower || k == CharClass::Letter;
}
inline bool IsDigit(char32_t c) { return ClassOf(c) == CharClass::Digit; }
inline bool IsUpper(char32_t c) { return ClassOf(c) == CharClass::Upper; }
inline bool IsLower(char32_t c) { return ClassOf(c) == CharClass::Lower; }

// Invariant case mapping: ASCII letters only, every other byte unchanged.
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view text, std::string_view prefix, bool ignoreCase = false);
bool EndsWith(std::string_view text, std::string_view suffix, bool ignoreCase = false);
bool Contains(std::string_view text, std::string_view part);

// The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(char c);

// Removes white space (space, tab, CR, LF, VT, FF) at both ends.
std::string Trim(std::string_view text);
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
bool IsNullOrWhiteSpace(std::string_view text);

// A double as the invariant culture writes it by default: the shortest text that reads back to the same
// value, in fixed notation for decimal exponents from -4 to 14 and as "1.5E+15" / "1E-05" outside them;
// "NaN", "Infinity", "-Infinity".
std::string FormatDouble(double value);

// An e-mail address: a mail address's addr-spec (local part "@" domain), with no display name, comment or
// angle brackets. The local part is a dot-atom or a quoted string, the domain a dot-atom or a bracketed
// domain literal; atoms may hold UTF-8 characters beyond ASCII. White space around the whole text is
// allowed and dropped; the local part holds at most 64 bytes and the address at most 254.
struct MailAddressParts {
    std::string Address; // local part "@" domain, as written
    std::string User;    // the local part
    std::string Host;    // the domain
};
std::optional<MailAddressParts> ParseMailAddress(std::string_view text);

// "{0} of {1}"-style formatting; positional and automatic fields as fmt reads them.
template <class... Args>
std::string Format(std::string_view format, Args&&... args) {
    return fmt::vformat(fmt::string_view(format.data(), format.size()), fmt::make_format_args(args...));
}

} // namespace rt
