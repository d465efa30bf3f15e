/*
 * Scans and builds UTF-8 strings at byte level, writes doubles as text, splits mail addresses and
 * looks up character classes. Code that steps through characters takes a length from the lead
 * byte, has ValidSequence confirm the bytes that follow, and then moves on. Counting and decoding
 * step one byte over bad input, while the address checks reject the whole text. ClassOf takes a
 * decoded code point, such as DecodeUtf8 returns, not a byte. The functions share only constants
 * and keep nothing between calls, so the order of calls is free.
 */
#include "runtime/Text.h"

#include <charconv>
#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// Length in bytes of the UTF-8 sequence starting with lead, 0 when lead cannot start one.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // Each mask keeps the marker bits of the lead byte: 0xE2 & 0xF0 is 0xE0, so three bytes.
    // Continuation bytes (0x80 to 0xBF) and 0xF8 upwards match no case and give 0.
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// Checks the shape only: enough bytes left, and each one after the lead of the form 10xxxxxx.
// Overlong forms and surrogates pass here; DecodeUtf8 rejects them by value. A length of 0 fails,
// so the result of SequenceLength can be passed in unchecked.
bool ValidSequence(std::string_view text, size_t at, size_t length) {
    if (length == 0 || at + length > text.size()) return false;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
    return true;
}

// Bytes of multi-byte characters lie outside A-Z and a-z, so mapping a string byte by byte cannot
// damage a UTF-8 sequence.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
} // namespace

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t length = SequenceLength(static_cast<unsigned char>(utf8[i]));
        // Without this a length of 0 would leave i where it is and the loop would never end.
        if (!ValidSequence(utf8, i, length)) length = 1;
        // Four-byte sequences stand for characters beyond U+FFFF, which UTF-16 writes as a
        // surrogate pair. Sequences of 1, 3 and 4 bytes together give 1 + 1 + 2 = 4 units.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

// The result is a view into the argument's storage, so it is valid only as long as that storage
// is.
std::string_view Utf16Prefix(std::string_view utf8, size_t maxUnits) {
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t length = SequenceLength(static_cast<unsigned char>(utf8[i]));
        if (!ValidSequence(utf8, i, length)) length = 1;
        size_t cost = length == 4 ? 2 : 1;
        // Stops before a character that would only half fit: with maxUnits 2, "a" followed by a
        // four-byte character gives 1 + 2 = 3, so only "a" is kept.
        if (units + cost > maxUnits) break;
        units += cost;
        i += length;
    }
    return utf8.substr(0, i);
}

char32_t DecodeUtf8(std::string_view utf8, size_t& pos) {
    constexpr char32_t kReplacement = 0xFFFD;
    if (pos >= utf8.size()) return kReplacement;
    size_t length = SequenceLength(static_cast<unsigned char>(utf8[pos]));
    if (!ValidSequence(utf8, pos, length)) {
        // Moving on even after a failure lets a caller loop until pos reaches the end.
        ++pos;
        return kReplacement;
    }
    auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[pos + i])); };
    // Strips the marker bits and joins six bits per continuation byte: E2 82 AC gives 0x2000 |
    // 0x80 | 0x2C = 0x20AC.
    char32_t c = length == 1 ? byte(0)
                 : length == 2 ? ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F)
                 : length == 3 ? ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F)
                               : ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                                     (byte(3) & 0x3F);
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMinimum is indexed by sequence length, and its first entry is only a filler for length 0.
    // C0 80 decodes to 0, below the 0x80 that two bytes require, so it is refused; the next call
    // then meets 80 alone and refuses that too.
    if (c < kMinimum[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so a bad value is written as the three bytes EF BF BD.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // For 0x1F600 the four lines append F0 9F 98 80.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ToUpperInvariant(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = Upper(c);
    return out;
}

std::string ToLowerInvariant(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = Lower(c);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Lower maps one byte to one byte, so texts of different sizes cannot be equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix, bool ignoreCase) {
    if (prefix.size() > text.size()) return false;
    auto head = text.substr(0, prefix.size());
    return ignoreCase ? EqualsIgnoreCase(head, prefix) : head == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix, bool ignoreCase) {
    // Also keeps the subtraction below from wrapping around.
    if (suffix.size() > text.size()) return false;
    auto tail = text.substr(text.size() - suffix.size());
    return ignoreCase ? EqualsIgnoreCase(tail, suffix) : tail == suffix;
}

// An empty part is found in any text, even an empty one.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Trim(std::string_view text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsSpace(text[start])) ++start;
    while (end > start && IsSpace(text[end - 1])) --end;
    return std::string(text.substr(start, end - start));
}

