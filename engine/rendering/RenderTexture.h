#pragma once
// A texture the graphics side renders into: cameras render into their target texture, Graphics::Blit
// draws into one, and Texture2D::ReadPixels reads the active one back. Its pixels live on the graphics
// side only. Temporary render textures come from GetTemporary and go back with ReleaseTemporary.
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/rendering/Texture.h"
#include "engine/rendering/Texture2D.h"

#include <vector>

namespace engine {

enum class RenderTextureFormat { ARGB32 = 0, Default = 7 };
enum class RenderTextureReadWrite { Default = 0, Linear = 1, sRGB = 2 };

class RenderTexture final : public Texture {
public:
    // A temporary render texture of transparent black pixels. A size that is not positive raises
    // ArgumentException.
    static RenderTexture* GetTemporary(int width, int height, int depthBuffer, GraphicsFormat format, int antiAliasing = 1);
    // ARGB32 with sRGB (or Default) reading is R8G8B8A8_SRGB, with Linear R8G8B8A8_UNorm.
    static RenderTexture* GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format,
                                       RenderTextureReadWrite readWrite, int antiAliasing = 1);
    // Gives a temporary render texture back (it is destroyed; the active target reads null after it).
    // Null does nothing.
    static void ReleaseTemporary(RenderTexture* texture);
    // Temporary render textures got and not yet released (a test control).
    static int temporaryCount();

    // The largest side of a render texture: a bigger one is never allocated.
    static constexpr int kMaxSize = 4096;
    // A render texture of the caller's own, without its surface yet. A side that is not positive or
    // above kMaxSize raises ArgumentOutOfRangeException before anything is allocated.
    static RenderTexture* Make(int width, int height, int depthBuffer,
                               GraphicsFormat format = GraphicsFormat::R8G8B8A8_UNorm);
    // Whether the graphics-side surface exists.
    bool IsCreated() const { return _created; }
    // Makes the surface (transparent black) when it does not exist; true once it exists.
    bool Create();
    // Gives the surface back; the texture can be created again.
    void Release();

    // The render target that ReadPixels reads; null is the screen. Each run starts with the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    int depth() const { return _depth; }
    int antiAliasing() const { return _antiAliasing; }
    bool sRGB() const { return graphicsFormat() == GraphicsFormat::R8G8B8_SRGB || graphicsFormat() == GraphicsFormat::R8G8B8A8_SRGB; }

    // The graphics-side pixels, row by row from the bottom left.
    const std::vector<Color32>& pixels() const { return _pixels; }
    // Fills every pixel (alpha stays opaque in formats without alpha); creates the surface first.
    void Fill(Color32 color);
    // Sets the pixels; the count must be width × height (ArgumentException); creates the surface first.
    void SetPixels(std::vector<Color32> pixels);

private:
    friend class ObjectRegistry;
    RenderTexture(int width, int height, GraphicsFormat format, int depth, int antiAliasing);
    int _depth;
    int _antiAliasing;
    bool _created = false;
    std::vector<Color32> _pixels;
};

} // namespace engine
