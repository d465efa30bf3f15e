/*
 * Boots a small board with pooled templates and checks how items take hits, leave the board,
 * return to the pool, and handle colour, drawing order, falling and squeezing. SetUp boots anew
 * for each board test, which then loads a layout with one string per row, a digit being a block of
 * that colour, and reads cells with At(column, row). Hits on an item depend on the level manager's
 * moveCounter, so tests that hit the same item again set a new number first. Two tests of the
 * colour components need no board and boot only the bare engine.
 */
#include "game/Scripts/Gameplay/Items/Item.h"

#include "engine/Animator.h"
#include "engine/ColorUtility.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/rendering/SortingLayer.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "game/Scripts/Gameplay/Items/ExplosionColors.h"
#include "game/Scripts/Gameplay/Items/LayeredBlock.h"
#include "game/Scripts/Sound/SoundBase.h"
#include "game/Scripts/testing/BoardFixture.h"
#include "game/Templates/ObstacleTemplates.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessary::Testing;
using Tessary::Scripts::Items::ColorComponent;
using Tessary::Scripts::Items::ExplosionColors;
using engine::LogType;
using engine::Vector2Int;
using Tessary::Templates::ObstacleTemplates;
using engine::Vector3;

// An overlay that counts the hits it takes (and never breaks).
class CountingOverlay : public OverlapItem {
public:
    int hits = 0;
    // One name per hit, in order, with an empty string for a hit without an item.
    std::vector<std::string> hitBy;
    void DestroyObstacle(Item* itemDestroyed) override {
        ++hits;
        hitBy.push_back(itemDestroyed ? itemDestroyed->name() : "");
    }
};

class ItemTest : public ::testing::Test, public BoardFixture {
protected:
    // The template hook is set in the constructor because SetUp boots the board right after it and
    // the overlay kind has to be known by then.
    ItemTest() {
        // Every glass of the board is the shipped one with a counting overlay.
        extraTemplates = [] { RegisterItemKind<CountingOverlay>(ObstacleTemplates::kGlass); };
    }
    void SetUp() override {
        BoardOptions options;
        options.poolSettings = R"({"itemsToPool": [
            {"objectToPool": "Blocks/Item", "poolName": "Items", "amountToPool": 20, "shouldExpand": true},
            {"objectToPool": "Blocks/Wild", "poolName": "Items", "amountToPool": 1, "shouldExpand": true},
            {"objectToPool": "Blocks/FixedBox", "poolName": "Obstacles", "amountToPool": 2, "shouldExpand": true},
            {"objectToPool": "Blocks/Box", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
            {"objectToPool": "Prefabs/Effects/Score", "poolName": "Effects", "amountToPool": 1, "shouldExpand": true},
            {"objectToPool": "Blocks/Rocket", "poolName": "Bonuses", "amountToPool": 1, "shouldExpand": true},
            {"objectToPool": "Blocks/LayeredBlock", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
            {"objectToPool": "Blocks/GlassSquare", "poolName": "Overlays", "amountToPool": 2, "shouldExpand": true},
            {"objectToPool": "Prefabs/Effects/BlockExplosion", "poolName": "Effects", "amountToPool": 3, "shouldExpand": true}]})";
        PoolVariant(options, ObstacleTemplates::kGlass);
        Boot(options);
    }
    // The destruction effects switched on now.
    std::vector<engine::GameObject*> LiveEffects() const {
        std::vector<engine::GameObject*> live;
        // The pool's list also holds effects that are parked, so the name alone is not enough: the
        // active flag tells the ones now showing.
        for (auto& pooled : pool->pooledObjects)
            if (pooled->itemName == "BlockExplosion" && pooled->gameObject()->activeSelf())
                live.push_back(pooled->gameObject());
        return live;
    }
};

