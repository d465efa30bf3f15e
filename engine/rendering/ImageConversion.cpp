#include "engine/rendering/ImageConversion.h"

#include "runtime/Exceptions.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    int channels = 4;
    TextureFormat format = TextureFormat::RGBA32;
    std::vector<std::uint8_t> rows; // from the top, channels bytes per pixel
};

bool LooksLikePng(std::string_view bytes) {
    return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

// libpng sets aside a chunk's declared length before reading it, so a small file whose text chunk
// claims gigabytes would cost gigabytes. A chunk cannot hold more than the file has left: any that
// claims to is damage, and the file is refused before libpng sees it.
bool PngChunksFitTheFile(std::string_view bytes) {
    constexpr std::size_t kSignature = 8, kFraming = 12; // length, type and check value around the data
    std::size_t at = kSignature;
    while (bytes.size() - at >= kFraming) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::uint64_t length = (std::uint64_t{p[0]} << 24) | (std::uint64_t{p[1]} << 16) |
                                     (std::uint64_t{p[2]} << 8) | std::uint64_t{p[3]};
        if (length > bytes.size() - at - kFraming) return false;
        if (std::string_view(bytes.data() + at + 4, 4) == "IEND") return true;
        at += kFraming + static_cast<std::size_t>(length);
    }
    return true; // a cut-off tail is libpng's to refuse; nothing here claims more than is there
}

bool LooksLikeJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

bool SizeFits(unsigned long width, unsigned long height, std::int64_t maxPixels) {
    return width > 0 && height > 0 && width <= ImageConversion::kMaxTextureSize &&
           height <= ImageConversion::kMaxTextureSize &&
           static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) <= maxPixels;
}

bool DecodePng(std::string_view bytes, Decoded& out, std::int64_t maxPixels) {
    if (!PngChunksFitTheFile(bytes)) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return false;
    }
    if (!SizeFits(image.width, image.height, maxPixels)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.rows.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rows.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.channels = 4;
    out.format = TextureFormat::RGBA32;
    png_image_free(&image);
    return true;
}

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back into the
// decoder. Only plain C data lives in the frames between the jump and its target.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void OnJpegMessage(j_common_ptr) {} // warnings are not printed

// Decodes into rows, or with no rows only reads the header's size; the size is checked against
// maxPixels before any pixel is decoded.
bool DecodeJpegInto(const unsigned char* data, unsigned long size, std::vector<std::uint8_t>* rows, int* width,
                    int* height, std::int64_t maxPixels) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &OnJpegError;
    error.manager.output_message = &OnJpegMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    if (!rows || !SizeFits(info.image_width, info.image_height, maxPixels)) {
        jpeg_destroy_decompress(&info);
        return !rows;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t stride = static_cast<size_t>(info.output_width) * 3;
    rows->assign(stride * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows->data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    return true;
}

bool DecodeJpeg(std::string_view bytes, Decoded& out, std::int64_t maxPixels) {
    int width = 0, height = 0;
    if (!DecodeJpegInto(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
                        &out.rows, &width, &height, maxPixels))
        return false;
    out.width = width;
    out.height = height;
    out.channels = 3;
    out.format = TextureFormat::RGB24;
    return true;
}

} // namespace

std::optional<ImageConversion::Size> ImageConversion::ReadSize(std::string_view data) {
    if (LooksLikePng(data)) {
        if (!PngChunksFitTheFile(data)) return std::nullopt;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        const bool read = png_image_begin_read_from_memory(&image, data.data(), data.size());
        Size size{static_cast<int>(std::min<png_uint_32>(image.width, INT32_MAX)),
                  static_cast<int>(std::min<png_uint_32>(image.height, INT32_MAX))};
        png_image_free(&image);
        if (read) return size;
    } else if (LooksLikeJpeg(data)) {
        Size size;
        if (DecodeJpegInto(reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()),
                           nullptr, &size.width, &size.height, 0))
            return size;
    }
    return std::nullopt;
}

bool ImageConversion::LoadImage(Texture2D* texture, std::string_view data, bool markNonReadable, std::int64_t maxPixels) {
    if (!texture) throw rt::ArgumentNullException("tex");
    Decoded decoded;
    bool ok = false;
    if (LooksLikePng(data))
        ok = DecodePng(data, decoded, maxPixels);
    else if (LooksLikeJpeg(data))
        ok = DecodeJpeg(data, decoded, maxPixels);
    if (!ok) return false;

    // The texture's pixels run from the bottom left; the decoders give rows from the top.
    std::vector<Color32> pixels(static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height));
    for (int y = 0; y < decoded.height; ++y) {
        const std::uint8_t* row = decoded.rows.data() + static_cast<size_t>(y) * decoded.width * decoded.channels;
        Color32* target = pixels.data() + static_cast<size_t>(decoded.height - 1 - y) * decoded.width;
        for (int x = 0; x < decoded.width; ++x) {
            const std::uint8_t* p = row + static_cast<size_t>(x) * decoded.channels;
            target[x] = Color32{p[0], p[1], p[2], decoded.channels == 4 ? p[3] : std::uint8_t(255)};
        }
    }
    texture->_width = decoded.width;
    texture->_height = decoded.height;
    texture->_format = decoded.format;
    texture->_graphicsFormat = decoded.format == TextureFormat::RGB24 ? GraphicsFormat::R8G8B8_SRGB : GraphicsFormat::R8G8B8A8_SRGB;
    texture->_gpu = pixels;
    texture->_cpu = std::move(pixels);
    texture->_readable = true;
    if (markNonReadable) {
        texture->_cpu.clear();
        texture->_cpu.shrink_to_fit();
        texture->_readable = false;
    }
    return true;
}

} // namespace engine
