#pragma once
// An absolute address of a media file, normalised the way the cache names files after it: scheme and
// host in lower case, dot segments of the path resolved, backslashes of web and file addresses read as
// '/', characters that may not stand in an address percent-escaped (escapes already present stay as
// they are). Query and fragment are kept for the request but are no part of the path.
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Data::Cache {

class MediaUri {
public:
    // FormatException "Invalid URI: ..." for text that is not an absolute address.
    static MediaUri Parse(const std::string& text);

    const std::string& OriginalString() const { return _original; }
    const std::string& Scheme() const { return _scheme; }
    // Host and port ("" for addresses without "//").
    const std::string& Authority() const { return _authority; }
    const std::string& AbsolutePath() const { return _path; }
    // The normalised address, query and fragment included.
    std::string AbsoluteUri() const;
    // The last segment of the path; a path ending in '/' gives a segment ending in '/' ("/" for "/").
    std::string LastSegment() const;

private:
    std::string _original;
    std::string _scheme;
    bool _hierarchical = false;
    std::string _authority;
    std::string _path;
    std::string _query;    // with its '?', or ""
    std::string _fragment; // with its '#', or ""
};

} // namespace VantorSDK::Scripts::Data::Cache

RT_TYPE_NAME(VantorSDK::Scripts::Data::Cache::MediaUri, "VantorSDK.Scripts.Data.Cache.MediaUri")
