#include "game/Scripts/Gameplay/Items/Icon.h"

#include "engine/rendering/SpriteCatalog.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessary::Testing {
namespace {

using Scripts::Items::Icon;

std::string IconId(int bonus, int color) { return "icon_" + std::to_string(bonus) + "_" + std::to_string(color); }
engine::Sprite* IconSprite(int bonus, int color) { return engine::SpriteCatalog::Get(IconId(bonus, color)); }

// The hint on the top-left block of a board: four bonus numbers, six colours.
TEST(IconTest, ABlocksHintFollowsItsGroupsBonusItsColourAndItsLayer) {
    BoardFixture board;
    board.Boot();
    board.Load({"0011", "2323"});
    Item* block = board.At(0, 0);
    auto* visual = engine::GameObject::Create("Icon", block->transform());
    auto* renderer = visual->AddComponent<engine::SpriteRenderer>();
    auto* icon = visual->AddComponent<Icon>();
    for (int bonus = 0; bonus < 4; ++bonus) {
        Icon::IconSprites entry;
        for (int color = 0; color < 6; ++color) entry.sprites.emplace_back(IconSprite(bonus, color));
        icon->icons.push_back(entry);
    }
    board.fx.Frames(1);
    EXPECT_EQ(renderer->sprite(), IconSprite(0, 0));

    // A group of five forms a rocket: the search of the next frame shows its look.
    board.Paint({"0000", "0323"});
    board.fx.Frames(1);
    EXPECT_EQ(icon->iconNum, 1);
    EXPECT_EQ(renderer->sprite(), IconSprite(1, 0));

    // A new colour shows at once in the same bonus's look; the next search finds the block alone.
    block->SetColor(2);
    EXPECT_EQ(icon->color, 2);
    EXPECT_EQ(renderer->sprite(), IconSprite(1, 2));
    board.fx.Frames(1);
    EXPECT_EQ(renderer->sprite(), IconSprite(0, 2));

    // The hint draws on the item's layer, one above it.
    block->SetLayer(7, "Default");
    EXPECT_EQ(renderer->sortingOrder(), 8);

    // A bonus number without sprites leaves the sprite as it is.
    icon->icons.resize(1);
    board.Paint({"0000", "0323"});
    block->SetColor(0);
    board.fx.Frames(1);
    EXPECT_EQ(icon->iconNum, 1);
    EXPECT_EQ(renderer->sprite(), IconSprite(0, 0));

    // Switched off, it no longer follows.
    visual->SetActive(false);
    block->SetColor(3);
    EXPECT_EQ(icon->color, 0);

    // Switched on again, it shows its pair even where that pair was the one shown before (bonus 1 has
    // no sprites left: back to bonus 0).
    block->SetColor(0);
    icon->iconNum = 0;
    renderer->SetSprite(IconSprite(3, 5));
    visual->SetActive(true);
    EXPECT_EQ(renderer->sprite(), IconSprite(0, 0));
}

} // namespace
} // namespace Tessary::Testing
