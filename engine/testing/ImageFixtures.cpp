/*
 * Builds PNG and JPEG bytes in memory from one computed pattern, using libpng's simplified API and
 * libjpeg. The Claiming functions start from a tiny encoded image and overwrite only the size
 * fields of its header, so the header and the pixel data disagree on purpose. They depend on the
 * byte layout the encoders write, so a change to the encoding settings can break them.
 */
#include "engine/testing/ImageFixtures.h"

#include "runtime/Crypto.h"
#include "runtime/Exceptions.h"

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine::testing {

namespace {
// Rows are packed without padding. The casts keep the low 8 bits, so the colours repeat every 16
// pixels: x = 15 gives 240, x = 16 gives 0 again.
std::vector<std::uint8_t> Pattern(int width, int height, int channels) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // For width 4 and 4 channels, pixel (2, 1) starts at (1 * 4 + 2) * 4 = 24.
            auto* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
            p[0] = static_cast<std::uint8_t>(x * 16);
            p[1] = static_cast<std::uint8_t>(y * 16);
            p[2] = 128;
            if (channels == 4) p[3] = 255;
        }
    return pixels;
}
} // namespace

std::string EncodePng(int width, int height) {
    auto pixels = Pattern(width, height, 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the bytes. A
    // row stride of 0 means tightly packed rows, as Pattern makes them.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw rt::InvalidOperationException("PNG size");
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        throw rt::InvalidOperationException("PNG encoding");
    out.resize(size);
    return out;
}

std::string EncodeJpeg(int width, int height, int quality) {
    auto pixels = Pattern(width, height, 3);
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager must be set before jpeg_create_compress, which already reports through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself and leaves it to the caller to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so the input description comes first and the quality,
    // which adjusts the defaults, after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels.data() + static_cast<size_t>(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // buffer and size are final only after jpeg_finish_compress, so the copy is made here, before
    // the buffer is freed.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}


std::string PngClaiming(int width, int height) {
    std::string bytes = EncodePng(1, 1);
    // IHDR follows the 8-byte signature: length, type, then width and height, big-endian, then the CRC
    // of type and data.
    auto put = [&](size_t at, std::uint32_t value) {
        // Highest byte first: 70000 is 0x00011170 and is stored as 00 01 11 70.
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    put(16, static_cast<std::uint32_t>(width));
    put(20, static_cast<std::uint32_t>(height));
    // The CRC comes last because it covers the new size: 4 type bytes from offset 12 and 13 data
    // bytes, ending just before offset 29.
    put(29, rt::Crc32(std::string_view(bytes).substr(12, 17)));
    return bytes;
}

std::string JpegClaiming(int width, int height) {
    std::string bytes = EncodeJpeg(8, 8);
    // The baseline frame header: FF C0, length, precision, then height and width, big-endian.
    const auto frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos) throw rt::InvalidOperationException("no frame header");
    // Each size field has 16 bits, so sizes go up to 65535; a height of 50000 (0xC350) is stored
    // as C3 50. There is no checksum to renew.
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width);
    return bytes;
}

} // namespace engine::testing
