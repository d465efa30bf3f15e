/*
 * Turns textures into sprites, rectangles, readable copies and PNG data. SaveToDiskPNG ties the
 * parts together: it takes a readable copy where needed, encodes it through EncodeToPNGEx and
 * writes the bytes. The copy is made by drawing into a temporary render target and reading that
 * back, with the global active target borrowed and restored around it.
 */
#include "SharedSDK/Scripts/Extensions/TextureExtensions.h"

#include "SharedSDK/Scripts/Model/PngFile.h"
#include "engine/Application.h"
#include "engine/rendering/ImageConversion.h"
#include "engine/rendering/RenderTexture.h"
#include "runtime/Exceptions.h"

#include <fstream>

namespace SharedSDK::Scripts::Extensions {

engine::Sprite* TextureExtensions::ToSprite(engine::Texture2D* texture, float pixelsPerUnit) {
    if (!texture) return nullptr;
    return engine::Sprite::Create(texture, ToRect(texture), engine::Vector2{0, 0}, pixelsPerUnit);
}

engine::Rect TextureExtensions::ToRect(const engine::Texture* texture) {
    if (!texture) return {};
    return engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

engine::Texture2D* TextureExtensions::CreateReadableCopy(const engine::Texture2D* texture) {
    // The cast selects the overload for the base type; without it this function would call itself.
    return CreateReadableCopy(static_cast<const engine::Texture*>(texture));
}

engine::Texture2D* TextureExtensions::CreateReadableCopy(const engine::Texture* texture) {
    if (!texture) return nullptr;
    // The new texture belongs to the caller, who has to destroy it, as SaveToDiskPNG does.
    auto* copy = engine::Texture2D::Create(texture->width(), texture->height(), engine::TextureFormat::RGBA32, true);
    auto* rt = engine::RenderTexture::GetTemporary(texture->width(), texture->height(), 0, engine::RenderTextureFormat::ARGB32,
                                                   engine::RenderTextureReadWrite::sRGB, 1);
    // The active target and the temporary texture come back however the read ends.
    struct Restore {
        // Initialised when the guard is built, before SetActive below replaces the caller's
        // target.
        engine::Ref<engine::RenderTexture> previous{engine::RenderTexture::active()};
        engine::RenderTexture* temporary;
        ~Restore() {
            // The caller's target goes back first, so the temporary is no longer active when it is
            // released.
            engine::RenderTexture::SetActive(previous.Get());
            engine::RenderTexture::ReleaseTemporary(temporary);
        }
    } restore{.temporary = rt};
    engine::Graphics::Blit(texture, rt);
    // ReadPixels takes its pixels from the active target, so this has to stand between the draw
    // and the read.
    engine::RenderTexture::SetActive(rt);
    copy->ReadPixels(ToRect(texture), 0, 0);
    return copy;
}

rt::Bytes TextureExtensions::EncodeToPNGEx(const engine::Texture2D* texture) {
    if (!texture) throw rt::ArgumentNullException("texture");
    return engine::ImageConversion::EncodeToPNG(texture);
}

rt::Bytes TextureExtensions::EncodeToPNGEx(const engine::Texture2D* texture, const MetaData& metaDataValues) {
    rt::Bytes encoded = EncodeToPNGEx(texture);
    // The finished encoding is parsed and extended, so the picture data is not encoded a second
    // time. A keyword that is refused throws before any bytes are returned.
    auto png = Model::PngFile::CreateFromEncoded(encoded);
    for (const auto& [keyword, text] : metaDataValues) png.AddOrUpdateKeyword(keyword, text);
    return png.GetBytes();
}

void TextureExtensions::SaveToDiskPNG(engine::Texture2D* texture, const std::string& assetPath) {
    if (!texture) throw rt::ArgumentNullException("texture");
    if (assetPath.empty()) throw rt::ArgumentException("cannot be null or empty", "assetPath");

    // A copy made for reading goes away however the save ends (deferred while the game runs).
    struct Copy {
        engine::Texture2D* texture = nullptr;
        ~Copy() {
            if (!texture) return;
            if (engine::Application::isPlaying()) engine::Object::Destroy(texture);
            else engine::Object::DestroyImmediate(texture);
        }
    } copy;
    const engine::Texture2D* source = texture;
    // The guard gets the copy in the same statement, so it is destroyed even if encoding or
    // writing throws. For a readable texture the guard stays null and the caller's texture is left
    // alone.
    if (!texture->isReadable()) source = copy.texture = CreateReadableCopy(texture);

    // Encoded before the file is opened, because opening truncates it: a failure up to here leaves
    // the old file untouched.
    rt::Bytes bytes = EncodeToPNGEx(source);
    std::ofstream out(assetPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below covers a failed open, a failed write and a
    // failed flush alike.
    out.close();
    if (!out) throw rt::IOException("Could not write the file '" + assetPath + "'.");
}

} // namespace SharedSDK::Scripts::Extensions