// Follows one destruction through everything it sets off, then a second one that is silent and
// delayed. The layout gives cell (1, 0) colour 1, which is why sprite 1 and the tint of colour 1
// are expected.
TEST_F(ItemTest, ADestroyedBlockScoresReportsItsSpriteShowsItsEffectAndGoesBackToThePool) {
    Load({"01", "23"});
    struct Report {
        engine::Sprite* sprite;
        Vector3 at;
        Item* item;
    };
    std::vector<Report> reports;
    LevelManager::OnDestroySprite += rt::Delegate<engine::Sprite*, Vector3, Item*, std::function<void(bool)>>(
        [&](engine::Sprite* s, Vector3 at, Item* item, std::function<void(bool)>) { reports.push_back({s, at, item}); },
        "report");
    Item* block = At(1, 0);
    // Taken before the hit, because the block is parked at (-2000, 0, 0) afterwards and its old
    // place could no longer be compared with the report and the effect.
    const Vector3 where = block->transform()->position();
    engine::Sprite* destroyedSprite = nullptr;
    block->OnItemDestroy += rt::Delegate<engine::Sprite*>([&](engine::Sprite* s) { destroyedSprite = s; }, "sprite");

    block->DestroyItemStart();
    EXPECT_EQ(score->value, 100);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].sprite, engine::SpriteCatalog::Get(SpriteId(1)));
    EXPECT_EQ(reports[0].at, where);
    EXPECT_EQ(reports[0].item, block);
    EXPECT_EQ(destroyedSprite, reports[0].sprite);
    auto effects = LiveEffects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform()->position(), where);
    // The shipped effect's tint of colour 1.
    EXPECT_EQ(effects[0]->GetComponent<engine::ParticleSystem>()->main.startColor, (engine::Color{0.01f, 0.65f, 0.31f, 1}));
    // Off the board, parked, drawn on "Default" at order 1, switched off.
    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_FALSE(block->gameObject()->activeSelf());
    EXPECT_EQ(block->transform()->position(), Vector3(-2000, 0, 0));
    EXPECT_EQ(block->sortingGroup->sortingLayerName(), "Default");
    EXPECT_EQ(block->sortingGroup->sortingOrder(), 1);

    // Without score and effect, and with a delay: the block stays out of the pool until the delay ends.
    Item* delayed = At(0, 1);
    // No score, half a second of delay, no effect. The score stays at the first block's 100 and
    // the one live effect is still the first block's.
    delayed->DestroyItemStart(true, 0.5f, true);
    EXPECT_EQ(score->value, 100);
    EXPECT_EQ(LiveEffects().size(), 1u);
    EXPECT_TRUE(delayed->gameObject()->activeSelf());
    EXPECT_EQ(At(0, 1), nullptr);
    // The cell is already empty while the object is still in use, so repeated requests to the pool
    // must not hand it out before the delay has ended.
    for (int i = 0; i < 5; ++i) EXPECT_NE(pool->GetPooledObject("Item", nullptr, false), delayed->gameObject());
    // The half second has to end after frame 20 and no later than frame 35, hence the check on
    // both sides.
    fx.Frames(20);
    EXPECT_TRUE(delayed->gameObject()->activeSelf());
    fx.Frames(15);
    EXPECT_FALSE(delayed->gameObject()->activeSelf());
}

TEST(ExplosionColorsTest, TheEffectsTintComesFromTheBlocksColourAndTheDefaultOutsideTheList) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    auto* tint = engine::GameObject::Create("Effect")->AddComponent<ExplosionColors>();
    tint->colors = {engine::Color::red(), engine::Color::green()};
    tint->defaultColor = engine::Color::white();
    tint->jellyColor = engine::Color::black();
    struct Case {
        int color;
        engine::Color expected;
    };
    // With two colours in the list, 2 is the first index past the end and -1 the first before it.
    // The wildcard 999 and the no-colour -1000 fall outside as well and get the default. The
    // jelly's -1001 is also outside the list, yet has its own tint, so it must be told apart
    // before the range decides.
    for (const Case& c : {Case{0, engine::Color::red()}, Case{1, engine::Color::green()}, Case{2, engine::Color::white()},
                          Case{-1, engine::Color::white()}, Case{Item::kAnyColor, engine::Color::white()},
                          Case{Item::kNoColor, engine::Color::white()}, Case{Item::kJellyColor, engine::Color::black()}})
        EXPECT_EQ(tint->ColorFor(c.color), c.expected) << c.color;
    tint->SetColor(1); // without a particle system nothing fails
}

