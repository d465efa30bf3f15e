/*
 * Manages render textures whose pixels are held in a plain vector that stands for the
 * graphics-side surface. An object and its surface have separate lives: Create allocates the
 * pixels, Release drops them, and drawing or activating makes them on demand. Two run-wide
 * variables hold the active target and the temporaries handed out, both through Ref, so neither
 * keeps a raw pointer to a destroyed texture.
 */
#include "engine/rendering/RenderTexture.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/RunStatic.h"
#include "engine/rendering/GraphicsFormats.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace engine {

namespace {
RunStatic<Ref<RenderTexture>> g_active;
RunStatic<std::vector<Ref<RenderTexture>>> g_temporaries;
} // namespace

RenderTexture::RenderTexture(int width, int height, GraphicsFormat format, int depth, int antiAliasing)
    : Texture(width, height, format), _depth(depth), _antiAliasing(antiAliasing) {}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBuffer, GraphicsFormat format, int antiAliasing) {
    if (width <= 0 || height <= 0)
        throw rt::ArgumentException("A render texture's size must be positive.", width <= 0 ? "width" : "height");
    // An antiAliasing of 0 or less becomes 1 sample.
    auto* texture = Engine::Current().objects(detail::Key()).Create<RenderTexture>(width, height, format, depthBuffer, std::max(antiAliasing, 1));
    texture->SetName("TempBuffer");
    texture->Create();
    g_temporaries->emplace_back(texture);
    return texture;
}

// The format argument is unnamed and has no effect; only readWrite chooses between the linear and
// sRGB formats.
RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat,
                                           RenderTextureReadWrite readWrite, int antiAliasing) {
    GraphicsFormat format = readWrite == RenderTextureReadWrite::Linear ? GraphicsFormat::R8G8B8A8_UNorm
                                                                        : GraphicsFormat::R8G8B8A8_SRGB;
    return GetTemporary(width, height, depthBuffer, format, antiAliasing);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) return;
    // Entries whose texture was destroyed elsewhere are swept out in the same pass. A texture that
    // is not in the list is destroyed below all the same.
    std::erase_if(*g_temporaries, [&](const Ref<RenderTexture>& held) { return !held || held.Get() == texture; });
    Object::DestroyImmediate(texture);
}

int RenderTexture::temporaryCount() {
    // Counts live references only, so a temporary destroyed without ReleaseTemporary stops
    // counting at once, even while its entry remains.
    return static_cast<int>(std::count_if(g_temporaries->begin(), g_temporaries->end(), [](const auto& t) { return bool(t); }));
}

RenderTexture* RenderTexture::Make(int width, int height, int depthBuffer, GraphicsFormat format) {
    for (auto [side, name] : {std::pair{width, "width"}, std::pair{height, "height"}})
        if (side <= 0 || side > kMaxSize)
            throw rt::ArgumentOutOfRangeException(name, "A render texture's side must be from 1 to " + std::to_string(kMaxSize) + ".");
    return Engine::Current().objects(detail::Key()).Create<RenderTexture>(width, height, format, depthBuffer, 1);
}

bool RenderTexture::Create() {
    // An existing surface keeps its pixels, which lets Fill, SetPixels and SetActive call this
    // freely.
    if (!_created) {
        _pixels.assign(static_cast<size_t>(width()) * static_cast<size_t>(height()), Color32{0, 0, 0, 0});
        _created = true;
    }
    return true;
}

void RenderTexture::Release() {
    _pixels.clear();
    // Clearing alone would keep the vector's capacity; this asks for the memory back.
    _pixels.shrink_to_fit();
    _created = false;
}

RenderTexture* RenderTexture::active() { return g_active->Get(); }
// A target in use has its surface, as on the graphics side.
void RenderTexture::SetActive(RenderTexture* texture) {
    if (texture) texture->Create();
    g_active = Ref<RenderTexture>(texture);
}

void RenderTexture::Fill(Color32 color) {
    Create();
    if (!HasAlpha(graphicsFormat())) color.a = 255;
    std::fill(_pixels.begin(), _pixels.end(), color);
}

void RenderTexture::SetPixels(std::vector<Color32> pixels) {
    // Must come before the size check: without a surface the vector is empty, and a correct count,
    // such as 16 for 4 × 4, would be refused.
    Create();
    if (pixels.size() != _pixels.size()) throw rt::ArgumentException("The pixel count does not match the texture size.", "pixels");
    _pixels = std::move(pixels);
}

} // namespace engine
