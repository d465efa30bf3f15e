/*
 * Renders the sign-in result as text, passing the response through a redaction that splits the
 * query at "&" and copies pieces with other names unchanged.
 */
#include "sdk/Scripts/Account/SignInWithVantorWebResult.h"

#include "runtime/Text.h"
#include "SharedSDK/Scripts/Extensions/UriExtensions.h"

namespace VantorSDK::Scripts::Account {

std::string SignInWithVantorWebResult::Redacted(const std::string& query) {
    std::string out;
    size_t start = 0;
    // The "<=" admits a last empty piece, so "a=1&" keeps its trailing "&" and an empty query ends
    // after one turn.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string piece = query.substr(start, end - start);
        const size_t eq = piece.find('=');
        // Compared as the page's reader decodes it, so "t%6Fken" is a token too.
        std::string_view raw(piece.data(), eq == std::string::npos ? piece.size() : eq);
        // Only the compared name loses the "?", not the piece: "?token=abc&x=1" becomes
        // "?token=<redacted>&x=1".
        if (start == 0 && !raw.empty() && raw.front() == '?') raw.remove_prefix(1);
        const std::string name = rt::ToLowerInvariant(SharedSDK::Scripts::Extensions::UriExtensions::FormDecode(raw));
        // The name keeps its original spelling, and a bare "token" without "=" also gains
        // "=<redacted>".
        if (name == "token") piece = piece.substr(0, eq == std::string::npos ? piece.size() : eq) + "=<redacted>";
        out += piece;
        if (end == query.size()) break;
        out += '&';
        start = end + 1;
    }
    return out;
}

std::string SignInWithVantorWebResult::ToString() const {
    return rt::Format("CallbackInfo:\nsuccess={0}\ncancelled={1}\nresponse={2}\nError Domain: {3}\nError Desc: {4}\nError Code: {5}",
                      Successful ? "True" : "False", Cancelled ? "True" : "False", Redacted(Response), ErrorDomain,
                      ErrorDescription, ErrorCode);
}

} // namespace VantorSDK::Scripts::Account
