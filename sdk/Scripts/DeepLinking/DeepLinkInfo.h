#pragma once
// One link as it travels through the system (links that open the app, links the message-center page
// emits, deferred links): the link text with its scheme, host and query, and whether it is meant for
// this app. An immutable value.
#include "runtime/TypeName.h"

#include <string>
#include <string_view>

namespace VantorSDK::Scripts::DeepLinking {

class DeepLinkInfo {
public:
    // The schemes that always address this app.
    static constexpr const char* GeneralSelfSchemes[] = {"msgcenter", "app", "quarvomessage"};

    // Parses a link text. Empty text: ArgumentNullException naming "deepLink". Text that is no absolute
    // address: the error line "failed to create DeepLinkInfo, format invalid: '<text>'", then
    // FormatException.
    static DeepLinkInfo Create(std::string_view deepLink);

    // The link's text.
    const std::string& LinkUri() const { return _text; }
    const std::string& Scheme() const { return _scheme; }
    // The host of the authority in lower case; empty when the link has none.
    const std::string& Host() const { return _host; }
    // The text after "?", with the "?"; empty without a query.
    const std::string& Query() const { return _query; }

    // Whether the link addresses this app: one of the general self schemes, the app's own scheme (its
    // identifier without dots), or a host of the app's attribution links; letters compared without case.
    bool TargetsSelf() const;
    // Whether a self-targeting link names another of the maker's apps (by its URL scheme) as its host.
    bool SourceWasOtherGame() const;

    std::string ToString() const { return _text; }

private:
    DeepLinkInfo() = default;

    std::string _text;
    std::string _scheme;
    std::string _host;
    std::string _query;
};

} // namespace VantorSDK::Scripts::DeepLinking

RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::DeepLinkInfo, "VantorSDK.Scripts.DeepLinking.DeepLinkInfo")
