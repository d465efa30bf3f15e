#include "sdk/Scripts/Logging/LogRedaction.h"

#include <cctype>
#include <vector>

namespace VantorSDK::Scripts::Logging {
namespace {

bool IsTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':' || c == '@' ||
           c == '+' || c == '%' || c == '=' || c == '/';
}

bool IsBase64UrlChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '='; }

// header.payload.signature, each a base64url run of some length; JWT headers start with "eyJ".
bool LooksLikeJwt(std::string_view word) {
    // Three parts between two dots; most words have no dot at all, so nothing is gathered for them.
    std::string_view parts[3];
    size_t count = 0, start = 0;
    for (;;) {
        auto dot = word.find('.', start);
        if (count == 3) return false;
        parts[count++] = word.substr(start, dot - start);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count != 3) return false;
    for (auto part : parts) {
        if (part.size() < 4) return false;
        for (char c : part)
            if (!IsBase64UrlChar(c)) return false;
    }
    return parts[0].rfind("eyJ", 0) == 0;
}

bool LooksLikeRegistrationToken(std::string_view word) {
    auto colon = word.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    auto rest = word.substr(colon + 1);
    if (rest.size() < 32) return false;
    for (char c : rest)
        if (!IsBase64UrlChar(c)) return false;
    return true;
}

bool LooksLikeEmail(std::string_view word) {
    auto at = word.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= word.size()) return false;
    auto domain = word.substr(at + 1);
    auto dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size() && domain.find('@') == std::string_view::npos;
}

// LNURL withdrawal links are bearer payouts: every "lnurl1" run (any case, also behind a wallet's scheme)
// is masked up to the end of its bech32 characters.
// Appends the word with every lightning address in it redacted.
void AppendWithoutLnurls(std::string& out, std::string_view word) {
    size_t i = 0;
    while (i < word.size()) {
        // Up to the next place an address may start, at once.
        const size_t next = word.find_first_of("lL", i);
        const size_t plain = next == std::string_view::npos ? word.size() : next;
        out.append(word.substr(i, plain - i));
        i = plain;
        if (i == word.size()) break;
        bool match = i + 6 <= word.size();
        for (size_t k = 0; match && k < 6; ++k)
            match = std::tolower(static_cast<unsigned char>(word[i + k])) == "lnurl1"[k];
        if (!match) {
            out += word[i++];
            continue;
        }
        i += 6;
        while (i < word.size() && std::isalnum(static_cast<unsigned char>(word[i]))) ++i;
        out += LogRedaction::kRedacted;
    }
}

} // namespace

std::string LogRedaction::WithoutQueryValues(std::string_view link) {
    link = link.substr(0, link.find('#'));
    size_t query = link.find('?');
    if (query == std::string_view::npos) return std::string(link);
    std::string shown(link.substr(0, query + 1));
    std::string_view rest = link.substr(query + 1);
    while (true) {
        size_t end = rest.find('&');
        std::string_view pair = rest.substr(0, end);
        size_t equals = pair.find('=');
        shown += equals == std::string_view::npos ? std::string(pair) : std::string(pair.substr(0, equals + 1)) + kRedacted;
        if (end == std::string_view::npos) break;
        shown += '&';
        rest = rest.substr(end + 1);
    }
    return shown;
}

std::string LogRedaction::MaskEmail(std::string_view email) {
    auto at = email.find('@');
    if (at == std::string_view::npos || at == 0) return kRedacted;
    return std::string(1, email[0]) + "***" + std::string(email.substr(at));
}

std::string LogRedaction::Redact(std::string_view text, bool maskEmails) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!IsTokenChar(text[i])) {
            out += text[i++];
            continue;
        }
        size_t start = i;
        while (i < text.size() && IsTokenChar(text[i])) ++i;
        std::string_view word = text.substr(start, i - start);
        // Trailing sentence punctuation belongs to the text, not to the token.
        size_t trimmed = word.size();
        while (trimmed > 0 && (word[trimmed - 1] == '.' || word[trimmed - 1] == ':')) --trimmed;
        std::string_view core = word.substr(0, trimmed);
        std::string_view tail = word.substr(trimmed);
        if (LooksLikeJwt(core) || LooksLikeRegistrationToken(core))
            out += kRedacted;
        else if (maskEmails && LooksLikeEmail(core))
            out += MaskEmail(core);
        else
            AppendWithoutLnurls(out, core);
        out += tail;
    }
    return out;
}

} // namespace VantorSDK::Scripts::Logging
