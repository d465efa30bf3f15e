#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"

#include "engine/Application.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/GameUnique.h"
#include "sdk/Scripts/DeepLinking/AppRedirect.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <cctype>

namespace VantorSDK::Scripts::DeepLinking {

namespace {
bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Splits an absolute address into scheme, lower-cased host and query; false when it is not one.
bool Parse(std::string_view text, std::string& scheme, std::string& host, std::string& query) {
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f || c == '\\') return false;
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!IsSchemeChar(text[i])) return false;
    std::string_view rest = text.substr(colon + 1);
    if (rest.empty()) return false;
    scheme = std::string(text.substr(0, colon));
    host.clear();
    if (rest.substr(0, 2) == "//") {
        std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        if (!authority.empty() && authority.front() == '[') {
            auto close = authority.find(']');
            if (close == std::string_view::npos) return false;
            authority = authority.substr(0, close + 1);
        } else if (auto port = authority.find(':'); port != std::string_view::npos) {
            authority = authority.substr(0, port);
        }
        host = rt::ToLowerInvariant(authority);
    }
    auto mark = rest.find('?');
    query = mark == std::string_view::npos ? std::string() : std::string(rest.substr(mark, rest.find('#', mark) - mark));
    return true;
}
} // namespace

DeepLinkInfo DeepLinkInfo::Create(std::string_view deepLink) {
    if (deepLink.empty()) throw rt::ArgumentNullException("deepLink");
    DeepLinkInfo info;
    if (!Parse(deepLink, info._scheme, info._host, info._query)) {
        Logging::ULog::LogError("failed to create DeepLinkInfo, format invalid: '" + std::string(deepLink) + "'");
        throw rt::FormatException("Invalid URI: The format of the URI could not be determined.");
    }
    info._text = std::string(deepLink);
    return info;
}

bool DeepLinkInfo::TargetsSelf() const {
    for (const char* scheme : GeneralSelfSchemes)
        if (rt::EqualsIgnoreCase(_scheme, scheme)) return true;
    const std::string& self = engine::Application::identifier();
    if (rt::EqualsIgnoreCase(_scheme, AppRedirect::GetUrlSchemeFromBundleId(self))) return true;
    auto table = Constants::GameUnique::DEEP_LINK_DOMAINS::PerApp();
    auto entry = table.find(self);
    if (entry == table.end()) return false;
    for (const auto& host : entry->second)
        if (rt::EqualsIgnoreCase(_host, host)) return true;
    return false;
}

bool DeepLinkInfo::SourceWasOtherGame() const {
    if (!TargetsSelf()) return false;
    for (const auto& bundleId : Constants::GameUnique::APP_BUNDLE_ID::ALL_BUNDLE_IDS())
        if (_host == AppRedirect::GetUrlSchemeFromBundleId(bundleId)) return true;
    return false;
}

} // namespace VantorSDK::Scripts::DeepLinking
