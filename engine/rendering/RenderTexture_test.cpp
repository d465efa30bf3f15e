/*
 * Checks render textures together with what feeds and reads them: cameras, blits, pixel readback,
 * PNG encoding and format support queries. The fixture boots the engine before each test, and the
 * tests then build their own textures and cameras. Pixel expectations use flat indices counted row
 * by row from the bottom left, so index = y × width + x.
 */
#include "engine/rendering/RenderTexture.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsFormats.h"
#include "engine/rendering/ImageConversion.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using namespace engine;

class RenderTextureTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    static Color32 Px(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) { return {r, g, b, a}; }
};

TEST_F(RenderTextureTest, TemporariesAreCountedUntilReleased) {
    // The two calls use the two overloads: one takes the graphics format directly, the other
    // derives it from the read mode. The absolute count below relies on the list being empty after
    // boot.
    auto* a = RenderTexture::GetTemporary(4, 2, 16, GraphicsFormat::R8G8B8A8_UNorm);
    auto* b = RenderTexture::GetTemporary(3, 3, 0, RenderTextureFormat::ARGB32, RenderTextureReadWrite::sRGB);
    EXPECT_EQ(RenderTexture::temporaryCount(), 2);
    EXPECT_EQ(a->width(), 4);
    EXPECT_EQ(a->depth(), 16);
    EXPECT_EQ(b->graphicsFormat(), GraphicsFormat::R8G8B8A8_SRGB);
    EXPECT_TRUE(b->sRGB());
    RenderTexture::SetActive(a);
    // Released while still the active target, to show that the active reference turns null rather
    // than dangling.
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::active(), nullptr); // the active target does not outlive its texture
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
    EXPECT_THROW(RenderTexture::GetTemporary(0, 2, 0, GraphicsFormat::R8G8B8A8_UNorm), rt::ArgumentException);
}

// A texture of the caller's own: no surface until created or used, released and made again, and a side
// beyond the limit refused before anything is allocated.
TEST_F(RenderTextureTest, AMadeTextureHasItsSurfaceFromCreationToRelease) {
    auto* texture = RenderTexture::Make(480, 200, 24);
    EXPECT_EQ(texture->width(), 480);
    EXPECT_EQ(texture->height(), 200);
    EXPECT_EQ(texture->depth(), 24);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_TRUE(texture->pixels().empty());
    // Make does not register its texture as a temporary, so the caller's own textures never show
    // up in this count.
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
    EXPECT_TRUE(texture->Create());
    EXPECT_EQ(texture->pixels().size(), 480u * 200u);
    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_TRUE(texture->pixels().empty());
    RenderTexture::SetActive(texture);
    EXPECT_TRUE(texture->IsCreated()) << "a target in use has its surface";
    // Covers zero, negative and one past the limit, 4097, with the bad side once as width and once
    // as height.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{RenderTexture::kMaxSize + 1, 1}})
        EXPECT_THROW(RenderTexture::Make(w, h, 24), rt::ArgumentOutOfRangeException) << w << " x " << h;
    // The limit itself is allowed. No surface is made here, so the check costs no pixel memory.
    EXPECT_NO_THROW(RenderTexture::Make(RenderTexture::kMaxSize, 1, 0));
}

TEST_F(RenderTextureTest, FormatSupportCanBeSwitchedOffUntilTheNextBoot) {
    EXPECT_TRUE(SystemInfo::IsFormatSupported(GraphicsFormat::R8G8B8A8_UNorm, FormatUsage::Sample));
    EXPECT_FALSE(SystemInfo::IsFormatSupported(GraphicsFormat::None, FormatUsage::Sample));
    // Support is kept per format and usage: switching off ReadPixels must leave Sample for the
    // same format alone, and the restart must bring ReadPixels back.
    SystemInfo::SetFormatSupported(GraphicsFormat::R8G8B8A8_UNorm, FormatUsage::ReadPixels, false);
    EXPECT_FALSE(SystemInfo::IsFormatSupported(GraphicsFormat::R8G8B8A8_UNorm, FormatUsage::ReadPixels));
    EXPECT_TRUE(SystemInfo::IsFormatSupported(GraphicsFormat::R8G8B8A8_UNorm, FormatUsage::Sample));
    fx.Restart();
    EXPECT_TRUE(SystemInfo::IsFormatSupported(GraphicsFormat::R8G8B8A8_UNorm, FormatUsage::ReadPixels));
    EXPECT_EQ(rt::EnumToString(GraphicsFormat::B5G6R5_UNormPack16), "B5G6R5_UNormPack16");
}

