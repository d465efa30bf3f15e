/*
 * Splits a link text into scheme, host and query, and turns the query into decoded name and value
 * pairs. TryParse checks the characters and the scheme, cuts out the parts and then runs
 * QueryPairs once, so a link with an unreadable query is refused as a whole. QueryPairs works in a
 * fixed order: named HTML references first, then the split at "&", then "+" and percent escapes
 * within each name and value. Failure is reported as an empty optional throughout, never by an
 * exception of its own.
 */
#include "sdk/Scripts/DeepLinking/Uri.h"

#include "runtime/Text.h"

#include <cctype>

namespace VantorSDK::Scripts::DeepLinking {

namespace {

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsUtf8(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        // A malformed sequence decodes as U+FFFD over one byte; a real U+FFFD takes three.
        if (rt::DecodeUtf8(text, pos) == U'\uFFFD' && pos - start != 3) return false;
    }
    return true;
}

// Decodes one name or value: "%21" gives 2 * 16 + 1 = 33, which is "!". The UTF-8 check waits
// until the end, because one character may be spread over several escapes.
std::optional<std::string> DecodeComponent(std::string_view component) {
    std::string out;
    out.reserve(component.size());
    for (size_t i = 0; i < component.size(); ++i) {
        char c = component[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the component, so "%4" at the end fails just like "%zz".
            int high = i + 2 < component.size() ? HexValue(component[i + 1]) : -1;
            int low = i + 2 < component.size() ? HexValue(component[i + 2]) : -1;
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    if (!IsUtf8(out)) return std::nullopt;
    return out;
}

// The named reference at text[0] ("&amp;" ...): its character and length. Numeric references cannot
// occur: their "#" would end the query.
std::optional<std::pair<char32_t, size_t>> HtmlReference(std::string_view text) {
    static constexpr std::pair<std::string_view, char32_t> kNamed[] = {
        {"&amp;", U'&'}, {"&lt;", U'<'}, {"&gt;", U'>'}, {"&quot;", U'"'}, {"&apos;", U'\''}, {"&nbsp;", U'\u00A0'}};
    for (const auto& [name, character] : kNamed)
        if (text.substr(0, name.size()) == name) return std::pair{character, name.size()};
    return std::nullopt;
}

// A single pass: decoded text is not looked at again, so "&amp;lt;" becomes "&lt;" and not "<".
std::string DecodeHtmlReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '&')
            if (auto reference = HtmlReference(text.substr(i))) {
                rt::AppendUtf8(out, reference->first);
                i += reference->second;
                continue;
            }
        out += text[i++];
    }
    return out;
}

} // namespace

// An empty list means that there are no parameters, nullopt that a pair could not be decoded; one
// bad pair fails the whole query. Percent escapes are decoded after the split, so "%26" stays
// inside its value.
std::optional<std::vector<std::pair<std::string, std::string>>> Uri::QueryPairs(std::string_view query) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::pair<std::string, std::string>> pairs;
    if (query.empty()) return pairs;
    const std::string decoded = DecodeHtmlReferences(query);
    std::string_view rest = decoded;
    while (true) {
        size_t end = rest.find('&');
        std::string_view segment = rest.substr(0, end);
        // Segments without "=" are skipped before any decoding, so a broken escape in one of them
        // does no harm.
        if (size_t equals = segment.find('='); equals != std::string_view::npos) {
            auto name = DecodeComponent(segment.substr(0, equals));
            auto value = DecodeComponent(segment.substr(equals + 1));
            if (!name || !value) return std::nullopt;
            pairs.emplace_back(std::move(*name), std::move(*value));
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return pairs;
}

std::optional<Uri> Uri::TryParse(std::string_view text) {
    // The unsigned type matters: bytes from 0x80 up would be negative as signed chars and be
    // refused with the control characters.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f || c == '\\') return std::nullopt;
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    for (size_t i = 0; i < colon; ++i)
        if (!IsSchemeChar(text[i])) return std::nullopt;
    std::string_view rest = text.substr(colon + 1);
    if (rest.empty()) return std::nullopt;
    Uri uri;
    uri._scheme = std::string(text.substr(0, colon));
    if (rest.substr(0, 2) == "//") {
        // Without a "/", "?" or "#" the search gives npos; npos - 2 still exceeds the length, so
        // substr runs to the end.
        std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        if (!authority.empty() && authority.front() == '[') {
            auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            authority = authority.substr(0, close + 1);
        } else if (auto port = authority.find(':'); port != std::string_view::npos) {
            authority = authority.substr(0, port);
        }
        uri._host = rt::ToLowerInvariant(authority);
    }
    // A "?" behind the "#" belongs to the fragment. Without a "#" the search gives npos, the
    // largest value, so the comparison still holds.
    if (auto mark = rest.find('?'); mark != std::string_view::npos && mark < rest.find('#'))
        uri._query = std::string(rest.substr(mark, rest.find('#', mark) - mark));
    // The pairs are thrown away here; the call only makes sure that the query of a returned Uri
    // can be read later.
    if (!QueryPairs(uri._query)) return std::nullopt;
    uri._text = std::string(text);
    return uri;
}

} // namespace VantorSDK::Scripts::DeepLinking
