/*
 * Finds and decodes the header box at the start of a video file, and builds such a box. Read loads
 * at most kScanBytes and passes them to Parse, which walks from box to box until it meets the
 * header type. Values are checked before they are returned, and a refusal is raised as an
 * exception.
 */
#include "platform/video/VideoHeader.h"

#include "engine/rendering/RenderTexture.h"
#include "runtime/Exceptions.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace platform::video {

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
    // Each byte is widened before its shift, so the top byte does not land in a signed int's sign
    // bit.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// Highest byte first: 24 is written as 0, 0, 0, 24.
void WriteU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

int CheckedSide(std::uint32_t side, const char* name) {
    // Compared while still unsigned, since a huge value cast to int first could turn negative and
    // pass. Zero is let through.
    if (side > static_cast<std::uint32_t>(engine::RenderTexture::kMaxSize))
        throw rt::FormatException("the video's " + std::string(name) + " " + std::to_string(side) +
                                  " is beyond the render-texture limit of " + std::to_string(engine::RenderTexture::kMaxSize));
    return static_cast<int>(side);
}

} // namespace

VideoClipInfo VideoHeader::Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kScanBytes) bytes = bytes.first(kScanBytes);
    std::size_t at = 0;
    // The subtraction cannot wrap, because a box is stepped over only when it fits in what is
    // left. With a 24-byte box in front, the header is found at offset 24.
    while (bytes.size() - at >= 8) {
        const std::uint32_t size = ReadU32(bytes.data() + at);
        const bool header = std::memcmp(bytes.data() + at + 4, kBoxType, 4) == 0;
        // A size below the 8-byte head cannot be stepped over properly; 0 would keep the loop in
        // place for ever.
        if (size < 8) throw rt::FormatException("the video file holds a box of " + std::to_string(size) + " bytes");
        if (header) {
            if (size != kBoxSize) throw rt::FormatException("the video header box is " + std::to_string(size) + " bytes, not 24");
            // A header starting at byte 4080 of 4096 leaves 16 bytes, fewer than 24, and is
            // refused before its payload is read.
            if (bytes.size() - at < kBoxSize) throw rt::FormatException("the video header box runs past the file's start");
            const std::uint8_t* payload = bytes.data() + at + 8;
            VideoClipInfo info;
            info.width = CheckedSide(ReadU32(payload), "width");
            info.height = CheckedSide(ReadU32(payload + 4), "height");
            const std::uint64_t bits = (std::uint64_t(ReadU32(payload + 8)) << 32) | ReadU32(payload + 12);
            info.lengthSeconds = std::bit_cast<double>(bits);
            // The bits may form any double, so infinities, NaN, zero and negative lengths are
            // turned away here.
            if (!std::isfinite(info.lengthSeconds) || !(info.lengthSeconds > 0))
                throw rt::FormatException("the video's length is not a finite positive number of seconds");
            return info;
        }
        if (size > bytes.size() - at) break; // a box that reaches beyond what was read holds no header
        at += size;
    }
    throw rt::FormatException("the file has no video header");
}

VideoClipInfo VideoHeader::Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw rt::FileNotFoundException("Could not open the video file.", path);
    std::vector<std::uint8_t> start(kScanBytes);
    file.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size()));
    // Cut to the bytes really read; otherwise the zero filling after a short file would be parsed
    // as boxes.
    start.resize(static_cast<std::size_t>(file.gcount()));
    return Parse(start);
}

// The reverse of Parse, with no range checks of its own. A length of 10 s has the bits
// 0x4024000000000000, so the upper word 0x40240000 goes out first, then 0.
std::vector<std::uint8_t> VideoHeader::Encode(const VideoClipInfo& info) {
    std::vector<std::uint8_t> out;
    WriteU32(out, static_cast<std::uint32_t>(kBoxSize));
    out.insert(out.end(), kBoxType, kBoxType + 4);
    WriteU32(out, static_cast<std::uint32_t>(info.width));
    WriteU32(out, static_cast<std::uint32_t>(info.height));
    const auto bits = std::bit_cast<std::uint64_t>(info.lengthSeconds);
    WriteU32(out, static_cast<std::uint32_t>(bits >> 32));
    WriteU32(out, static_cast<std::uint32_t>(bits));
    return out;
}

} // namespace platform::video
