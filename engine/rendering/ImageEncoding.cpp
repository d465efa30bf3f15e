// PNG encoding of textures through libpng.
#include "engine/rendering/ImageConversion.h"

#include "runtime/Exceptions.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace engine {

// Pixels go from the texture's CPU copy into a tightly packed byte buffer, which libpng then
// encodes in two passes: one to learn the size, one to write. RGB24 drops alpha; every other
// format is written as four channels.
rt::Bytes ImageConversion::EncodeToPNG(const Texture2D* texture) {
    if (!texture) throw rt::ArgumentNullException("tex");
    if (!texture->isReadable())
        throw rt::ArgumentException("Texture '" + texture->name() + "' is not readable; its pixels live on the graphics side only.", "tex");
    const bool rgb = texture->format() == TextureFormat::RGB24;
    const int channels = rgb ? 3 : 4;
    const int width = texture->width(), height = texture->height();
    std::vector<std::uint8_t> rows(static_cast<size_t>(width) * height * channels);
    const auto& pixels = texture->_cpu;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // A 3-wide RGB24 texture puts pixel 4 (row 1, column 1) at byte 12: one 9-byte row plus 3.
        // The buffer has room for width × height pixels, so the CPU copy must not hold more.
        std::uint8_t* p = rows.data() + i * channels;
        p[0] = pixels[i].r;
        p[1] = pixels[i].g;
        p[2] = pixels[i].b;
        if (!rgb) p[3] = pixels[i].a;
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    // The texture's rows run from the bottom: a negative stride writes them bottom-up.
    const png_int_32 stride = -static_cast<png_int_32>(width * channels);
    png_alloc_size_t size = 0;
    // Leaves only by throwing, so the code after each write call runs on success alone.
    auto fail = [&image]() {
        std::string message = image.message;
        png_image_free(&image);
        throw rt::InvalidOperationException("PNG encoding failed: " + message);
    };
    // With a null buffer libpng stores only the byte count in size, which then sizes the output.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), stride, nullptr)) fail();
    rt::Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), stride, nullptr)) fail();
    out.resize(size);
    png_image_free(&image);
    return out;
}

} // namespace engine
