/*
 * Encodes and decodes form text and sets one parameter in a web address. AddParameter cuts the
 * address into base, query and fragment, decodes names only to compare them, and encodes only what
 * it writes, so other pieces are not re-encoded.
 */
#include "SharedSDK/Scripts/Extensions/UriExtensions.h"

#include "runtime/Text.h"

#include <vector>

namespace SharedSDK::Scripts::Extensions {

std::string UriExtensions::FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Unsigned, so bytes from 0x80 up give a valid kHex index: é is C3 A9 in UTF-8 and becomes
    // %c3%a9.
    for (unsigned char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' ||
                    c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
        if (keep) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string UriExtensions::FormDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            // Both digits must lie inside the text, so "%4" at the end is copied as it stands,
            // while "%41" becomes 'A'.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && rt::HexDigitValue(text[i + 1]) >= 0 && rt::HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(rt::HexDigitValue(text[i + 1]) * 16 + rt::HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string UriExtensions::AddParameter(std::string_view url, std::string_view paramName, std::string_view paramValue) {
    // The query lies between the first '?' and the fragment's '#'.
    auto hash = url.find('#');
    std::string_view fragment = hash == std::string_view::npos ? std::string_view() : url.substr(hash);
    std::string_view beforeFragment = url.substr(0, hash);
    auto question = beforeFragment.find('?');
    std::string_view base = beforeFragment.substr(0, question);
    std::string_view query = question == std::string_view::npos ? std::string_view() : beforeFragment.substr(question + 1);

    std::vector<std::string> pieces;
    bool replaced = false;
    // With an empty query, as in "/p?", pieces stays empty and the new pair gets no leading '&'.
    if (!query.empty()) {
        for (auto& piece : rt::Split(query, '&')) {
            auto eq = piece.find('=');
            // Without '=' the whole piece is the name, so "flag" can be matched and becomes
            // "flag=value".
            std::string rawName = piece.substr(0, eq);
            // Decoded first, so "odd+name" matches "odd name"; rawName keeps the original spelling
            // for the output.
            if (!rt::EqualsIgnoreCase(FormDecode(rawName), paramName)) {
                pieces.push_back(piece);
                continue;
            }
            if (replaced) continue; // a repeated name loses its other values
            pieces.push_back(rawName + "=" + FormEncode(paramValue));
            replaced = true;
        }
    }
    if (!replaced) pieces.push_back(FormEncode(paramName) + "=" + FormEncode(paramValue));
    return std::string(base) + "?" + rt::Join(pieces, "&") + std::string(fragment);
}

} // namespace SharedSDK::Scripts::Extensions
