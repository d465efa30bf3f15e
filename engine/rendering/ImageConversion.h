#pragma once
// Image decoding into textures (PNG through libpng, JPEG through libjpeg-turbo) and PNG encoding.
//
//   auto* texture = engine::Texture2D::Create(1, 1);
//   if (!engine::ImageConversion::LoadImage(texture, fileBytes, true)) ... // not a PNG or JPEG image
#include "engine/rendering/Texture2D.h"
#include "runtime/Crypto.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class ImageConversion {
public:
    ImageConversion() = delete;

    // Decodes PNG or JPEG bytes into the texture, which takes the image's size and pixels (uploaded to
    // the graphics copy); PNG gives RGBA32, JPEG RGB24. markNonReadable then drops the processor's copy.
    // Bytes that are no such image, or an image whose header names more than maxPixels pixels (or a side
    // beyond the engine's largest texture), give false before anything is decoded and leave the texture
    // as it was. A null texture raises ArgumentNullException.
    static bool LoadImage(Texture2D* texture, std::string_view data, bool markNonReadable = false,
                          std::int64_t maxPixels = kMaxPixels);

    struct Size {
        int width = 0;
        int height = 0;
        std::int64_t Pixels() const { return static_cast<std::int64_t>(width) * height; }
    };
    // The size a PNG or JPEG header names, read without decoding; nothing for other bytes.
    static std::optional<Size> ReadSize(std::string_view data);

    // The PNG encoding of a readable texture (RGB24 as RGB, every other format as RGBA, 8 bits per
    // channel). A null texture raises ArgumentNullException, one that is not readable ArgumentException.
    // Defined in ImageEncoding.cpp.
    static rt::Bytes EncodeToPNG(const Texture2D* texture);

    // The largest texture side.
    static constexpr int kMaxTextureSize = 16384;
    // The most pixels a picture decodes to unless its use allows fewer (4096 × 4096: 64 MiB as RGBA).
    static constexpr std::int64_t kMaxPixels = 4096LL * 4096;
};

} // namespace engine
