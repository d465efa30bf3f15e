#pragma once
// Textures as sprites and rectangles, processor-readable copies, and PNG files (optionally carrying
// text entries). Main thread only.
//
//   engine::Sprite* avatar = TextureExtensions::ToSprite(texture, 100);
//   rt::Bytes png = TextureExtensions::EncodeToPNGEx(texture, {{"Title", "Avatar"}});
#include "engine/Math.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/Texture2D.h"
#include "runtime/Crypto.h"
#include "runtime/TypeName.h"

#include <string>
#include <utility>
#include <vector>

namespace SharedSDK::Scripts::Extensions {

class TextureExtensions {
public:
    TextureExtensions() = delete;

    // Keyword and text pairs, stored in this order.
    using MetaData = std::vector<std::pair<std::string, std::string>>;

    // A sprite over the whole texture with its pivot at the lower-left corner; null for no texture.
    static engine::Sprite* ToSprite(engine::Texture2D* texture, float pixelsPerUnit);
    // (0, 0, width, height); the zero rectangle for no texture.
    static engine::Rect ToRect(const engine::Texture* texture);
    // A new RGBA texture of the same size holding the source's graphics pixels on the processor side
    // (drawn through a temporary render texture; not uploaded). Null for no texture.
    static engine::Texture2D* CreateReadableCopy(const engine::Texture* texture);
    static engine::Texture2D* CreateReadableCopy(const engine::Texture2D* texture);
    // The engine's PNG encoding; with metadata, every pair stored as a "tEXt" entry in order (keyword
    // errors reach the caller). A null texture raises ArgumentNullException("texture").
    static rt::Bytes EncodeToPNGEx(const engine::Texture2D* texture);
    static rt::Bytes EncodeToPNGEx(const engine::Texture2D* texture, const MetaData& metaDataValues);
    // Writes the texture's PNG encoding to assetPath, replacing the file. A null texture raises
    // ArgumentNullException("texture"), an empty path ArgumentException("cannot be null or empty",
    // "assetPath"); a failed write raises IOException. A texture that is not readable is copied first
    // and the copy destroyed afterwards.
    static void SaveToDiskPNG(engine::Texture2D* texture, const std::string& assetPath);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::TextureExtensions, "SharedSDK.Scripts.Extensions.TextureExtensions")
