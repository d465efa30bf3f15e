/*
 * Exercises the sequence helpers, the pixel blending and rotation, and the mapping between world,
 * canvas and pointer positions. The sequence and canvas tests boot an engine in SetUp, because
 * they use game objects, the engine's random generator, the camera or input; the texture tests
 * work on plain arrays and need none. The canvas fixture fixes the screen size and camera from
 * which the expected coordinates follow.
 */
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Utils/CanvasExtensions.h"
#include "game/Scripts/Utils/LinqUtils.h"
#include "game/Scripts/Utils/TextureUtils.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using Tessary::Scripts::Utils::CanvasExtensions;
using Tessary::Scripts::Utils::LinqUtils;
using Tessary::Scripts::Utils::TextureUtils;
using engine::Color;

class LinqUtilsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(LinqUtilsTest, ForEachVisitsASnapshotSoTheActionMayChangeTheSequence) {
    std::vector<int> values{1, 2, 3, 4};
    std::vector<int> visited;
    // Each visit erases the next value from the live vector: 1 removes 2, 2 removes 3, 3 removes
    // 4. All four are still visited only if the loop runs over a copy, and just 1 is left at the
    // end.
    auto& same = LinqUtils::ForEachY(values, [&](int v) {
        visited.push_back(v);
        values.erase(std::remove(values.begin(), values.end(), v + 1), values.end());
    });
    // Comparing addresses shows that the caller's own vector comes back, not the snapshot.
    EXPECT_EQ(&same, &values);
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(values, (std::vector<int>{1}));
}

TEST_F(LinqUtilsTest, WhereNotNullDropsNullsAndDestroyedObjects) {
    auto* kept = engine::GameObject::Create("kept");
    auto* gone = engine::GameObject::Create("gone");
    std::vector<engine::Ref<engine::GameObject>> refs{kept, nullptr, gone};
    // Destroyed after the list is built, so the third slot holds a reference to a dead object and
    // not a plain null; both must be dropped.
    engine::Object::DestroyImmediate(gone);
    auto alive = LinqUtils::WhereNotNull(refs);
    ASSERT_EQ(alive.size(), 1u);
    EXPECT_EQ(alive[0].Get(), kept);
    int a = 1;
    EXPECT_EQ(LinqUtils::WhereNotNull(std::vector<int*>{nullptr, &a, nullptr}), std::vector<int*>{&a});
    // Bounds count slots, not living objects: refs still has three entries, so index 2 is inside
    // although its object is destroyed.
    EXPECT_TRUE(LinqUtils::InsideBounds(refs, 2));
    EXPECT_FALSE(LinqUtils::InsideBounds(refs, 3));
    EXPECT_FALSE(LinqUtils::InsideBounds(refs, -1));
}

TEST_F(LinqUtilsTest, RandomChoicesAreFairDifferWithinAFrameAndRepeatFromTheSameSeed) {
    // An empty list has nothing to pick and yields a null pointer here instead of failing.
    EXPECT_EQ(LinqUtils::NextRandom(std::vector<int*>{}), nullptr);
    EXPECT_EQ(LinqUtils::NextRandom(std::vector<int>{7}), 7);
    std::map<char, int> counts;
    for (int i = 0; i < 2000; ++i) ++counts[LinqUtils::NextRandom(std::vector<char>{'a', 'b'})];
    // Of 2000 fair draws about 1000 fall on each letter with a standard deviation near 22, so 900
    // lies more than four deviations away and leaves room for chance.
    EXPECT_GT(counts['a'], 900);
    EXPECT_GT(counts['b'], 900);

    // Calls within one frame draw from one generator: they do not all agree.
    const std::vector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Returns 20 single picks followed by the ten shuffled values; the checks below split the
    // result at index 20.
    auto draw = [&] {
        std::vector<int> picks;
        for (int i = 0; i < 20; ++i) picks.push_back(LinqUtils::NextRandom(ten));
        auto order = LinqUtils::Randomize(ten);
        picks.insert(picks.end(), order.begin(), order.end());
        return picks;
    };
    engine::Random::InitState(42);
    auto first = draw();
    EXPECT_GT(std::set<int>(first.begin(), first.begin() + 20).size(), 3u);
    std::vector<int> shuffled(first.begin() + 20, first.end());
    // The order must change, while the sorted copy below must equal the input: a shuffle may
    // neither lose nor repeat a value.
    EXPECT_NE(shuffled, ten);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, ten);
    // Reseeding must reproduce the picks and the shuffle alike, so both have to take their numbers
    // from engine::Random and from no other source.
    engine::Random::InitState(42);
    EXPECT_EQ(draw(), first);
}

TEST(TextureUtilsTest, AlphaBlendIsTheOverOperator) {
    struct Case {
        Color bottom, top, expected;
    };
    // In the fourth row the alpha is 0.5 + 0.5 * 0.5 = 0.75; red weighs 0.5 / 0.75 = 2/3 and green
    // 0.25 / 0.75 = 1/3.
    const Case cases[] = {
        {{0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}},            // an opaque top hides the bottom
        {{0, 0, 1, 1}, {1, 0, 0, 0}, {0, 0, 1, 1}},            // a clear top shows it
        {{0, 0, 1, 1}, {1, 0, 0, 0.5f}, {0.5f, 0, 0.5f, 1}},   // half and half
        {{0, 1, 0, 0.5f}, {1, 0, 0, 0.5f}, {2.f / 3, 1.f / 3, 0, 0.75f}},
        {{1, 1, 1, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}},            // nothing over nothing
    };
    for (const Case& c : cases) {
        auto out = TextureUtils::AlphaBlend({1, 1, {c.bottom}}, {1, 1, {c.top}}).pixels[0];
        EXPECT_NEAR(out.r, c.expected.r, 1e-6);
        EXPECT_NEAR(out.g, c.expected.g, 1e-6);
        EXPECT_NEAR(out.b, c.expected.b, 1e-6);
        EXPECT_NEAR(out.a, c.expected.a, 1e-6);
    }
    // Both images hold the two pixels their sizes ask for, so only the comparison of the sizes can
    // raise this.
    EXPECT_THROW(TextureUtils::AlphaBlend({1, 2, {Color{}, Color{}}}, {2, 1, {Color{}, Color{}}}), rt::ArgumentException);
    // Here the sizes agree, but one pixel cannot fill 2 by 2, so the count check has to raise.
    EXPECT_THROW(TextureUtils::AlphaBlend({2, 2, {Color{}}}, {2, 2, {Color{}}}), rt::ArgumentException);
}

