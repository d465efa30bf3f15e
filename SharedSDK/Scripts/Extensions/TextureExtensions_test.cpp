/*
 * Exercises TextureExtensions on small generated textures in a booted engine. Copies are compared
 * with the source's graphics pixels, PNG data with the engine's own encoding, and saved files byte
 * for byte with that encoding. Counts of temporary render textures show that the copying path
 * cleans up, and the refusals are checked by exception type and parameter name.
 */
#include "SharedSDK/Scripts/Extensions/TextureExtensions.h"

#include "SharedSDK/Scripts/Model/PngFile.h"
#include "engine/rendering/ImageConversion.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using SharedSDK::Scripts::Extensions::TextureExtensions;
using SharedSDK::Scripts::Model::PngFile;
using namespace engine;

class TextureExtensionsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // Gives neighbouring pixels different colours, so a shifted or mirrored copy would not compare
    // equal. In a 3 by 2 texture the last pixel has i = 5 and becomes (5, 15, 9, 255).
    static Texture2D* Patterned(int w, int h) {
        auto* texture = Texture2D::Create(w, h);
        std::vector<Color32> pixels;
        for (int i = 0; i < w * h; ++i) pixels.push_back(Color32{std::uint8_t(i), std::uint8_t(i * 3), 9, 255});
        texture->SetPixels32(pixels);
        texture->Apply();
        return texture;
    }
    // Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty
    // string, which then fails the comparison with a real encoding.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(TextureExtensionsTest, SpritesAndRectanglesCoverTheWholeTexture) {
    EXPECT_EQ(TextureExtensions::ToSprite(nullptr, 100), nullptr);
    EXPECT_EQ(TextureExtensions::ToRect(nullptr), Rect());
    auto* texture = Texture2D::Create(256, 128);
    Sprite* sprite = TextureExtensions::ToSprite(texture, 100);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 256, 128));
    // Size is pixels divided by pixels per unit: 256 / 100 = 2.56 wide and 128 / 100 = 1.28 high.
    EXPECT_FLOAT_EQ(sprite->size().x, 2.56f);
    EXPECT_FLOAT_EQ(sprite->size().y, 1.28f);
    EXPECT_EQ(sprite->pivot(), (Vector2{0, 0}));
    EXPECT_EQ(TextureExtensions::ToRect(texture), Rect(0, 0, 256, 128));
}

TEST_F(TextureExtensionsTest, ReadableCopyHoldsTheGraphicsPixels) {
    auto* source = Patterned(3, 2);
    // Leaves the source without readable pixels, so the copy can get them only by way of the
    // render texture.
    source->Apply(false, true); // graphics side only
    auto* copy = TextureExtensions::CreateReadableCopy(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isReadable());
    EXPECT_EQ(copy->format(), TextureFormat::RGBA32);
    EXPECT_EQ(copy->GetPixels32(), source->gpuPixels());
    EXPECT_TRUE(copy->gpuPixels().empty() || copy->gpuPixels() != copy->GetPixels32()); // not uploaded
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
    // No target was active before the call, so the restored one has to be null again.
    EXPECT_EQ(RenderTexture::active(), nullptr);
    // The cast is needed because a bare nullptr fits both overloads equally well and would not
    // compile.
    EXPECT_EQ(TextureExtensions::CreateReadableCopy(static_cast<const Texture*>(nullptr)), nullptr);
}

TEST_F(TextureExtensionsTest, PngWithAndWithoutMetadata) {
    auto* texture = Patterned(4, 4);
    auto plain = TextureExtensions::EncodeToPNGEx(texture);
    EXPECT_EQ(plain, ImageConversion::EncodeToPNG(texture));

    auto tagged = TextureExtensions::EncodeToPNGEx(texture, {{"Title", "Avatar"}, {"Author", "Tessary"}});
    auto png = PngFile::CreateFromEncoded(tagged);
    // Stops the test here if chunks are missing, since the lines below index into the list.
    ASSERT_GE(png.Chunks().size(), 4u);
    EXPECT_EQ(png.Chunks()[0].ChunkType(), "IHDR");
    EXPECT_EQ(png.Chunks()[1].ChunkType(), "tEXt");
    EXPECT_EQ(png.Chunks()[2].ChunkType(), "tEXt");
    using Entry = std::pair<std::string, std::string>;
    // Title was passed first, yet Author is expected first: the order of GetKeywords is not the
    // order of the arguments.
    EXPECT_EQ(png.GetKeywords(), (std::vector<Entry>{{"Author", "Tessary"}, {"Title", "Avatar"}}));
    // The tagged file still decodes to the same picture.
    auto* decoded = Texture2D::Create(1, 1);
    // Decoding has to replace the 1 by 1 start size with 4 by 4, or the pixel lists below could
    // not match.
    ASSERT_TRUE(ImageConversion::LoadImage(decoded, std::string_view(reinterpret_cast<const char*>(tagged.data()), tagged.size())));
    EXPECT_EQ(decoded->GetPixels32(), texture->GetPixels32());

    // The leading space makes the keyword invalid; the error from the PNG model must reach the
    // caller unchanged.
    EXPECT_THROW(TextureExtensions::EncodeToPNGEx(texture, {{" bad", "x"}}), rt::InvalidOperationException);
    try {
        TextureExtensions::EncodeToPNGEx(nullptr);
        // Records the failure without leaving the test, unlike FAIL.
        ADD_FAILURE();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "texture");
    }
}

TEST_F(TextureExtensionsTest, SaveToDiskWritesTheEncodingAndRefusesBadArguments) {
    auto path = fx.DataPath() / "shot.png";
    // The stream is a temporary and closes at the end of this statement, so the old text is on
    // disk before the save has to replace it.
    std::ofstream(path) << "old content";
    auto* texture = Patterned(2, 2);
    TextureExtensions::SaveToDiskPNG(texture, path.string());
    auto expected = ImageConversion::EncodeToPNG(texture);
    EXPECT_EQ(Read(path), std::string(expected.begin(), expected.end()));

    // A texture on the graphics side only is copied for the encoding, and the copy goes away.
    auto* gpuOnly = Patterned(2, 2);
    gpuOnly->Apply(false, true);
    auto gpuPath = fx.DataPath() / "gpu.png";
    TextureExtensions::SaveToDiskPNG(gpuOnly, gpuPath.string());
    // The first texture's encoding serves again because both textures carry the same 2 by 2
    // pattern.
    EXPECT_EQ(Read(gpuPath), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);

    try {
        TextureExtensions::SaveToDiskPNG(texture, "");
        ADD_FAILURE();
    } catch (const rt::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "assetPath");
        EXPECT_NE(e.Message().find("cannot be null or empty"), std::string::npos);
    }
    try {
        TextureExtensions::SaveToDiskPNG(nullptr, path.string());
        ADD_FAILURE();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "texture");
    }
    EXPECT_EQ(Read(path), std::string(expected.begin(), expected.end())); // nothing written by the refusals
    // The folder "missing" does not exist and is not created by the save, so opening the file
    // fails and the stream check raises the exception.
    EXPECT_THROW(TextureExtensions::SaveToDiskPNG(texture, (fx.DataPath() / "missing" / "x.png").string()), rt::IOException);
}
