/*
 * Checks that the catalog gives one sprite per id within a run, that a renderer's set size
 * overrides its sprite's size, and that boxes include their faces. The catalog test restarts the
 * engine midway, after which pointers from the first run are not used again.
 */
#include "engine/rendering/SpriteCatalog.h"

#include "engine/Bounds.h"
#include "engine/GameObject.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(SpriteCatalogTest, AnIdGivesTheRunsOneSpriteOfThatId) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    Sprite* red = SpriteCatalog::Get("item_red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->name(), "item_red");
    EXPECT_EQ(red->size(), Vector2(1, 1));
    EXPECT_EQ(SpriteCatalog::Get("item_red"), red);
    EXPECT_NE(SpriteCatalog::Get("item_blue"), red);
    EXPECT_EQ(SpriteCatalog::Get(""), nullptr);

    // A drawn size stretches the sprite; without one the sprite's own size is drawn.
    auto* renderer = GameObject::Create("edge")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->size(), Vector2(0, 0));
    renderer->SetSprite(red);
    EXPECT_EQ(renderer->size(), Vector2(1, 1));
    renderer->SetSize({1, 3});
    EXPECT_EQ(renderer->size(), Vector2(1, 3));

    // The next run makes its own.
    fx.Restart();
    Sprite* again = SpriteCatalog::Get("item_red");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name(), "item_red");
    EXPECT_EQ(SpriteCatalog::Get("item_red"), again);
}

TEST(BoundsTest, ABoxHoldsThePointsWithinItsExtentsFacesIncluded) {
    // Centre and size: the extents are half the size without its sign, so y runs from 2 - 2 = 0 to
    // 2 + 2 = 4.
    Bounds box({1, 2, 0}, {2, -4, 0});
    EXPECT_EQ(box.extents, Vector3(1, 2, 0));
    EXPECT_EQ(box.min(), Vector3(0, 0, 0));
    EXPECT_EQ(box.max(), Vector3(2, 4, 0));
    EXPECT_TRUE(box.Contains({1, 2, 0}));
    EXPECT_TRUE(box.Contains({2, 4, 0}));
    EXPECT_FALSE(box.Contains({2.01f, 2, 0}));
    // With no depth, the box holds only points at z = 0.
    EXPECT_FALSE(box.Contains({1, 2, 0.1f}));
}

} // namespace
