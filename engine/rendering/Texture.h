#pragma once
// The base of textures: a size, how sampling wraps outside 0..1, and the graphics-side pixel format.
// Nothing is drawn; the engine keeps what code reads and sets.
#include "engine/Object.h"

namespace engine {

enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
// The graphics-side formats the stand-in knows (names in GraphicsFormats.h).
enum class GraphicsFormat {
    None = 0, R8_UNorm = 1, R8G8B8_UNorm = 3, R8G8B8A8_UNorm = 4, R8G8B8_SRGB = 7, R8G8B8A8_SRGB = 8,
    R8G8B8_SNorm = 11, R8G8B8A8_SNorm = 12, R8G8B8_UInt = 15, R8G8B8A8_UInt = 16, R8G8B8_SInt = 19,
    R8G8B8A8_SInt = 20, B5G6R5_UNormPack16 = 75
};

class Texture : public Object {
public:
    int width() const { return _width; }
    int height() const { return _height; }
    TextureWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { _wrapMode = mode; }
    FilterMode filterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode) { _filterMode = mode; }
    GraphicsFormat graphicsFormat() const { return _graphicsFormat; }
    // Whether the processor keeps a copy of the pixels (GetPixels and the like work).
    virtual bool isReadable() const { return false; }

protected:
    Texture(int width, int height, GraphicsFormat format) : _width(width), _height(height), _graphicsFormat(format) {}
    int _width = 0, _height = 0;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    FilterMode _filterMode = FilterMode::Bilinear;
    GraphicsFormat _graphicsFormat = GraphicsFormat::None;
};

} // namespace engine
