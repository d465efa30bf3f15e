#include "engine/rendering/ImageConversion.h"

#include "engine/testing/EngineFixture.h"
#include "engine/testing/ImageFixtures.h"
#include "runtime/Crypto.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::EncodeJpeg;
using engine::testing::EncodePng;

namespace {
class ImageConversionTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};
} // namespace

TEST_F(ImageConversionTest, PngAndJpegDecodeToTheirSizeFormatAndPixels) {
    auto* png = Texture2D::Create(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(png, EncodePng(5, 3)));
    EXPECT_EQ(png->width(), 5);
    EXPECT_EQ(png->height(), 3);
    EXPECT_EQ(png->format(), TextureFormat::RGBA32);
    ASSERT_TRUE(png->isReadable());
    ASSERT_EQ(png->GetPixels32().size(), 15u);
    // Image pixel (4, 2) counted from the top is texture pixel (4, 0) counted from the bottom.
    EXPECT_EQ(png->GetPixel32(4, 0), (Color32{64, 32, 128, 255}));
    EXPECT_EQ(png->GetPixel32(0, 2), (Color32{0, 0, 128, 255}));
    EXPECT_EQ(png->gpuPixels(), png->GetPixels32()); // uploaded

    auto* jpeg = Texture2D::Create(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(jpeg, EncodeJpeg(16, 8, 100)));
    EXPECT_EQ(jpeg->width(), 16);
    EXPECT_EQ(jpeg->height(), 8);
    EXPECT_EQ(jpeg->format(), TextureFormat::RGB24);
    ASSERT_EQ(jpeg->GetPixels32().size(), 16u * 8u);
    EXPECT_NEAR(jpeg->GetPixel32(0, 7).b, 128, 8); // lossy, but close
    EXPECT_EQ(jpeg->GetPixel32(0, 7).a, 255);
}

TEST_F(ImageConversionTest, MarkNonReadableDropsTheProcessorCopyAndKeepsTheSize) {
    auto* texture = Texture2D::Create(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(texture, EncodePng(4, 4), true));
    EXPECT_FALSE(texture->isReadable());
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 4);
    EXPECT_EQ(texture->gpuPixels().size(), 16u);
    EXPECT_THROW(texture->GetPixels32(), rt::InvalidOperationException);
}

TEST_F(ImageConversionTest, BytesThatAreNoImageLeaveTheTextureAsItWas) {
    const std::string png = EncodePng(4, 4);
    const std::string jpeg = EncodeJpeg(8, 8);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not an image at all"},
        {"PNG signature only", png.substr(0, 8)},
        {"PNG cut in half", png.substr(0, png.size() / 2)},
        {"JPEG cut after its header start", jpeg.substr(0, 20)},
        {"JPEG start with garbage", std::string("\xFF\xD8\xFF") + std::string(64, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* texture = Texture2D::Create(2, 2);
        EXPECT_FALSE(ImageConversion::LoadImage(texture, c.bytes, true));
        EXPECT_EQ(texture->width(), 2);
        EXPECT_EQ(texture->height(), 2);
        EXPECT_TRUE(texture->isReadable());
        EXPECT_EQ(texture->GetPixels32().size(), 4u);
    }
    EXPECT_THROW(ImageConversion::LoadImage(nullptr, png), rt::ArgumentNullException);
}

namespace {

// A 4 x 4 PNG with a text chunk after its header whose length field says `claimed`; the chunk holds
// `text` and a correct check value.
std::string PngWithText(const std::string& text, std::uint32_t claimed) {
    std::string png = EncodePng(4, 4);
    std::string chunk(4, '\0');
    for (int i = 0; i < 4; ++i) chunk[i] = static_cast<char>(claimed >> (24 - 8 * i));
    const std::string body = "tEXt" + text;
    const std::uint32_t crc = rt::Crc32(body);
    chunk += body;
    for (int i = 0; i < 4; ++i) chunk += static_cast<char>(crc >> (24 - 8 * i));
    return png.insert(33, chunk); // after the signature (8) and the header chunk (25)
}

} // namespace

// libpng sets aside what a chunk claims before reading it: a chunk claiming more than the file holds
// is refused before it can cost that much, and an honest text chunk changes nothing.
TEST_F(ImageConversionTest, AChunkClaimingMoreThanTheFileHoldsIsRefused) {
    const std::string text = std::string("Title") + '\0' + "Avatar";
    struct Case {
        const char* name;
        std::uint32_t claimed;
        bool loads;
    };
    const Case cases[] = {
        {"a text chunk of its own length", static_cast<std::uint32_t>(text.size()), true},
        {"a text chunk claiming 64 MB", 64u << 20, false},
        {"a text chunk claiming one byte past the end of the file", 0, false}, // filled in below
        {"a text chunk claiming the largest length a chunk may have", 0x7FFFFFFFu, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = PngWithText(text, c.claimed);
        if (c.claimed == 0) { // the chunk's data would run up to one byte past the last
            c.claimed = static_cast<std::uint32_t>(bytes.size() - 33 - 12 + 1);
            bytes = PngWithText(text, c.claimed);
        }
        auto* texture = Texture2D::Create(2, 2);
        EXPECT_EQ(ImageConversion::LoadImage(texture, bytes), c.loads);
        EXPECT_EQ(texture->width(), c.loads ? 4 : 2);
        EXPECT_EQ(ImageConversion::ReadSize(bytes).has_value(), c.loads);
    }
}

// A small file may name a huge picture: its header is read first and a picture beyond the budget is
// refused before anything is decoded (the test would run out of memory otherwise).
TEST_F(ImageConversionTest, APictureBeyondItsPixelBudgetIsRefusedFromItsHeader) {
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t budget;
        bool loads;
    };
    const Case cases[] = {
        {"a 12000 x 12000 PNG of the default budget", engine::testing::PngClaiming(12000, 12000), ImageConversion::kMaxPixels, false},
        {"a 12000 x 12000 JPEG of the default budget", engine::testing::JpegClaiming(12000, 12000), ImageConversion::kMaxPixels, false},
        {"a PNG one pixel over its budget", EncodePng(5, 3), 14, false},
        {"a JPEG one pixel over its budget", EncodeJpeg(16, 8), 127, false},
        {"a PNG at its budget", EncodePng(5, 3), 15, true},
        {"a JPEG at its budget", EncodeJpeg(16, 8), 128, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* texture = Texture2D::Create(2, 2);
        EXPECT_EQ(ImageConversion::LoadImage(texture, c.bytes, false, c.budget), c.loads);
        EXPECT_EQ(texture->width(), c.loads ? ImageConversion::ReadSize(c.bytes)->width : 2);
    }
    const auto size = ImageConversion::ReadSize(engine::testing::PngClaiming(12000, 9000));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 12000);
    EXPECT_EQ(size->height, 9000);
    EXPECT_EQ(ImageConversion::ReadSize(engine::testing::JpegClaiming(300, 200))->Pixels(), 60000);
    EXPECT_FALSE(ImageConversion::ReadSize("not a picture"));
}