// Gives one part more than there are separators, keeping empty ones: "a,,b" gives "a", "" and "b",
// and an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would match at start again and again without moving forward.
    if (from.empty()) return std::string(text);
    std::string out;
    size_t start = 0;
    for (;;) {
        auto at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(to);
        // The search goes on after the match in the source, so inserted text is not searched again
        // and matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

// An empty text counts as white space, because the loop finds nothing to object to.
bool IsNullOrWhiteSpace(std::string_view text) {
    for (char c : text)
        if (!IsSpace(c)) return false;
    return true;
}

std::string FormatDouble(double value) {
    // NaN and infinities must leave here: their to_chars form has no exponent for the parsing
    // below.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back to the same value. The
    // later steps only move the point and never round.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string sci(buffer, end); // "-1.2345e+15"
    bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    auto e = sci.find('e');
    int exponent = std::stoi(sci.substr(e + 1));
    std::string digits = sci.substr(0, e);
    // What remains is the bare digits, with the point understood after the first one: 123.45
    // becomes "12345" with exponent 2.
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());

    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        std::string exp = std::to_string(std::abs(exponent));
        // The exponent has at least two digits: 5 becomes "05", 100 stays as it is.
        if (exp.size() < 2) exp = "0" + exp;
        out += (exponent < 0 ? "E-" : "E+") + exp;
    } else if (exponent < 0) {
        // 0.00012 has digits "12" and exponent -4, so three zeros go after the point.
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
        // The digits end at or before the units place, so zeros fill up: 1500 is "15" with
        // exponent 3, and 4 - 2 = 2 zeros follow.
        out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        // The integer part takes exponent + 1 digits: "12345" with exponent 2 gives "123.45".
        out += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return out;
}

} // namespace rt

namespace rt {

namespace {
constexpr size_t kMaxLocalPartBytes = 64;
constexpr size_t kMaxAddressBytes = 254;

bool IsAtomCharacter(unsigned char c) {
    if (c >= 0x80) return true; // a byte of a UTF-8 character (the sequence is checked by the caller)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Atoms joined by single dots, no dot at either end.
bool IsDotAtom(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            // Reading i + 1 stays in bounds because the text is known not to end with a dot.
            if (text[i + 1] == '.') return false;
            ++i;
        } else if (c >= 0x80) {
            size_t length = SequenceLength(c);
            if (length < 2 || !ValidSequence(text, i, length)) return false;
            i += length;
        } else if (IsAtomCharacter(c)) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// Printable ASCII, blanks and tabs inside quotes or brackets; a backslash quotes the next such character
// where quoting is allowed.
bool IsQuotedContent(std::string_view inner, bool allowPairs, std::string_view forbidden) {
    for (size_t i = 0; i < inner.size(); ++i) {
        auto c = static_cast<unsigned char>(inner[i]);
        if (c == '\\' && allowPairs) {
            // A backslash with nothing after it quotes nothing, so the content is refused.
            if (++i == inner.size()) return false;
            c = static_cast<unsigned char>(inner[i]);
            if (c != '\t' && (c < 0x20 || c > 0x7E)) return false;
            // Skips the forbidden test, which is how a quoted string may hold \" but not a bare
            // quote.
            continue;
        }
        if (c >= 0x80) {
            size_t length = SequenceLength(c);
            if (length < 2 || !ValidSequence(inner, i, length)) return false;
            // One less than the length, since the loop adds the last step itself.
            i += length - 1;
            continue;
        }
        if (c != '\t' && (c < 0x20 || c > 0x7E)) return false;
        if (forbidden.find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}
} // namespace

std::optional<MailAddressParts> ParseMailAddress(std::string_view text) {
    std::string address = Trim(text);
    // Measured after trimming and in bytes, so a two-byte character counts as two.
    if (address.empty() || address.size() > kMaxAddressBytes) return std::nullopt;
    // The local part ends at the first "@" outside a quoted string.
    size_t at = std::string::npos;
    if (address.front() == '"') {
        for (size_t i = 1; i < address.size(); ++i) {
            if (address[i] == '\\') {
                // Passes over the quoted character, so that \" does not end the string.
                ++i;
            } else if (address[i] == '"') {
                // The closing quote must be directly followed by "@"; otherwise at stays npos and
                // the address is refused.
                if (i + 1 < address.size() && address[i + 1] == '@') at = i + 1;
                break;
            }
        }
    } else {
        // A further "@" falls into the domain, where a dot-atom does not allow it.
        at = address.find('@');
    }
    // Neither side may be empty, which the front() calls below rely on.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size()) return std::nullopt;
    std::string_view local(address.data(), at);
    std::string_view domain(address.data() + at + 1, address.size() - at - 1);
    if (local.size() > kMaxLocalPartBytes) return std::nullopt;
    bool localOk = local.front() == '"'
                       ? local.size() >= 2 && local.back() == '"' && IsQuotedContent(local.substr(1, local.size() - 2), true, "\"")
                       : IsDotAtom(local);
    // With pairs off, a backslash is tested like any other character and refused as forbidden, as
    // are inner brackets.
    bool domainOk = domain.front() == '['
                        ? domain.size() >= 2 && domain.back() == ']' && IsQuotedContent(domain.substr(1, domain.size() - 2), false, "[]\\")
                        : IsDotAtom(domain);
    if (!localOk || !domainOk) return std::nullopt;
    return MailAddressParts{address, std::string(local), std::string(domain)};
}

} // namespace rt

namespace rt {

namespace {
struct ClassRange {
    char32_t first;
    char32_t last;
    CharClass kind;
};
// ClassOf searches this by halves, so the ranges must be in ascending order of first and must not
// overlap.
constexpr ClassRange kClassRanges[] = {
#include "runtime/UnicodeClasses.inc"
};
} // namespace

CharClass ClassOf(char32_t c) {
    // Finds the first range that starts after c; the one before it is the only range that can hold
    // c.
    auto it = std::upper_bound(std::begin(kClassRanges), std::end(kClassRanges), c,
                               [](char32_t value, const ClassRange& range) { return value < range.first; });
    if (it == std::begin(kClassRanges)) return CharClass::Other;
    --it;
    // c may lie in the gap between that range's end and the next range's start.
    return c <= it->last ? it->kind : CharClass::Other;
}

} // namespace rt