// Two layers and three calls: the first hit in move 1 takes the layer from 2 to 1, the second in
// that move is ignored, and the hit in move 2 takes it to 0 and removes the block.
TEST_F(ItemTest, AnItemHitTwiceInOneMoveIsHitOnceAndTheNextMoveHitsItAgain) {
    LoadJson(std::string(R"({"size": {"x": 1, "y": 1}, "Blocks": [{"type": 2, "block": ")") +
             ObstacleTemplates::kLayeredBlock + R"(", "layer": 2}]})");
    Item* block = At(0, 0);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->layeredBlock->currentLayer, 2);
    levelManager->moveCounter = 1;
    block->DestroyItemStart();
    block->DestroyItemStart(); // the second bomb of the same move
    EXPECT_EQ(block->layeredBlock->currentLayer, 1);
    // One hit's worth of 100, so the ignored call added no score either.
    EXPECT_EQ(score->value, 100);
    EXPECT_EQ(At(0, 0), block); // layers left: it stays
    EXPECT_TRUE(block->gameObject()->activeSelf());

    levelManager->moveCounter = 2;
    block->DestroyItemStart();
    EXPECT_EQ(block->layeredBlock->currentLayer, 0);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_FALSE(block->gameObject()->activeSelf());
}

// The overlay takes the hit in place of the block: the block keeps its cell and scores nothing.
// Only destroyWithItem changes that, letting one hit reach both.
TEST_F(ItemTest, ABlockUnderAnOverlayDamagesItAndStaysUnlessTheOverlayGoesWithIt) {
    Load({"G.", "0."});
    Item* covered = At(0, 0);
    auto* glass = dynamic_cast<CountingOverlay*>(field->GetOverlapItem(0, 0));
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(covered->overlapItem(), glass);

    covered->DestroyItemStart();
    EXPECT_EQ(glass->hits, 1);
    EXPECT_EQ(glass->hitBy, std::vector<std::string>{"Item"});
    EXPECT_EQ(At(0, 0), covered);
    EXPECT_TRUE(covered->gameObject()->activeSelf());
    EXPECT_EQ(score->value, 0);

    // Glass is damaged only by plain blocks and bonuses: a box under it does not hit it.
    Item* box = field->CreateItem("Box", 1, {1, 0});
    ASSERT_NE(box, nullptr);
    auto* boxGlass = dynamic_cast<CountingOverlay*>(field->CreateOverlapItem(box, "GlassSquare"));
    ASSERT_NE(boxGlass, nullptr);
    // Goes straight to the finishing step, without the checks DestroyItemStart makes on the way.
    box->DestroyItemFinish();
    EXPECT_EQ(boxGlass->hits, 0);

    // An overlay that goes with its item lets the item be destroyed.
    glass->destroyWithItem = true;
    // The covered block was already hit above; without a new move number this hit could be dropped
    // as a repeat and the overlay would stay at one.
    levelManager->moveCounter = 1;
    covered->DestroyItemStart();
    EXPECT_EQ(glass->hits, 2);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_FALSE(covered->gameObject()->activeSelf());
}

