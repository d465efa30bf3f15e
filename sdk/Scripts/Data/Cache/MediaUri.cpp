/*
 * Splits address text into normalised parts and joins them again. Parse takes off the scheme, then
 * the authority, then query and fragment, and treats what is left as the path; AbsoluteUri puts
 * the stored parts together, and LastSegment looks at the path alone. Cache file names come from
 * that path, so changing a normalising step changes which files are found on disk.
 */
#include "sdk/Scripts/Data/Cache/MediaUri.h"

#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <cctype>
#include <vector>

namespace VantorSDK::Scripts::Data::Cache {

namespace {

constexpr const char* kFormatMessage = "Invalid URI: The format of the URI could not be determined.";
constexpr const char* kHostMessage = "Invalid URI: The hostname could not be parsed.";

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Escapes what may not stand in an address; a '%' that starts no escape becomes "%25".
std::string Escape(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // An escape needs two hex digits after the '%': "%2F" stays as it is, while "%2" at the
        // end of the text becomes "%252".
        bool escapeStart = c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]);
        // Bytes from 0x80 up fail the range test, so UTF-8 text is escaped byte by byte: the two
        // bytes C3 A9 become "%C3%A9".
        bool keep = c > 0x20 && c < 0x7F && std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) == std::string_view::npos &&
                    (c != '%' || escapeStart);
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    return out;
}

// RFC 3986 5.2.4: "." and ".." segments of an absolute path resolved.
std::string RemoveDotSegments(const std::string& path) {
    // A stack of the segments that remain: for "/a/b/../c" the ".." takes "b" off again and the
    // result is "/a/c". A ".." with nothing left to remove is dropped, so the path cannot climb
    // above its root.
    std::vector<std::string> kept;
    size_t start = 1; // the path begins with '/'
    bool trailingSlash = false;
    // The comparison includes the end, so "/a/" yields "a" and then an empty last segment, which
    // joins back to "/a/".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        bool last = end == std::string::npos;
        if (segment == "." || segment == "..") {
            if (segment == ".." && !kept.empty()) kept.pop_back();
            // A dot segment at the end stands for a folder, so "/a/b/.." becomes "/a/" and not
            // "/a".
            trailingSlash = last;
        } else {
            kept.push_back(segment);
            trailingSlash = false;
        }
        if (last) break;
        start = end + 1;
    }
    std::string out;
    for (const auto& segment : kept) out += "/" + segment;
    if (trailingSlash || out.empty()) out += "/";
    return out;
}

} // namespace

MediaUri MediaUri::Parse(const std::string& text) {
    MediaUri uri;
    uri._original = text;
    std::string trimmed = rt::Trim(text);
    auto colon = trimmed.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(trimmed[0])))
        throw rt::FormatException(kFormatMessage);
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(trimmed[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') throw rt::FormatException(kFormatMessage);
    }
    uri._scheme = rt::ToLowerInvariant(trimmed.substr(0, colon));
    std::string rest = trimmed.substr(colon + 1);
    const bool web = uri._scheme == "http" || uri._scheme == "https";
    const bool separatorsAsSlash = web || uri._scheme == "file";
    if (separatorsAsSlash) {
        // Up to the query, backslashes are path separators in web and file addresses.
        size_t queryStart = rest.find_first_of("?#");
        // Without a query or fragment queryStart is npos and the size ends the loop. A backslash
        // after '?' is left for Escape, which writes it as "%5C".
        for (size_t i = 0; i < rest.size() && i < queryStart; ++i)
            if (rest[i] == '\\') rest[i] = '/';
    }
    if (rest.rfind("//", 0) == 0) {
        uri._hierarchical = true;
        size_t end = rest.find_first_of("/?#", 2);
        std::string authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        // The authority is not escaped: a character that would be escaped in a path makes the
        // whole address invalid here.
        for (unsigned char c : authority)
            if (c <= 0x20 || c >= 0x7F || std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos)
                throw rt::FormatException(kHostMessage);
        if (authority.empty() && uri._scheme != "file") throw rt::FormatException(kHostMessage);
        uri._authority = rt::ToLowerInvariant(authority);
        rest = end == std::string::npos ? std::string() : rest.substr(end);
    } else if (web) {
        throw rt::FormatException(kHostMessage);
    } else if (rest.empty()) {
        throw rt::FormatException(kFormatMessage);
    }
    size_t queryAt = rest.find_first_of("?#");
    std::string path = rest.substr(0, queryAt);
    std::string tail = queryAt == std::string::npos ? std::string() : rest.substr(queryAt);
    if (!tail.empty() && tail[0] == '?') {
        // "?a=1#top" splits into "?a=1" and "#top". When '#' comes first, as in "#a?b", the other
        // branch keeps it whole as the fragment.
        size_t hash = tail.find('#');
        uri._query = Escape(tail.substr(0, hash));
        if (hash != std::string::npos) uri._fragment = Escape(tail.substr(hash));
    } else if (!tail.empty()) {
        uri._fragment = Escape(tail);
    }
    // Escapes are not decoded, so a segment written "%2E%2E" is plain text to RemoveDotSegments
    // and is not resolved.
    path = Escape(path);
    if (uri._hierarchical) {
        if (path.empty() || path[0] != '/') path = "/" + path;
        path = RemoveDotSegments(path);
    }
    uri._path = path;
    return uri;
}

std::string MediaUri::AbsoluteUri() const {
    return _scheme + (_hierarchical ? "://" + _authority : std::string(":")) + _path + _query + _fragment;
}

std::string MediaUri::LastSegment() const {
    if (_path.empty()) return {};
    if (_path.back() == '/') {
        if (_path.size() == 1) return "/";
        // The search starts before the final slash: in "/a/b/" it finds the slash at index 2, and
        // the segment is "b/".
        auto previous = _path.find_last_of('/', _path.size() - 2);
        return previous == std::string::npos ? _path : _path.substr(previous + 1);
    }
    auto slash = _path.find_last_of('/');
    return slash == std::string::npos ? _path : _path.substr(slash + 1);
}

} // namespace VantorSDK::Scripts::Data::Cache
