#pragma once
// An absolute address as links use it: its text and the parts the link rules read (scheme, the host of
// the authority, the query). Parsing also checks the query: every escape must be a "%" with two hex
// digits and every decoded name and value must be UTF-8, so a link whose parameters cannot be read is no
// link at all (it fails where a text that is no address fails).
#include "runtime/TypeName.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VantorSDK::Scripts::DeepLinking {

class Uri {
public:
    // The address, or nothing when the text is no absolute address with a readable query.
    static std::optional<Uri> TryParse(std::string_view text);

    const std::string& OriginalString() const { return _text; }
    const std::string& Scheme() const { return _scheme; }
    // The host of the authority in lower case; empty when the address has none.
    const std::string& Host() const { return _host; }
    // The text after "?" up to any "#", with the "?"; empty without a query.
    const std::string& Query() const { return _query; }

    // The query's name and value pairs in order: HTML character references decoded in the whole query
    // first (so "&amp;" separates), then split at "&"; in each segment the first "=" parts name from
    // value, both percent-decoded as UTF-8 with "+" read as a space. A segment without "=" names nothing
    // and is skipped. Nothing when an escape is broken or a decoded text is not UTF-8.
    static std::optional<std::vector<std::pair<std::string, std::string>>> QueryPairs(std::string_view query);

private:
    Uri() = default;
    std::string _text, _scheme, _host, _query;
};

} // namespace VantorSDK::Scripts::DeepLinking

RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::Uri, "VantorSDK.Scripts.DeepLinking.Uri")
