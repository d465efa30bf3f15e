#pragma once
// Image decoding into textures (PNG through libpng, JPEG through libjpeg-turbo) and PNG encoding.
//
//   auto* texture = engine::Texture2D::Create(1, 1);
//   if (!engine::ImageConversion::LoadImage(texture, fileBytes, true)) ... // not a PNG or JPEG image
#include "engine/rendering/Texture2D.h"
#include "runtime/Crypto.h"

#include <string_view>

namespace engine {

class ImageConversion {
public:
    ImageConversion() = delete;

    // Decodes PNG or JPEG bytes into the texture, which takes the image's size and pixels (uploaded to
    // the graphics copy); PNG gives RGBA32, JPEG RGB24. markNonReadable then drops the processor's copy.
    // Bytes that are no such image (or an image larger than the engine's largest texture) give false
    // and leave the texture as it was. A null texture raises ArgumentNullException.
    static bool LoadImage(Texture2D* texture, std::string_view data, bool markNonReadable = false);

    // The PNG encoding of a readable texture (RGB24 as RGB, every other format as RGBA, 8 bits per
    // channel). A null texture raises ArgumentNullException, one that is not readable ArgumentException.
    // Defined in ImageEncoding.cpp.
    static rt::Bytes EncodeToPNG(const Texture2D* texture);

    // The largest texture side.
    static constexpr int kMaxTextureSize = 16384;
};

} // namespace engine
