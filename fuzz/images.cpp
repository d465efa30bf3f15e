// The engine's picture decoding: any bytes decode within the pixel budget or are refused, leaving the
// texture as it was; the size read from a header is the size decoded.
#include "FuzzEngine.h"
#include "engine/rendering/ImageConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::BootedEngine();
    using engine::ImageConversion;
    // A budget small enough that a run never decodes a large picture.
    constexpr std::int64_t kBudget = 256 * 256;
    const std::string bytes = fuzz::Text(data, size);
    const auto header = ImageConversion::ReadSize(bytes);
    auto* texture = engine::Texture2D::Create(2, 3);
    if (ImageConversion::LoadImage(texture, bytes, false, kBudget)) {
        fuzz::Require(header && header->width == texture->width() && header->height == texture->height(),
                      "a decoded picture has the size its header names");
        fuzz::Require(header->Pixels() <= kBudget, "a decoded picture is within its budget");
    } else {
        fuzz::Require(texture->width() == 2 && texture->height() == 3, "a refused picture leaves the texture alone");
    }
    engine::Object::DestroyImmediate(texture);
    return 0;
}