TEST_F(ItemTest, AFinishedDestructionPlaysTheItemsExplosionSoundThroughTheRepeatLimit) {
    Load({"G0", "10"});
    auto* object = engine::GameObject::Create("Sound");
    auto* sound = object->AddComponent<Tessary::Scripts::Sound::SoundBase>();
    sound->_soundAudioSource = object->AddComponent<engine::AudioSource>();
    // Counts how often a clip was started; the source's record also holds stops, which are left
    // out.
    auto plays = [sound](const std::string& clip) {
        int n = 0;
        for (const auto& played : sound->_soundAudioSource->record())
            n += played.clip == clip && !played.stop ? 1 : 0;
        return n;
    };
    Item* covered = At(0, 0);
    Item* first = At(1, 0);
    Item* second = At(0, 1);
    Item* quiet = At(1, 1);
    ASSERT_TRUE(covered && first && second && quiet);
    covered->explosionSound = engine::AudioClip::Create("covered", 0.5f);
    // Both blocks share one clip object, so the repeat limit sees the same sound twice. The other
    // two blocks have clips of their own and can be counted separately.
    first->explosionSound = second->explosionSound = engine::AudioClip::Create("pop", 0.5f);
    quiet->explosionSound = engine::AudioClip::Create("quiet", 0.5f);

    // Kept by the glass over it: no sound.
    covered->DestroyItemStart();
    EXPECT_EQ(At(0, 0), covered);
    EXPECT_EQ(plays("covered"), 0);
    // Two blocks of one sound destroyed together are heard once.
    first->DestroyItemStart();
    // No frame passes between the two destructions, so both requests fall in the same instant and
    // one play is left.
    second->DestroyItemStart();
    EXPECT_EQ(plays("pop"), 1);
    // Without score or effect, with a delay, it is still heard.
    quiet->DestroyItemStart(true, 0.5f, true);
    // Counted without running a frame: the sound comes at once, while the delay holds back only
    // the return to the pool.
    EXPECT_EQ(plays("quiet"), 1);
}

// The rocket of the top row fires along that row and clears (0, 0) and (1, 0). The one in the
// second row is marked as fired by hand, and a hit then changes nothing.
TEST_F(ItemTest, ABonusThatHasNotFiredFiresInsteadOfBeingRemovedAndOneThatHasIsLeftAlone) {
    Load({"R0", "R1"});
    Item* rocket = At(0, 0);
    ASSERT_NE(rocket->bonus, nullptr);
    EXPECT_EQ(rocket->bonus, rocket);
    // Firing (its row) is what takes it off the board.
    static_cast<Tessary::Scripts::Items::Rocket*>(rocket)->SetHorizontal(true);
    rocket->DestroyItemStart();
    EXPECT_TRUE(rocket->bonus->activated);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_FALSE(rocket->gameObject()->activeSelf());

    Item* fired = At(0, 1);
    fired->bonus->activated = true;
    // A fresh move number, so that the rocket's staying is owed to its activated flag and not to
    // the rule of one hit per move.
    levelManager->moveCounter = 5;
    fired->DestroyItemStart();
    EXPECT_EQ(At(0, 1), fired);
    EXPECT_TRUE(fired->gameObject()->activeSelf());
}

// One pop beside one obstacle. colored picks which of the two obstacle flags is set, the two
// colours belong to the obstacle and the popped block, and hit says whether the obstacle must be
// gone afterwards.
struct ObstacleCase {
    const char* name;
    bool colored;
    int obstacleColor;
    int poppedColor;
    bool hit;
};

class ItemObstacleTest : public ItemTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ItemObstacleTest, APopNextToAnObstacleHitsItByItsColourRule) {
    const auto& c = GetParam();
    Load({"..", ".."});
    Item* obstacle = At(1, 0);
    obstacle->SetColor(c.obstacleColor);
    obstacle->coloredObstacle = c.colored;
    // The two flags are set as opposites, so each case runs through exactly one of the two rules.
    obstacle->nonColoredObstacle = !c.colored;
    Item* popped = At(0, 0);
    popped->SetColor(c.poppedColor);
    popped->destroyObstaclesAround = true;
    levelManager->moveCounter = 1;
    // The last argument asks for the blow to the neighbours, and the item's own
    // destroyObstaclesAround is set as well.
    popped->DestroyItemStart(false, 0, false, "", true);
    EXPECT_EQ(At(1, 0) == nullptr, c.hit);
    EXPECT_EQ(At(0, 1) != nullptr, true); // a plain neighbour is no obstacle
    // The log line belongs to the non-coloured rule, so it must appear in that case and be absent
    // in the coloured ones.
    EXPECT_EQ(fx.HasLine(LogType::Log, "Item: itemDestroyed = Item ; nonColoredObstacle = True ; itemPos = (0, 0)"),
              !c.colored);
}

