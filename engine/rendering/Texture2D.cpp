/*
 * Manages a texture's two pixel buffers and the copy support setting. The pixel setters write to
 * the processor's buffer, Apply replaces the graphics buffer with it, and CopyTexture moves data
 * between graphics buffers alone. Processor-side access goes through CheckReadable first, so once
 * Apply has released that buffer, reading, writing, duplicating and applying all throw.
 */
#include "engine/rendering/Texture2D.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/RunStatic.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace engine {

namespace {
GraphicsFormat GraphicsFormatOf(TextureFormat format) {
    switch (format) {
    case TextureFormat::Alpha8: return GraphicsFormat::R8_UNorm;
    case TextureFormat::RGB24: return GraphicsFormat::R8G8B8_SRGB;
    default: return GraphicsFormat::R8G8B8A8_SRGB;
    }
}

RunStatic<CopyTextureSupport> g_copySupport{CopyTextureSupport::Basic | CopyTextureSupport::Copy3D | CopyTextureSupport::DifferentTypes};
} // namespace

// Negative sizes become 0 here, before the cast to size_t would turn them into a huge count.
Texture2D::Texture2D(int width, int height, TextureFormat format, GraphicsFormat graphicsFormat)
    : Texture(std::max(width, 0), std::max(height, 0), graphicsFormat), _format(format) {
    _cpu.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color32{0, 0, 0, 0});
}

Texture2D* Texture2D::Create(int width, int height, TextureFormat format, bool) {
    if (width <= 0 || height <= 0) throw rt::ArgumentException("Texture size must be positive.", width <= 0 ? "width" : "height");
    return Engine::Current().objects(detail::Key()).Create<Texture2D>(width, height, format, GraphicsFormatOf(format));
}

Texture2D* Texture2D::Create(int width, int height, GraphicsFormat format, TextureCreationFlags flags) {
    if (width <= 0 || height <= 0) throw rt::ArgumentException("Texture size must be positive.", width <= 0 ? "width" : "height");
    auto* texture = Engine::Current().objects(detail::Key()).Create<Texture2D>(width, height, TextureFormat::RGBA32, format);
    if (!HasFlag(flags, TextureCreationFlags::DontUploadUponCreate)) texture->_gpu = texture->_cpu;
    return texture;
}

Texture2D* Texture2D::Duplicate() const {
    CheckReadable("Duplicate");
    auto* copy = Engine::Current().objects(detail::Key()).Create<Texture2D>(_width, _height, _format, _graphicsFormat);
    copy->_cpu = _cpu;
    // Pixels set but not yet applied stay that way in the copy, because both buffers are taken as
    // they are.
    copy->_gpu = _gpu;
    copy->_wrapMode = _wrapMode;
    copy->_filterMode = _filterMode;
    copy->SetName(name());
    return copy;
}

void Texture2D::CheckReadable(const char* operation) const {
    if (!_readable)
        throw rt::InvalidOperationException(std::string(operation) + ": texture '" + name() +
                                            "' is not readable; its pixels live on the graphics side only.");
}

std::vector<Color32> Texture2D::GetPixels32() const {
    CheckReadable("GetPixels32");
    return _cpu;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    CheckReadable("SetPixels32");
    // The buffer must keep width * height entries, because the single-pixel calls index into it
    // without a further check of its length.
    if (pixels.size() != _cpu.size()) throw rt::ArgumentException("The pixel count does not match the texture size.", "pixels");
    _cpu = pixels;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    CheckReadable("GetPixel32");
    // Reads outside the texture give the nearest edge pixel: in a 2 x 2 texture, (5, -1) reads (1,
    // 0).
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _cpu[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    CheckReadable("SetPixel32");
    // Unlike reads, writes outside the texture are dropped, not moved to the edge.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _cpu[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = color;
}

void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    // Needed before the upload, as a released buffer is empty and would wipe the graphics copy.
    CheckReadable("Apply");
    _gpu = _cpu;
    if (makeNoLongerReadable) {
        _readable = false;
        _cpu.clear();
        _cpu.shrink_to_fit();
    }
}

void Graphics::CopyTexture(const Texture2D* src, Texture2D* dst) {
    if (!src) throw rt::ArgumentNullException("src");
    if (!dst) throw rt::ArgumentNullException("dst");
    if (src->width() != dst->width() || src->height() != dst->height())
        throw rt::ArgumentException("CopyTexture needs textures of the same size.", "dst");
    // The whole buffer is replaced, so a source never uploaded leaves dst empty too. Neither
    // texture needs to be readable, and dst's processor copy does not change.
    dst->_gpu = src->_gpu;
}

CopyTextureSupport SystemInfo::copyTextureSupport() { return g_copySupport; }
void SystemInfo::SetCopyTextureSupport(CopyTextureSupport support) { g_copySupport = support; }

} // namespace engine
