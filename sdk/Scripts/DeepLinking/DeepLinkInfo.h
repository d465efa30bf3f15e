#pragma once
// One link as it travels through the system (links that open the app, links the message-center page
// emits, deferred links): the parsed address, its query parameters, and whether it is meant for this
// app. An immutable value; copies share the one parameter map, built on the first lookup.
#include "runtime/TypeName.h"
#include "sdk/Scripts/DeepLinking/Uri.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace VantorSDK::Scripts::DeepLinking {

class DeepLinkInfo {
public:
    // The schemes that always address this app.
    static constexpr const char* GeneralSelfSchemes[] = {"msgcenter", "app", "quarvomessage"};

    // Parses a link text. Empty text: ArgumentNullException naming "deepLink". Text that is no absolute
    // address (or whose query cannot be read, see Uri): the error line "failed to create DeepLinkInfo,
    // format invalid: '<text>'" with the query values masked, then FormatException.
    static DeepLinkInfo Create(std::string_view deepLink);
    // An address parsed already; null: ArgumentNullException naming "uri".
    explicit DeepLinkInfo(std::shared_ptr<const Uri> uri);

    const Uri& LinkUri() const { return *_uri; }
    const std::string& Scheme() const { return _uri->Scheme(); }
    // The host of the authority in lower case; empty when the link has none.
    const std::string& Host() const { return _uri->Host(); }
    // The text after "?", with the "?"; empty without a query.
    const std::string& Query() const { return _uri->Query(); }

    // Whether the link addresses this app: one of the general self schemes, the app's own scheme (its
    // identifier without dots), or a host of the app's attribution links; letters compared without case.
    bool TargetsSelf() const;
    // Whether a self-targeting link names another of the maker's apps (by its URL scheme) as its host.
    bool SourceWasOtherGame() const;

    // The query parameters (Uri::QueryPairs): names gathered without regard to case, each kept in the
    // form it first arrived in, the values of a repeated name joined with "," in arrival order. Lookups
    // compare names exactly.
    using Parameters = std::map<std::string, std::string, std::less<>>;
    const Parameters& CustomParameters() const;
    bool TryGetValue(std::string_view key, std::string& value) const;
    bool HasKey(std::string_view key) const;
    // KeyNotFoundException when absent.
    const std::string& GetKey(std::string_view key) const;

    std::string ToString() const { return _uri->OriginalString(); }

private:
    struct LazyParameters {
        std::once_flag once;
        Parameters map;
    };
    std::shared_ptr<const Uri> _uri;
    std::shared_ptr<LazyParameters> _customParameters;
};

} // namespace VantorSDK::Scripts::DeepLinking

RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::DeepLinkInfo, "VantorSDK.Scripts.DeepLinking.DeepLinkInfo")
