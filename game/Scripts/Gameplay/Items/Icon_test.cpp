#include "game/Scripts/Gameplay/Items/Icon.h"

#include "engine/rendering/SpriteCatalog.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using Scripts::Items::Icon;

std::string IconId(int bonus, int color) { return "icon_" + std::to_string(bonus) + "_" + std::to_string(color); }
engine::Sprite* IconSprite(int bonus, int color) { return engine::SpriteCatalog::Get(IconId(bonus, color)); }

// A hint on a visual of its own under the block: four bonus numbers, six colours.
Icon* AddHint(Item* block, engine::SpriteRenderer*& renderer) {
    auto* visual = engine::GameObject::Create("Icon", block->transform());
    renderer = visual->AddComponent<engine::SpriteRenderer>();
    auto* icon = visual->AddComponent<Icon>();
    for (int bonus = 0; bonus < 4; ++bonus) {
        Icon::IconSprites entry;
        for (int color = 0; color < 6; ++color) entry.sprites.emplace_back(IconSprite(bonus, color));
        icon->icons.push_back(entry);
    }
    return icon;
}

// The hint on the top-left block of a board: four bonus numbers, six colours.
TEST(IconTest, ABlocksHintFollowsItsGroupsBonusItsColourAndItsLayer) {
    BoardFixture board;
    board.Boot();
    board.Load({"0011", "2323"});
    Item* block = board.At(0, 0);
    engine::SpriteRenderer* renderer = nullptr;
    auto* icon = AddHint(block, renderer);
    engine::GameObject* visual = icon->gameObject();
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

// Two hints on one block (the first is handed the search's result by the block, a second listens to its
// event): both follow every change, the block's own listeners hear every search, and switching hints off
// and on hands the block's hint over without losing either.
TEST(IconTest, TwoHintsOnOneBlockBothFollowItsGroupAndItsListenersHearEverySearch) {
    BoardFixture board;
    board.Boot();
    board.Load({"0011", "2323"});
    Item* block = board.At(0, 0);
    struct Hint {
        engine::GameObject* visual;
        engine::SpriteRenderer* renderer;
    };
    std::vector<Hint> hints;
    for (int i = 0; i < 2; ++i) {
        engine::SpriteRenderer* renderer = nullptr;
        Icon* icon = AddHint(block, renderer);
        hints.push_back({icon->gameObject(), renderer});
    }
    std::vector<int> heard;
    block->OnMatch += rt::Delegate<int>([&](int bonus) { heard.push_back(bonus); }, "heard");
    auto shown = [&] {
        std::vector<engine::Sprite*> sprites;
        for (const Hint& hint : hints) sprites.push_back(hint.renderer->sprite());
        return sprites;
    };
    using Sprites = std::vector<engine::Sprite*>;

    board.fx.Frames(2);
    EXPECT_EQ(shown(), (Sprites{IconSprite(0, 0), IconSprite(0, 0)}));
    board.Paint({"0000", "0323"});
    board.fx.Frames(2);
    EXPECT_EQ(shown(), (Sprites{IconSprite(1, 0), IconSprite(1, 0)}));
    EXPECT_EQ(heard, (std::vector<int>{0, 0, 1, 1}));

    // The first off: the second still follows; on again, both do.
    hints[0].visual->SetActive(false);
    board.Paint({"0011", "2323"});
    board.fx.Frames(1);
    EXPECT_EQ(shown(), (Sprites{IconSprite(1, 0), IconSprite(0, 0)}));
    hints[0].visual->SetActive(true);
    board.Paint({"0000", "0323"});
    board.fx.Frames(1);
    EXPECT_EQ(shown(), (Sprites{IconSprite(1, 0), IconSprite(1, 0)}));
    board.Paint({"0011", "2323"});
    board.fx.Frames(1);
    EXPECT_EQ(shown(), (Sprites{IconSprite(0, 0), IconSprite(0, 0)}));

    // A hint whose sprite someone else replaced shows its pair again only once its pair changes.
    hints[0].renderer->SetSprite(IconSprite(3, 5));
    board.fx.Frames(1);
    EXPECT_EQ(hints[0].renderer->sprite(), IconSprite(3, 5));
    block->SetColor(1);
    EXPECT_EQ(shown(), (Sprites{IconSprite(0, 1), IconSprite(0, 1)}));
    EXPECT_EQ(heard.size(), 8u);
}

} // namespace
} // namespace Tessary::Testing
