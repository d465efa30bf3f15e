/*
 * Checks sorting layers, materials, textures, sprites and line positions through their public
 * calls. The fixture boots the engine before each test body, because the objects made there belong
 * to the running engine. The texture steps build on each other: pixels go into the processor's
 * copy, Apply uploads them, and later checks rely on which copy is still there.
 */
#include "engine/GameObject.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/SortingGroup.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RenderingTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(RenderingTest, SortingLayersHaveStableIdsAndDefaultIsZero) {
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    EXPECT_EQ(SortingLayer::NameToID(""), 0);
    EXPECT_EQ(SortingLayer::NameToID("NoSuchLayer"), 0);
    int ui = SortingLayer::Define("UI");
    EXPECT_NE(ui, 0);
    EXPECT_EQ(SortingLayer::Define("UI"), ui);
    EXPECT_EQ(SortingLayer::IDToName(ui), "UI");
    // The value is a place in the drawing order, so a layer defined after Default is above 0.
    EXPECT_GT(SortingLayer::GetLayerValueFromName("UI"), 0);
    EXPECT_EQ(SortingLayer::IDToName(12345), "");

    auto* go = GameObject::Create("block");
    auto* renderer = go->AddComponent<SpriteRenderer>();
    auto* group = go->AddComponent<SortingGroup>();
    renderer->SetSortingLayerName("UI");
    group->SetSortingLayerID(ui);
    EXPECT_EQ(renderer->sortingLayerID(), ui);
    EXPECT_EQ(group->sortingLayerName(), "UI");
    renderer->SetSortingLayerName("Nope"); // an unknown layer falls back to Default
    group->SetSortingLayerID(987654);
    EXPECT_EQ(renderer->sortingLayerID(), 0);
    EXPECT_EQ(group->sortingLayerName(), "Default");
}

TEST_F(RenderingTest, MaterialCopiesAreIndependentAndRenderersMakeTheirOwnOnce) {
    int fade = Shader::PropertyToID("_Fade");
    EXPECT_EQ(Shader::PropertyToID("_Fade"), fade);
    EXPECT_EQ(Shader::PropertyName(fade), "_Fade");
    auto* shared = Material::Create("Sprites/Default");
    shared->SetName("Block");
    shared->SetFloat(fade, 0.25f);
    shared->SetColor(Color::red());
    auto* copy = Material::Create(shared);
    // Changing the copy must leave the source at 0.25, while the red set before the copy was made
    // carries over.
    copy->SetFloat(fade, 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat(fade), 0.25f);
    EXPECT_EQ(copy->color(), Color::red());
    EXPECT_FALSE(copy->HasProperty("_Missing"));
    EXPECT_EQ(copy->GetColor("_Missing"), (Color{0, 0, 0, 0}));

    auto* renderer = GameObject::Create("r")->AddComponent<SpriteRenderer>();
    renderer->SetSharedMaterial(shared);
    // The first call makes the renderer's own copy and puts it in the shared slot too, so the
    // checks below expect both getters to return it and the 0.25 to survive.
    Material* own = renderer->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Block (Instance)");
    EXPECT_EQ(renderer->material(), own);
    EXPECT_EQ(renderer->sharedMaterial(), own);
    EXPECT_FLOAT_EQ(own->GetFloat(fade), 0.25f);

    auto* image = GameObject::CreateUI("i")->AddComponent<Image>();
    EXPECT_EQ(image->material(), Graphic::defaultGraphicMaterial());
    image->SetMaterial(copy);
    EXPECT_EQ(image->materialForRendering(), copy);
}

TEST_F(RenderingTest, TexturesKeepAProcessorAndAGraphicsCopy) {
    auto* source = Texture2D::Create(2, 2);
    source->SetPixels32({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    source->Apply();
    auto* copy = Texture2D::Create(2, 2, source->graphicsFormat(), TextureCreationFlags::DontUploadUponCreate);
    // Without the upload at creation, the graphics copy stays empty until Apply.
    EXPECT_TRUE(copy->gpuPixels().empty());
    copy->SetWrapMode(TextureWrapMode::Mirror);
    copy->Apply(false, true);
    EXPECT_FALSE(copy->isReadable());
    EXPECT_THROW(copy->GetPixels32(), rt::InvalidOperationException);
    // This works on a texture that is no longer readable because only the graphics copies take
    // part.
    Graphics::CopyTexture(source, copy);
    EXPECT_EQ(copy->gpuPixels(), source->GetPixels32());
    EXPECT_THROW(Graphics::CopyTexture(source, Texture2D::Create(3, 2)), rt::ArgumentException);
    auto* duplicate = source->Duplicate();
    EXPECT_TRUE(duplicate->isReadable());
    // Pixels run row by row, so (1, 1) in a texture 2 wide is index 1 * 2 + 1 = 3, the last one
    // set.
    EXPECT_EQ(duplicate->GetPixel32(1, 1), (Color32{13, 14, 15, 16}));
    EXPECT_THROW(copy->Duplicate(), rt::InvalidOperationException);
    EXPECT_THROW(source->SetPixels32({}), rt::ArgumentException);

    auto* sprite = Sprite::Create(source, {0, 0, 2, 1}, {0.5f, 0.5f}, 100);
    EXPECT_EQ(sprite->size(), Vector2(0.02f, 0.01f));
    // 1 + 2 = 3 passes the texture's edge at 2, so the rectangle is refused.
    EXPECT_THROW(Sprite::Create(source, {1, 1, 2, 2}), rt::ArgumentException);
    auto* standIn = Sprite::Create("Block00", {100, 50});
    EXPECT_EQ(standIn->texture(), nullptr);
    EXPECT_EQ(standIn->name(), "Block00");
}

TEST_F(RenderingTest, LineRendererPositions) {
    auto* line = GameObject::Create("bolt")->AddComponent<LineRenderer>();
    line->SetPositionCount(10);
    // Ten positions have indices 0 to 9, so 9 is the last valid one and 10 must throw.
    line->SetPosition(9, {1, 2, 0});
    EXPECT_EQ(line->GetPosition(9), Vector3(1, 2, 0));
    EXPECT_THROW(line->SetPosition(10, {}), rt::ArgumentOutOfRangeException);
    // A negative count is taken as 0.
    line->SetPositionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);
}

} // namespace