TEST_F(RenderTextureTest, CameraRendersItsBackgroundIntoItsTarget) {
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    // In bytes this is (255, 0, 128, 64): 0.5 × 255 = 127.5 rounds up to 128, and 0.25 × 255 =
    // 63.75 to 64.
    cam->backgroundColor = Color{1, 0, 0.5f, 0.25f};
    auto* target = RenderTexture::GetTemporary(8, 4, 16, GraphicsFormat::R8G8B8A8_UNorm);
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, Screen::width(), Screen::height()));
    cam->SetTargetTexture(target);
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 8, 4)); // relative to the target now
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    std::vector<int> masksSeen;
    // The callback records the mask in force when rendering starts. Exactly one entry is expected
    // afterwards, so it also proves that one Render call raises the event once. The list is
    // captured by reference and must outlive the later Render call too.
    cam->onPreRender().Add(rt::Delegate<Camera*>([&](Camera* c) { masksSeen.push_back(c->cullingMask()); }));
    cam->SetCullingMask(1 << 5);
    cam->Render();
    EXPECT_EQ(masksSeen, std::vector<int>{1 << 5});
    for (auto p : target->pixels()) EXPECT_EQ(p, Px(255, 0, 128, 64));

    // A format without alpha keeps its pixels opaque.
    auto* rgb = RenderTexture::GetTemporary(2, 2, 0, GraphicsFormat::R8G8B8_UNorm);
    cam->SetTargetTexture(rgb);
    cam->Render();
    // The background alpha of 64 is replaced by 255, while the colour channels match those of the
    // first target.
    EXPECT_EQ(rgb->pixels()[0], Px(255, 0, 128, 255));

    // The pixel rectangle is divided by the 2 × 2 target: x 1/2 = 0.5, width 1/2 = 0.5, height 2/2
    // = 1.
    cam->SetPixelRect(Rect(1, 0, 1, 2));
    EXPECT_EQ(cam->rect(), Rect(0.5f, 0, 0.5f, 1));
}

TEST_F(RenderTextureTest, CopyFromTakesEverySettingAndThePlace) {
    auto* source = GameObject::Create("source")->AddComponent<Camera>();
    source->SetOrthographicSize(3);
    source->SetAspect(0.5f);
    source->SetCullingMask(6);
    source->SetRect(Rect(0, 0, 0.5f, 1));
    source->backgroundColor = Color::green();
    // The position belongs to the transform, not the camera, so it shows that CopyFrom reaches
    // beyond the camera's own settings.
    source->transform()->SetPosition(Vector3{1, 2, -10});
    auto* target = RenderTexture::GetTemporary(2, 2, 0, GraphicsFormat::R8G8B8A8_UNorm);
    source->SetTargetTexture(target);
    auto* copy = GameObject::Create("copy")->AddComponent<Camera>();
    copy->CopyFrom(source);
    EXPECT_EQ(copy->orthographicSize(), 3);
    EXPECT_EQ(copy->aspect(), 0.5f);
    EXPECT_EQ(copy->cullingMask(), 6);
    EXPECT_EQ(copy->rect(), source->rect());
    EXPECT_EQ(copy->targetTexture(), target);
    EXPECT_EQ(copy->backgroundColor, Color::green());
    EXPECT_EQ(copy->transform()->position(), (Vector3{1, 2, -10}));
    copy->ResetAspect();
    EXPECT_EQ(copy->aspect(), 0.5f); // half the 2 x 2 target: 1 x 2 pixels
}