// Equal colours 2 and 2 hit, 2 and 3 do not, and 6 and 6 do not although they are equal. The
// non-coloured obstacle is hit although 1 and 3 differ. The closing function turns each case's
// name into the test's name.
INSTANTIATE_TEST_SUITE_P(Rules, ItemObstacleTest,
                         ::testing::Values(ObstacleCase{"SameColour", true, 2, 2, true},
                                           ObstacleCase{"OtherColour", true, 2, 3, false},
                                           ObstacleCase{"ColourSixIsNeverHit", true, 6, 6, false},
                                           ObstacleCase{"AnyColourHitsANonColouredOne", false, 1, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemTest, ColoursReadFromTheFirstColourComponentWithTheWildcardAndNoColour) {
    Load({"*B", "0."});
    EXPECT_EQ(At(0, 0)->Color(), Item::kAnyColor);
    EXPECT_EQ(At(1, 0)->Color(), Item::kNoColor);
    Item* block = At(0, 1);
    block->SetColor(3);
    EXPECT_EQ(block->Color(), 3);
    EXPECT_EQ(block->sr[0]->sprite(), engine::SpriteCatalog::Get(SpriteId(3)));
    // Colours beyond the sprite list show its last sprite, below it the first.
    block->SetColor(9);
    EXPECT_EQ(block->sr[0]->sprite(), engine::SpriteCatalog::Get(SpriteId(5)));
    block->SetColor(-4);
    EXPECT_EQ(block->sr[0]->sprite(), engine::SpriteCatalog::Get(SpriteId(0)));

    // A block taken from the pool draws a colour of the level's range.
    levelManager->minColors = 2;
    levelManager->maxColors = 4;
    // The lower bound is included and the upper one is not, so with 2 and 4 only the colours 2 and
    // 3 may come. Thirty draws give a wrong bound a fair chance to show.
    for (int i = 0; i < 30; ++i) {
        auto* fresh = pool->GetPooledObject("Item");
        int color = fresh->GetComponent<Item>()->Color();
        EXPECT_GE(color, 2);
        EXPECT_LT(color, 4);
        fresh->SetActive(false);
    }
}

// The same component is run three times: with a colour that has a tint, with one beyond the tints,
// and with another sprite list and an animator. The object keeps the name Pinwheel throughout, so
// its name is not what selects the treatment.
TEST(ColorComponentTest, APinwheelsAnimatedPartsTakeTheColoursTintAndOtherAnimatedBlocksTheAnimatorColour) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    auto* root = engine::GameObject::Create("Pinwheel");
    auto* component = root->AddComponent<ColorComponent>();
    auto* own = root->AddComponent<engine::SpriteRenderer>();
    component->spriteRenderer = own;
    for (const char* name : {"Body00", "Body00"}) component->Sprites.emplace_back(engine::SpriteCatalog::Get(name));
    auto* animatedObject = engine::GameObject::Create("Body", root->transform());
    auto* animated = animatedObject->AddComponent<engine::SpriteRenderer>();
    // A child without a renderer placed first, so that the glow has to find its way to the second
    // child.
    engine::GameObject::Create("First", animatedObject->transform());
    auto* shine = engine::GameObject::Create("Shine", animatedObject->transform())->AddComponent<engine::SpriteRenderer>();
    component->animatedSpriteRenderer = animated;

    component->SetColor(3);
    engine::Color body, glow;
    ASSERT_TRUE(engine::ColorUtility::TryParseHtmlString("#0075D9", body));
    ASSERT_TRUE(engine::ColorUtility::TryParseHtmlString("#45FFE8", glow));
    EXPECT_EQ(animated->color(), body);
    EXPECT_EQ(shine->color(), glow);
    EXPECT_EQ(animated->sprite(), own->sprite());
    EXPECT_TRUE(fx.HasLine(LogType::Log, "ColorComponent: Pinwheel"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "ColorComponent: animatedSpriteRenderer = Body00"));
    // Outside the tint tables the parts keep no tint.
    component->SetColor(7);
    EXPECT_EQ(animated->color(), engine::Color::white());
    EXPECT_EQ(shine->color(), engine::Color::white());
    // Only the tint falls back to white; the component keeps the colour it was given.
    EXPECT_EQ(component->color, 7);

    // Any other animated block tells its animator the colour.
    component->Sprites = {engine::SpriteCatalog::Get("block")};
    auto* animator = animatedObject->AddComponent<engine::Animator>();
    component->SetColor(2);
    EXPECT_EQ(animator->GetInteger("Color"), 2);
    EXPECT_EQ(animated->sprite(), engine::SpriteCatalog::Get("block"));
}

// The order is the multiplicator plus the layer, 100 + 19 = 119, while listeners are told layer +
// 1, here 20. Restoring must give 119 again and not 219: the multiplicator is not added a second
// time. It is announced like any other change, hence 20, 2, 20.
TEST_F(ItemTest, DrawingOrderFollowsTheRowAndALayerChangeIsAnnounced) {
    // The layer is defined before the board loads, since the block is later moved onto it by name.
    engine::SortingLayer::Define("Items");
    Load({".", "."});
    Item* block = At(0, 1);
    std::vector<int> announced;
    block->OnSetLayer += rt::Delegate<int>([&](int layer) { announced.push_back(layer); }, "layer");
    block->layerMultiplicator = 100;
    block->SetLayer(20 - 1, "Items");
    EXPECT_EQ(block->sortingGroup->sortingOrder(), 119);
    EXPECT_EQ(block->sortingGroup->sortingLayerName(), "Items");
    block->BackupLayer();
    block->SetLayer(1, "Default");
    block->RestoreLayer();
    EXPECT_EQ(block->sortingGroup->sortingLayerName(), "Items");
    EXPECT_EQ(block->sortingGroup->sortingOrder(), 119);
    EXPECT_EQ(announced, (std::vector<int>{20, 2, 20}));
}

// The block already stands on its cell's square. MoveTo must settle it within the call, with no
// frame run, and startTimeGlobal keeps its initial 0 because no timed fall begins.
TEST_F(ItemTest, AFallOverNoDistanceLandsAtOnce) {
    Load({"0"});
    Item* block = At(0, 0);
    block->MoveTo();
    EXPECT_FALSE(block->falling);
    EXPECT_EQ(block->transform()->position(), field->GetWorldPosition({0, 0}));
    EXPECT_EQ(block->startTimeGlobal, 0);
}

TEST_F(ItemTest, ASqueezeShrinksCallsBackAndSpringsBack) {
    Load({"0"});
    Item* block = At(0, 0);
    std::vector<std::string> calls;
    // Each callback notes the scale at the moment it is called, so the test checks the timing as
    // well as the order: the first comes at scale zero, the second once the block is back at full
    // size.
    block->SqueezeAnimation([&] { calls.push_back("squeeze " + block->transform()->localScale().ToString()); },
                            [&] { calls.push_back("unsqueeze " + block->transform()->localScale().ToString()); }, 0.3f);
    // Long enough for both the shrinking and the springing back.
    fx.Frames(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"squeeze " + Vector3::zero().ToString(),
                                               "unsqueeze " + Vector3::one().ToString()}));
}

TEST_F(ItemTest, AGroupSizeWithoutABonusRowGivesNoBonusAndAnErrorLine) {
    Load({"00"});
    // A table made in code, past the checks a loaded table gets.
    levelManager->bonusMatch->BonusMatches = {{1, 1, 0, {}}, {3, 9, 2, {}}};
    // The group search runs with the frame, so the replaced table takes effect only here. The two
    // blocks form a group of 2, which falls in the gap between the row for 1 and the row for 3 to
    // 9.
    fx.Frame();
    EXPECT_EQ(At(0, 0)->localMatches, 2);
    EXPECT_EQ(At(0, 0)->bonusNum, 0);
    // bonusNum starts at 0 anyway, so the error line is what proves that the lookup ran and found
    // no row.
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Item: no row of the bonus table covers a group of 2; no bonus."));
}

} // namespace
