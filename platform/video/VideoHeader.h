#pragma once
// The header our video files carry: beside the container's own boxes, one box of type "tvhd" whose
// 16-byte payload gives the picture's width and height (unsigned 32-bit, big-endian; 0 when the file
// does not say) and the clip's length in seconds (an IEEE double, big-endian). A file is a sequence of
// boxes (32-bit big-endian size including the 8-byte head, then the four-letter type); the header box
// must lie within the file's first kScanBytes bytes.
//
// The file is downloaded data: a size beyond the render-texture limit, a length that is not finite and
// positive, a box that runs past the file or a missing header are refused with a FormatException naming
// the reason, before anything is sized from it.
#include <vector>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::video {

struct VideoClipInfo {
    int width = 0;
    int height = 0;
    double lengthSeconds = 0;
};

class VideoHeader {
public:
    VideoHeader() = delete;

    static constexpr const char* kBoxType = "tvhd";
    static constexpr std::size_t kBoxSize = 8 + 16;
    static constexpr std::size_t kScanBytes = 4096;

    static VideoClipInfo Parse(std::span<const std::uint8_t> bytes);
    // Reads the start of the file at path; FileNotFoundException when it cannot be opened.
    static VideoClipInfo Read(const std::string& path);
    // The header box for a clip (what our development videos carry after their "ftyp" box).
    static std::vector<std::uint8_t> Encode(const VideoClipInfo& info);
};

} // namespace platform::video