TEST_F(RenderTextureTest, ReadPixelsAndBlitMovePixelsBetweenTheSides) {
    auto* source = Texture2D::Create(2, 2);
    // Each pixel has its own red value, so a result tells which source pixel it came from: 1 and 2
    // are the bottom row, 3 and 4 the top.
    source->SetPixels32({Px(1, 0, 0), Px(2, 0, 0), Px(3, 0, 0), Px(4, 0, 0)});
    source->Apply();
    auto* rt = RenderTexture::GetTemporary(4, 4, 0, GraphicsFormat::R8G8B8A8_UNorm);
    // Each source pixel covers a 2 × 2 block. Index 3 is (3, 0), from source (1, 0), red 2; index
    // 15 is (3, 3), from source (1, 1), red 4.
    Graphics::Blit(source, rt); // scaled up, nearest pixel
    EXPECT_EQ(rt->pixels()[0], Px(1, 0, 0));
    EXPECT_EQ(rt->pixels()[3], Px(2, 0, 0));
    EXPECT_EQ(rt->pixels()[15], Px(4, 0, 0));

    auto* read = Texture2D::Create(3, 3);
    RenderTexture::SetActive(rt);
    // Reads target pixels (2, 2) to (3, 3), all red 4, and places them at (1, 1) to (2, 2) of the
    // 3 × 3 texture.
    read->ReadPixels(Rect(2, 2, 2, 2), 1, 1);
    EXPECT_EQ(read->GetPixel32(1, 1), Px(4, 0, 0));
    EXPECT_EQ(read->GetPixel32(0, 0), (Color32{0, 0, 0, 0})); // untouched
    // Index 4 is pixel (1, 1) of the 3-wide texture. ReadPixels changes the CPU copy only; the
    // graphics side would need an Apply.
    EXPECT_TRUE(read->gpuPixels().empty() || read->gpuPixels()[4] != Px(4, 0, 0)); // not uploaded
    // No error so far, so the error line looked for below must come from the read that
    // overreaches.
    EXPECT_EQ(fx.CountLines(LogType::Error), 0u);

    // A rectangle reaching past the target reads the part inside and says so.
    read->ReadPixels(Rect(3, 3, 2, 2), 0, 0);
    EXPECT_EQ(read->GetPixel32(0, 0), Px(4, 0, 0));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "reaches outside the render target"));

    // A never uploaded texture blits as transparent black; an unreadable one cannot be read into.
    Graphics::Blit(Texture2D::Create(2, 2, GraphicsFormat::R8G8B8A8_UNorm, TextureCreationFlags::DontUploadUponCreate), rt);
    EXPECT_EQ(rt->pixels()[0], (Color32{0, 0, 0, 0}));
    auto* gpuOnly = Texture2D::Create(2, 2);
    gpuOnly->Apply(false, true);
    EXPECT_THROW(gpuOnly->ReadPixels(Rect(0, 0, 1, 1), 0, 0), rt::InvalidOperationException);
}

TEST_F(RenderTextureTest, PngEncodingReadsBackToTheSamePixels) {
    for (auto format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        SCOPED_TRACE(int(format));
        auto* texture = Texture2D::Create(3, 2, format);
        std::vector<Color32> pixels;
        for (int i = 0; i < 6; ++i)
            pixels.push_back(Px(std::uint8_t(i * 40), std::uint8_t(255 - i), 7, format == TextureFormat::RGB24 ? 255 : std::uint8_t(i * 50)));
        // For i = 4 in RGBA32 the pixel is (160, 251, 7, 200). RGB24 expects alpha 255, because
        // the file carries no alpha and decoding gives opaque pixels.
        texture->SetPixels32(pixels);
        auto png = ImageConversion::EncodeToPNG(texture);
        // Starts at 1 × 1, so the width check below also shows that loading resizes the texture.
        auto* decoded = Texture2D::Create(1, 1);
        ASSERT_TRUE(ImageConversion::LoadImage(decoded, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())));
        EXPECT_EQ(decoded->width(), 3);
        EXPECT_EQ(decoded->GetPixels32(), pixels); // rows bottom-up on both sides
    }
    auto* gpuOnly = Texture2D::Create(2, 2);
    // The second argument makes the texture unreadable, which the encoder must refuse.
    gpuOnly->Apply(false, true);
    EXPECT_THROW(ImageConversion::EncodeToPNG(gpuOnly), rt::ArgumentException);
    EXPECT_THROW(ImageConversion::EncodeToPNG(nullptr), rt::ArgumentNullException);
}
