#pragma once
// A 2D texture with RGBA pixels. It has two copies of its pixels, as on a device: the processor's copy
// (present while the texture is readable) and the graphics copy that Apply uploads and that
// Graphics::CopyTexture copies. Apply(…, makeNoLongerReadable = true) drops the processor's copy.
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/rendering/Texture.h"

#include <cstdint>
#include <vector>

namespace engine {

class RenderTexture;

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

// Flags of textures made with a graphics format.
enum class TextureCreationFlags { None = 0, MipChain = 1, DontInitializePixels = 4, DontUploadUponCreate = 1024 };
constexpr TextureCreationFlags operator|(TextureCreationFlags a, TextureCreationFlags b) {
    return TextureCreationFlags(int(a) | int(b));
}
constexpr bool HasFlag(TextureCreationFlags set, TextureCreationFlags flag) { return (int(set) & int(flag)) != 0; }

class Texture2D : public Texture {
public:
    // An engine-owned, readable texture of transparent black pixels.
    static Texture2D* Create(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
    // A texture of a graphics format; without DontUploadUponCreate its (blank) pixels are uploaded at once.
    static Texture2D* Create(int width, int height, GraphicsFormat format, TextureCreationFlags flags);
    // A copy of a readable texture (pixels, format, wrap and filter modes), readable itself; raises
    // InvalidOperationException for a texture that is not readable.
    Texture2D* Duplicate() const;

    TextureFormat format() const { return _format; }
    bool isReadable() const override { return _readable; }

    // Processor-side pixels, row by row from the bottom left. Raise InvalidOperationException when the
    // texture is not readable; SetPixels32 raises ArgumentException when the count is not width × height.
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& pixels);
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 color);

    // Uploads the processor's pixels to the graphics copy; with makeNoLongerReadable the processor's
    // copy is released (the texture is no longer readable).
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // Reads the source rectangle of the active render target (RenderTexture::active(); none: the screen,
    // where nothing is drawn, reads opaque black) into the processor's pixels at (destX, destY). The part
    // of the rectangle outside the target or the texture is skipped, with a console error. Raises
    // InvalidOperationException when the texture is not readable. Defined in TextureReadback.cpp.
    void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps = true);

    // The graphics copy (what the device would draw), empty before anything was uploaded.
    const std::vector<Color32>& gpuPixels() const { return _gpu; }

private:
    friend class ObjectRegistry;
    friend class Graphics;
    friend class ImageConversion;
    Texture2D(int width, int height, TextureFormat format, GraphicsFormat graphicsFormat);
    void CheckReadable(const char* operation) const;

    TextureFormat _format;
    bool _readable = true;
    std::vector<Color32> _cpu;
    std::vector<Color32> _gpu;
};

// Graphics-side operations.
class Graphics {
public:
    // Copies the graphics copy of src into dst; both must have the same size (ArgumentException).
    static void CopyTexture(const Texture2D* src, Texture2D* dst);
    // Draws the source's graphics pixels over the whole render texture, scaled to its size (nearest
    // pixel); a texture never uploaded draws transparent black. A null dest is the screen, which keeps
    // no pixels. Defined in TextureReadback.cpp.
    static void Blit(const Texture* source, RenderTexture* dest);
};

// What the device supports; tests may change it (reset at every boot).
enum class CopyTextureSupport { None = 0, Basic = 1, Copy3D = 2, DifferentTypes = 4, TextureToRT = 8, RTToTexture = 16 };
constexpr CopyTextureSupport operator|(CopyTextureSupport a, CopyTextureSupport b) {
    return CopyTextureSupport(int(a) | int(b));
}

// What a device can do with a graphics format.
enum class FormatUsage { Sample = 0, Render = 4, GetPixels = 6, ReadPixels = 9 };

class SystemInfo {
public:
    static CopyTextureSupport copyTextureSupport();
    static void SetCopyTextureSupport(CopyTextureSupport support);
    // Every known format supports every usage until a test switches one off (reset at every boot).
    // Defined in GraphicsFormats.cpp.
    static bool IsFormatSupported(GraphicsFormat format, FormatUsage usage);
    static void SetFormatSupported(GraphicsFormat format, FormatUsage usage, bool supported);
};

} // namespace engine