TEST(TextureUtilsTest, RotationsTurnAQuarterTurn) {
    // 2 wide, 3 high, rows from the bottom: a b / c d / e f (e f on top).
    auto px = [](float v) { return Color{v, 0, 0, 1}; };
    TextureUtils::Pixels tex{2, 3, {px(1), px(2), px(3), px(4), px(5), px(6)}};
    // The red channel carries each pixel's number, which makes a whole image comparable as a list
    // of ints.
    auto reds = [](const TextureUtils::Pixels& t) {
        std::vector<int> r;
        for (const auto& c : t.pixels) r.push_back(static_cast<int>(c.r));
        return r;
    };
    auto clockwise = TextureUtils::rotateTexture(tex);
    EXPECT_EQ(clockwise.width, 3);
    EXPECT_EQ(clockwise.height, 2);
    // Clockwise the left column (1, 3, 5 bottom to top) becomes the top row, left to right.
    EXPECT_EQ(reds(clockwise), (std::vector<int>{2, 4, 6, 1, 3, 5}));
    EXPECT_EQ(reds(TextureUtils::rotateTexture(tex, true)), reds(clockwise));
    auto counter = TextureUtils::rotateTexture(tex, false);
    EXPECT_EQ(reds(counter), (std::vector<int>{5, 3, 1, 6, 4, 2}));
    // Turning back starts from a 3 by 2 image, so this also covers the wide shape and shows that
    // the two directions undo each other.
    EXPECT_EQ(reds(TextureUtils::rotateTexture(clockwise, false)), reds(tex));
    // The grid call returns bare colours, so the swapped size, 3 by 2, has to be supplied by the
    // caller.
    TextureUtils::Pixels grid{3, 2, TextureUtils::rotateTextureGrid(tex.pixels, 2, 3)};
    EXPECT_EQ(reds(grid), reds(clockwise));
    EXPECT_THROW(TextureUtils::rotateTextureGrid(tex.pixels, 4, 4), rt::ArgumentException);
}

class CanvasExtensionsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        engine::Screen::SetResolution(1000, 2000);
        auto* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvasObject = engine::GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::GraphicRaycaster>();
    }
    engine::Camera* camera = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(CanvasExtensionsTest, AWorldPointMapsOntoTheCanvasThroughTheCamerasView) {
    // A canvas of zero width would turn the expected x offsets below into 0 and hide a wrong
    // mapping.
    engine::Vector2 size = canvasObject->rectTransform()->rect().size();
    ASSERT_GT(size.x, 0);
    struct Case {
        engine::Vector3 world;
        engine::Vector2 expected;
    };
    // Orthographic size 5 shows 10 units of height, and the 1000 by 2000 screen makes that 5 units
    // of width. So (2.5, 5) is the view's top right corner and lands half the canvas size from its
    // centre.
    for (const Case& c : {Case{{0, 0, 0}, {0, 0}}, Case{{2.5f, 5, 0}, {size.x / 2, size.y / 2}},
                          Case{{-2.5f, 0, 0}, {-size.x / 2, 0}}}) {
        engine::Vector2 at = CanvasExtensions::WorldToCanvas(canvas, c.world);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3);
    }
    EXPECT_EQ(CanvasExtensions::WorldToCanvas(nullptr, {1, 1, 0}), engine::Vector2(0, 0));
}

TEST_F(CanvasExtensionsTest, TheWorldRectangleOfAnInterfaceRectangleAndThePointerOverIt) {
    auto* panel = engine::GameObject::CreateUI("Panel", canvasObject->transform());
    auto* rect = panel->rectTransform();
    // With anchors and pivot at the bottom left, the anchored position is the panel's lower left
    // corner: it spans x 100 to 300 and y 300 to 400 on the canvas.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({200, 100});
    rect->SetAnchoredPosition({100, 300});
    panel->AddComponent<engine::Image>();
    auto corners = rect->GetWorldCorners();
    engine::Vector3 scale = rect->lossyScale();
    engine::Rect world = CanvasExtensions::GetWorldRect(rect);
    EXPECT_FLOAT_EQ(world.x, corners[0].x);
    EXPECT_FLOAT_EQ(world.y, corners[0].y);
    // The size is set in canvas units, so the world size needs the rectangle's accumulated scale.
    EXPECT_FLOAT_EQ(world.width, 200 * scale.x);
    EXPECT_FLOAT_EQ(world.height, 100 * scale.y);

    engine::Input::QueuePointerMove({150, 350});
    // The queued move is processed by running a frame, so the query has to come after it. (150,
    // 350) lies within the panel's span, (700, 1500) well outside.
    fx.Frame();
    EXPECT_TRUE(CanvasExtensions::IsPointerOverUIObject());
    engine::Input::QueuePointerMove({700, 1500});
    fx.Frame();
    EXPECT_FALSE(CanvasExtensions::IsPointerOverUIObject());
}

} // namespace
