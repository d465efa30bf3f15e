/*
 * Wraps a parsed link and answers where it points, which game sent it and what its query holds.
 * Create parses the text once; the questions about target and source then compare scheme and host
 * with the running app's identifier and the game's tables. The query is read only when a parameter
 * is first asked for, and the key lookups share that one map.
 */
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"

#include "engine/Application.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/GameUnique.h"
#include "sdk/Scripts/DeepLinking/AppRedirect.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>
#include <vector>

namespace VantorSDK::Scripts::DeepLinking {

// Empty text and text that does not parse throw different exceptions; only the second is logged
// first.
DeepLinkInfo DeepLinkInfo::Create(std::string_view deepLink) {
    if (deepLink.empty()) throw rt::ArgumentNullException("deepLink");
    auto uri = Uri::TryParse(deepLink);
    if (!uri) {
        // Links carry codes in their query: the line shows its keys only.
        Logging::ULog::LogError("failed to create DeepLinkInfo, format invalid: '" +
                                Logging::LogRedaction::WithoutQueryValues(deepLink) + "'");
        throw rt::FormatException("Invalid URI: The format of the URI could not be determined.");
    }
    return DeepLinkInfo(std::make_shared<const Uri>(std::move(*uri)));
}

// The parameters sit behind a shared pointer because a std::once_flag can be neither copied nor
// moved, while links are passed by value.
DeepLinkInfo::DeepLinkInfo(std::shared_ptr<const Uri> uri)
    : _uri(std::move(uri)), _customParameters(std::make_shared<LazyParameters>()) {
    if (!_uri) throw rt::ArgumentNullException("uri");
}

// Three tests in turn: a general scheme, the app's own scheme (com.vantor.kiterun gives
// comvantorkiterun), then a host listed for this app. The last ignores the scheme, so a web link
// to a listed host also targets this app.
bool DeepLinkInfo::TargetsSelf() const {
    for (const char* scheme : GeneralSelfSchemes)
        if (rt::EqualsIgnoreCase(Scheme(), scheme)) return true;
    const std::string& self = engine::Application::identifier();
    if (rt::EqualsIgnoreCase(Scheme(), AppRedirect::GetUrlSchemeFromBundleId(self))) return true;
    auto table = Constants::GameUnique::DEEP_LINK_DOMAINS::PerApp();
    auto entry = table.find(self);
    if (entry == table.end()) return false;
    for (const auto& host : entry->second)
        if (rt::EqualsIgnoreCase(Host(), host)) return true;
    return false;
}

// The sender is read from the host: comvantororbitbloom matches if com.vantor.orbitbloom is among
// the known ids. This comparison is exact, unlike those in TargetsSelf.
bool DeepLinkInfo::SourceWasOtherGame() const {
    if (!TargetsSelf()) return false;
    for (const auto& bundleId : Constants::GameUnique::APP_BUNDLE_ID::ALL_BUNDLE_IDS())
        if (Host() == AppRedirect::GetUrlSchemeFromBundleId(bundleId)) return true;
    return false;
}

// call_once lets threads asking together wait for a single parse, after which the map is only read
// here.
const DeepLinkInfo::Parameters& DeepLinkInfo::CustomParameters() const {
    std::call_once(_customParameters->once, [this] {
        // The address was checked when it was parsed, so its query reads.
        auto pairs = Uri::QueryPairs(Query()).value_or(std::vector<std::pair<std::string, std::string>>{});
        // Names compare without case; the first form of a name is the one kept.
        std::vector<std::pair<std::string, std::string>> gathered;
        // Repeated names are joined with commas in query order: a=1&A=2&b=3 gives a as "1,2" and b
        // as "3".
        for (auto& [name, value] : pairs) {
            auto same = std::find_if(gathered.begin(), gathered.end(),
                                     [&](const auto& entry) { return rt::EqualsIgnoreCase(entry.first, name); });
            if (same == gathered.end())
                gathered.emplace_back(std::move(name), std::move(value));
            else
                same->second += "," + value;
        }
        for (auto& [name, value] : gathered) _customParameters->map.emplace(std::move(name), std::move(value));
    });
    return _customParameters->map;
}

// When the key is absent, value is left as the caller had it.
bool DeepLinkInfo::TryGetValue(std::string_view key, std::string& value) const {
    const auto& map = CustomParameters();
    auto entry = map.find(key);
    if (entry == map.end()) return false;
    value = entry->second;
    return true;
}

bool DeepLinkInfo::HasKey(std::string_view key) const { return CustomParameters().count(key) > 0; }

// Throws for an absent key, so ask HasKey or use TryGetValue when it may be missing. The reference
// points into the shared map and must not outlive it.
const std::string& DeepLinkInfo::GetKey(std::string_view key) const {
    const auto& map = CustomParameters();
    auto entry = map.find(key);
    if (entry == map.end())
        throw rt::KeyNotFoundException("The given key '" + std::string(key) + "' was not present in the dictionary.");
    return entry->second;
}

} // namespace VantorSDK::Scripts::DeepLinking
