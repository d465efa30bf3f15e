// The shipped obstacles on a small board: jelly spreading after a move, the snail's hits, overlays taking
// hits and taps, the layered block's layers, the box and the aquarium with the level's fish target.
#include "engine/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/GameGUI/TargetContainer.h"
#include "game/Scripts/GameGUI/TargetObject.h"
#include "game/Scripts/Gameplay/Items/Aquarium.h"
#include "game/Scripts/Gameplay/Items/Box.h"
#include "game/Scripts/Gameplay/Items/JellySpreading.h"
#include "game/Scripts/Gameplay/Items/LayeredBlock.h"
#include "game/Scripts/Gameplay/Items/Snail.h"
#include "game/Scripts/Sound/SoundBase.h"
#include "game/Scripts/testing/BoardFixture.h"
#include "game/Templates/ObstacleTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Tessary::Testing {
namespace {

using engine::LogType;
using Scripts::GameGUI::TargetContainer;
using Scripts::GameGUI::TargetObject;
using Scripts::Items::Aquarium;
using Scripts::Items::Box;
using Scripts::Items::JellySpreading;
using Scripts::Items::LayeredBlock;
using Scripts::Items::Snail;
using Templates::ObstacleTemplates;

using engine::testing::FramesFor;

// The shipped layered block whose layers take the block's colour (a sprite per colour) and stand apart, so
// that a layer's look in a colour and its place can be read back.
constexpr const char* kTintedLayeredBlock = "Blocks/TintedLayeredBlock";
// The shipped fish effect, remembered when made.
constexpr const char* kRecordedFish = "Test/Fish";

// Levels drawn as rows: '.' an empty square (a random block), '#' a hole, '0'-'5' a block of that colour,
// 'J' jelly, 'B' a box, 'S' a snail, 's' a snail under glass, 'A' an aquarium, 'g' a block of colour 3
// under glass, 'L' a block of colour 0 with four layers.
std::string CellJson(char c) {
    switch (c) {
    case '#':
        return R"({"type": 0})";
    case '.':
        return R"({"type": 1})";
    case 'J':
        return R"({"type": 2, "block": "Blocks/JellySpreading"})";
    case 'B':
        return R"({"type": 2, "block": "Blocks/Box"})";
    case 'S':
        return R"({"type": 2, "block": "Blocks/Snail"})";
    case 's':
        return R"({"type": 2, "block": "Blocks/Snail", "overlapBlockObject": "Blocks/GlassSquare"})";
    case 'A':
        return R"({"type": 2, "block": "Blocks/Aquarium"})";
    case 'g':
        return R"({"type": 2, "block": "Blocks/Item", "color": 3, "overlapBlockObject": "Blocks/GlassSquare"})";
    case 'L':
        return std::string(R"({"type": 2, "block": ")") + kTintedLayeredBlock + R"(", "color": 0, "layer": 4})";
    default:
        EXPECT_TRUE(c >= '0' && c <= '5') << "unknown cell '" << c << "'";
        return R"({"type": 2, "block": "Blocks/Item", "color": )" + std::string(1, c) + "}";
    }
}

class ObstacleBoard : public BoardFixture {
public:
    // The fish effect made last.
    static inline engine::GameObject* lastFish = nullptr;
    std::vector<std::string> reported;

    void Start() {
        extraTemplates = [] {
            engine::Prefab::Register(kRecordedFish, [](engine::Transform* parent) {
                lastFish = engine::Object::Instantiate(ObstacleTemplates::kFishEffect, parent);
                return lastFish;
            });
            engine::Prefab::Register(kTintedLayeredBlock, [](engine::Transform* parent) {
                auto* root = engine::Object::Instantiate(ObstacleTemplates::kLayeredBlock, parent);
                auto* layers = root->GetComponentInChildren<LayeredBlock>(true);
                for (size_t i = 0; i < layers->objects.size(); ++i) {
                    engine::GameObject* layer = layers->objects[i].Get();
                    const std::string n = std::to_string(i + 1);
                    layer->transform()->SetLocalPosition({0.1f * static_cast<float>(i + 1), 0, 0});
                    auto* tint = layer->AddComponent<Scripts::Items::ColorComponent>();
                    tint->spriteRenderer = layer->GetComponent<engine::SpriteRenderer>();
                    for (int c = 0; c < 6; ++c)
                        tint->Sprites.emplace_back(engine::SpriteCatalog::Get("layer" + n + "_" + std::to_string(c)));
                }
                return root;
            });
        };
        BoardOptions options;
        options.poolSettings = R"({"itemsToPool": [
            {"objectToPool": "Blocks/Item", "poolName": "Items", "amountToPool": 30, "shouldExpand": true},
            {"objectToPool": "Blocks/JellySpreading", "poolName": "Obstacles", "amountToPool": 4, "shouldExpand": true},
            {"objectToPool": "Blocks/Box", "poolName": "Obstacles", "amountToPool": 4, "shouldExpand": true},
            {"objectToPool": "Blocks/Snail", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
            {"objectToPool": "Blocks/Aquarium", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
            {"objectToPool": "Blocks/TintedLayeredBlock", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
            {"objectToPool": "Blocks/GlassSquare", "poolName": "Overlays", "amountToPool": 2, "shouldExpand": true},
            {"objectToPool": "Blocks/Rocket", "poolName": "Bonuses", "amountToPool": 1, "shouldExpand": true},
            {"objectToPool": "Prefabs/Effects/Score", "poolName": "Effects", "amountToPool": 1, "shouldExpand": true}]})";
        Boot(options);
        fx.WriteResource(
            "Targets/Jelly.json",
            std::string(R"({"action": 2, "countFromField": true, "targetSprites": [{"icon": ")") +
                ObstacleTemplates::kJellySprite + R"(", "uiSprite": true}]})");
        fx.WriteResource("Targets/Fish.json",
                         R"({"action": 2, "targetSprites": [{"icon": "fish", "uiSprite": true}]})");
        LevelManager::OnDestroySprite +=
            rt::Delegate<engine::Sprite*, engine::Vector3, Item*, std::function<void(bool)>>(
                [this](engine::Sprite* sprite, engine::Vector3, Item*, std::function<void(bool)>) {
                    reported.push_back(sprite ? sprite->name() : "");
                },
                "reported");
    }

    // Loads the rows with the targets (kind, count) and their widgets, holds the refill (cells emptied by a
    // test stay empty) and lets the level play. Every plain block's pop hits the obstacles beside it.
    void Play(const std::vector<std::string>& rows,
              const std::vector<std::pair<std::string, int>>& targets = {}) {
        std::string blocks, list;
        for (const auto& row : rows)
            for (char c : row)
                blocks += (blocks.empty() ? "" : ",") + CellJson(c);
        for (const auto& [kind, count] : targets)
            list +=
                (list.empty() ? "" : ", ") + (R"({"index": 0, "target": ")" + kind +
                                              R"(", "count": {"values": [)" + std::to_string(count) + "]}}");
        LoadJson(R"({"num": 1, "moves": 20, "colorsMin": 0, "colors": 3, "size": {"x": )" +
                 std::to_string(rows[0].size()) + R"(, "y": )" + std::to_string(rows.size()) +
                 R"(}, "targets": [)" + list + R"(], "Blocks": [)" + blocks + "]}");
        if (!targets.empty()) {
            auto* object = engine::GameObject::Create("Targets");
            object->SetActive(false);
            object->transform()->SetPosition({3, 6, 0});
            object->AddComponent<TargetContainer>();
            object->SetActive(true);
        }
        levelManager->bonusAppearAnimate = true;
        levelManager->SetGameState(GameState::Playing);
        fx.Frames(2);
        reported.clear();
    }
    // The board as rows: 'J' jelly, '.' empty, 'o' anything else.
    std::vector<std::string> Jelly() const {
        std::vector<std::string> rows;
        for (int y = 0; y < field->size.y; ++y) {
            std::string row;
            for (int x = 0; x < field->size.x; ++x) {
                Item* item = At(x, y);
                row += !item ? '.' : dynamic_cast<JellySpreading*>(item) ? 'J' : 'o';
            }
            rows.push_back(row);
        }
        return rows;
    }
    int Jellies() const {
        int n = 0;
        for (const auto& row : Jelly())
            n += static_cast<int>(std::count(row.begin(), row.end(), 'J'));
        return n;
    }
    void Empty(int x, int y) {
        ASSERT_NE(At(x, y), nullptr);
        At(x, y)->PutBackIntoPool();
    }
    // A move that destroys nothing, as the level raises it.
    void EmptyMove() {
        ++levelManager->moveCounter;
        LevelManager::OnStartMove->Raise();
        LevelManager::OnAfterMove->Raise();
    }
    // Taps the item and lets the move run to its end.
    void Move(Item* item) {
        ASSERT_NE(item, nullptr);
        levelManager->ActivateItem(item);
        fx.Frames(FramesFor(1.5));
    }
    int Visible(const LayeredBlock* layers) const {
        int shown = 0;
        for (const auto& object : layers->objects)
            shown += object->activeSelf() ? 1 : 0;
        return shown;
    }
};

// Tables start a board per case; the others start the fixture's own.
class ObstaclesTest : public ::testing::Test, public ObstacleBoard {};

// --- jelly ---------------------------------------------------------------------------------------------

TEST_F(ObstaclesTest, AfterAMoveOneJellySpreadsToItsFirstFreeCrossCell) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // Cells emptied after the load, and cells given glass over nothing.
        std::vector<std::pair<int, int>> emptied;
        std::vector<std::string> after;
        const char* logged;
    };
    const std::vector<Case> cases{
        // Cross cells go left, right, up, down: the block on the left comes before the empty right cell.
        {"a plain block is converted before an empty cell",
         {"#B#", "0J.", "#B#"},
         {{2, 1}},
         {".o.", "JJ.", ".o."},
         "JellySpreading: cross item name = Item"},
        {"an empty cell on the left is filled first",
         {"#B#", ".J0", "#B#"},
         {{0, 1}},
         {".o.", "JJo", ".o."},
         "JellySpreading: creating jelly in empty space"},
        // Boxes, another jelly and holes are passed over; the hemmed-in jelly leaves it to the other one.
        {"a jelly hemmed in by obstacles passes to the next",
         {"#B##", "BJB#", "#J0#"},
         {},
         {".o..", "oJo.", ".JJ."},
         "JellySpreading: cross item name = Item"},
        {"glass over an empty cell keeps the jelly out",
         {"#B#", "gJ.", "#B#"},
         {{0, 1}, {2, 1}},
         {".o.", ".JJ", ".o."},
         "JellySpreading: creating jelly in empty space"},
        {"with nowhere to go no jelly is made", {"#B#", "BJB", "#B#"}, {}, {".o.", "oJo", ".o."}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleBoard board;
        board.Start();
        board.Play(c.rows);
        for (auto [x, y] : c.emptied)
            board.Empty(x, y);
        board.fx.ClearLines();
        board.EmptyMove();
        EXPECT_EQ(board.Jelly(), c.after);
        if (c.logged) {
            EXPECT_TRUE(board.fx.HasLine(LogType::Log, c.logged));
        }
        // The new jelly grows from nothing to its size in half a second.
        for (const auto& entry : board.field->items)
            if (auto* jelly = dynamic_cast<JellySpreading*>(entry.Get());
                jelly && jelly->transform()->localScale().x < 1) {
                EXPECT_EQ(jelly->transform()->localScale(), engine::Vector3::zero());
                board.fx.Frames(FramesFor(JellySpreading::kGrowSeconds));
                EXPECT_EQ(jelly->transform()->localScale(), engine::Vector3::one());
            }
    }
}

TEST_F(ObstaclesTest, AMoveThatDestroysAJellySpreadsNoneAndOtherwiseExactlyOneIsMade) {
    struct Case {
        const char* name;
        // The tapped pair of colour 0 sits in the bottom row; one of its blocks touches a jelly or none does.
        std::vector<std::string> rows;
        int jelliesAfter;
    };
    const std::vector<Case> cases{
        {"two jellies and none destroyed: exactly one new", {"J121J", "21212", "00121"}, 3},
        {"a move destroying one jelly: none spreads", {"J1212", "21J12", "12001"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleBoard board;
        board.Start();
        board.Play(c.rows);
        board.Move(board.At(static_cast<int>(c.rows[2].find('0')), 2));
        int jellies = 0;
        for (const auto& row : board.Jelly())
            for (char cell : row)
                jellies += cell == 'J' ? 1 : 0;
        EXPECT_EQ(jellies, c.jelliesAfter);
        // The next move without a jelly destroyed spreads again, once.
        board.EmptyMove();
        board.EmptyMove();
        int later = 0;
        for (const auto& row : board.Jelly())
            for (char cell : row)
                later += cell == 'J' ? 1 : 0;
        EXPECT_EQ(later, c.jelliesAfter + 2);
    }
}

TEST_F(ObstaclesTest, ALoneBlockTappedWhileAMoveIsInFlightLeavesThatMovesJellyRuleAlone) {
    struct Case {
        const char* name;
        // A row of five blocks of colour 0 forms a rocket, so its move is in flight for a while; the lone
        // block at (1, 0) is tapped meanwhile, which makes no move.
        std::vector<std::string> rows;
        int row;
        int jelliesAfter;
    };
    const std::vector<Case> cases{
        {"the move destroyed a jelly: none spreads", {"J1212", "00000", "12121", "2121J"}, 1, 1},
        {"the move destroyed none: one spreads", {"J1212", "12121", "00000", "12121"}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleBoard board;
        board.Start();
        board.Play(c.rows);
        board.levelManager->ActivateItem(board.At(2, c.row));
        board.fx.Frames(2);
        Item* lone = board.At(1, 0);
        ASSERT_NE(lone, nullptr);
        const int movesMade = board.levelManager->moveCounter;
        board.levelManager->ActivateItem(lone);
        board.fx.Frames(FramesFor(1.5));
        EXPECT_EQ(board.levelManager->moveCounter, movesMade) << "the lone tap made a move";
        EXPECT_EQ(board.Jellies(), c.jelliesAfter);
        // The next move starts afresh and spreads once.
        board.EmptyMove();
        EXPECT_EQ(board.Jellies(), c.jelliesAfter + 1);
    }
}

TEST_F(ObstaclesTest, AJellyTargetRisesAfterASpreadAndDropsWhenAJellyGoes) {
    Start();
    Play({"#B#", "0J.", "#B#"}, {{"Targets/Jelly", 1}});
    TargetObject* widget = levelManager->targetObjects.at(0).Get();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->count, 1);
    EmptyMove();
    EXPECT_EQ(widget->count, 2);
    EXPECT_FALSE(widget->IsDone());
    ++levelManager->moveCounter;
    At(1, 1)->DestroyItemStart();
    fx.Frames(FramesFor(TargetObject::kFlightSeconds));
    EXPECT_EQ(widget->count, 1);
}

// --- the hit rule ----------------------------------------------------------------------------------------

// The block of colour 0 at (1, 0) hits its neighbour at (2, 0), then the box below it, as a pop beside
// them does; only its hit on an obstacle that reacts sounds, and only through the limited path.
TEST_F(ObstaclesTest, AnObstacleThatReactsToAHitPlaysTheHittingItemsExplosionSound) {
    struct Case {
        const char* name;
        char neighbour;
        // The neighbour is a block made a coloured obstacle.
        bool coloured;
        bool reacts;
    };
    const std::vector<Case> cases{
        {"a box, not coloured, reacts to any block", 'B', false, true},
        {"a jelly reacts", 'J', false, true},
        {"a coloured obstacle of the hitting block's colour reacts", '0', true, true},
        {"a coloured obstacle of another colour does not", '2', true, false},
        {"a plain block never does", '0', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleBoard board;
        board.Start();
        board.Play({std::string("10") + c.neighbour, "2B1"});
        auto* object = engine::GameObject::Create("Sound");
        auto* sound = object->AddComponent<Scripts::Sound::SoundBase>();
        sound->_soundAudioSource = object->AddComponent<engine::AudioSource>();
        auto plays = [sound] {
            int n = 0;
            for (const auto& played : sound->_soundAudioSource->record())
                n += played.clip == "pop" && !played.stop ? 1 : 0;
            return n;
        };
        Item* hitting = board.At(1, 0);
        Item* neighbour = board.At(2, 0);
        ASSERT_TRUE(hitting && neighbour);
        hitting->explosionSound = engine::AudioClip::Create("pop", 0.5f);
        if (c.coloured) {
            neighbour->coloredObstacle = true;
            neighbour->matchable = false;
        }
        neighbour->DestroyObstacle(hitting);
        EXPECT_EQ(board.At(2, 0) == nullptr, c.reacts);
        EXPECT_EQ(plays(), c.reacts ? 1 : 0);
        // A second hit while the clip still plays is not heard again.
        board.At(1, 1)->DestroyObstacle(hitting);
        EXPECT_EQ(board.At(1, 1), nullptr);
        EXPECT_EQ(plays(), 1);
        EXPECT_EQ(board.At(1, 0), hitting) << "the hitting block itself stays";
    }
}

// --- snail and overlays ----------------------------------------------------------------------------------

TEST_F(ObstaclesTest, ASnailTakesOneHitAMoveAndGlassOverItTakesTheFirst) {
    struct Step {
        int move;
        // Popped neighbours hitting it in this step (0: its destruction starts directly).
        int pops;
        int hp;
        bool glass, standing, provoked;
    };
    struct Case {
        const char* name;
        const char* row;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"hp 2 under glass",
         "1s2",
         {{1, 0, 2, false, true, false},
          {1, 0, 2, false, true, false},
          {2, 2, 1, false, true, true},
          {3, 1, 0, false, false, false}}},
        {"hp 2 without glass", "1S2", {{1, 2, 1, false, true, true}, {2, 0, 0, false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleBoard board;
        board.Start();
        board.Play({c.row});
        auto* snail = dynamic_cast<Snail*>(board.At(1, 0));
        ASSERT_NE(snail, nullptr);
        OverlapItem* glass = snail->overlapItem();
        for (const Step& step : c.steps) {
            SCOPED_TRACE("move " + std::to_string(step.move));
            snail->eyeAnimator->ResetTrigger("provoke");
            board.levelManager->moveCounter = step.move;
            if (step.pops == 0) snail->DestroyItemStart();
            for (int i = 0; i < step.pops; ++i)
                snail->DestroyObstacle(board.At(i == 0 ? 0 : 2, 0));
            EXPECT_EQ(snail->hp, step.hp);
            if (glass) {
                EXPECT_EQ(glass->gameObject()->activeSelf(), step.glass);
                EXPECT_EQ(board.field->GetOverlapItem(1, 0), nullptr);
            }
            EXPECT_EQ(board.At(1, 0) == snail, step.standing);
            EXPECT_EQ(snail->eyeAnimator->GetTrigger("provoke"), step.provoked);
        }
        const std::vector<std::string> reports =
            glass ? std::vector<std::string>{ObstacleTemplates::kGlassSprite, ObstacleTemplates::kSnailSprite}
                  : std::vector<std::string>{ObstacleTemplates::kSnailSprite};
        EXPECT_EQ(board.reported, reports);
    }
}

TEST_F(ObstaclesTest, AnOverlayHitIsCountedFreesItsCellAndRunsTheHitRuleUnlessAToyHitIt) {
    struct Case {
        const char* hitter;
        bool coveredStays;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"Toy", true, "Is toy not destroy"},
        {"Item", false, "Item: itemDestroyed = Item ; nonColoredObstacle = True ; itemPos = (0, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitter);
        ObstacleBoard board;
        board.Start();
        board.Play({"g1", "12"});
        Item* covered = board.At(0, 0);
        OverlapItem* glass = covered->overlapItem();
        ASSERT_NE(glass, nullptr);
        covered->touchable = false;
        // An overlay that is an obstacle itself: its hit rule starts the covered block's destruction.
        glass->nonColoredObstacle = true;
        auto* hitter = engine::GameObject::Create(c.hitter)->AddComponent<Item>();
        board.fx.ClearLines();
        ++board.levelManager->moveCounter;
        glass->DestroyObstacle(hitter);
        EXPECT_EQ(board.reported.front(), "glass");
        EXPECT_FALSE(glass->gameObject()->activeSelf());
        EXPECT_EQ(board.field->GetOverlapItem(0, 0), nullptr);
        EXPECT_EQ(board.At(0, 0) == covered, c.coveredStays);
        if (c.coveredStays) {
            EXPECT_TRUE(covered->touchable);
        }
        EXPECT_TRUE(board.fx.HasLine(LogType::Log, c.logged));
    }
}

TEST_F(ObstaclesTest, AnOverlayHandsTapsAndDestructionToTheItemItCovers) {
    Start();
    Play({"g1", "12"});
    Item* covered = At(0, 0);
    OverlapItem* glass = covered->overlapItem();
    ASSERT_NE(glass, nullptr);
    int presses = 0;
    covered->OnPress += rt::Delegate<>([&] { ++presses; }, "press");
    glass->ActivateItem();
    EXPECT_EQ(presses, 1);
    fx.Frames(FramesFor(1.5));

    // A blast on the overlay reaches the covered block, which breaks the glass and stays.
    ++levelManager->moveCounter;
    glass->DestroyItemStart();
    EXPECT_FALSE(glass->gameObject()->activeSelf());
    EXPECT_EQ(At(0, 0), covered);
    EXPECT_EQ(reported, std::vector<std::string>{"glass"});
    // Over an empty cell the overlay takes the hit itself.
    OverlapItem* alone = field->CreateOverlapItem(At(1, 1), "GlassSquare");
    ASSERT_NE(alone, nullptr);
    At(1, 1)->PutBackIntoPool();
    alone->DestroyItemStart();
    EXPECT_FALSE(alone->gameObject()->activeSelf());
    EXPECT_EQ(field->GetOverlapItem(1, 1), nullptr);
    EXPECT_EQ(reported, (std::vector<std::string>{"glass", "glass"}));
}

// --- layered block, box, aquarium -----------------------------------------------------------------------

TEST_F(ObstaclesTest, ALayeredBlockShowsALayerLessAtEachPopAndGoesAtTheLast) {
    Start();
    Play({"L1", "12"});
    Item* block = At(0, 0);
    ASSERT_NE(block->layeredBlock, nullptr);
    EXPECT_EQ(block->layeredBlock->currentLayer, 4);
    const std::vector<int> visible{3, 2, 1, 0};
    for (int hit = 0; hit < 4; ++hit) {
        SCOPED_TRACE(hit);
        EXPECT_EQ(Visible(block->layeredBlock), visible[static_cast<size_t>(hit)]);
        EXPECT_EQ(At(0, 0), block);
        levelManager->moveCounter = hit + 1;
        block->DestroyItemStart();
    }
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(reported, std::vector<std::string>{ObstacleTemplates::kLayeredSprite})
        << "counted once, when no layer is left";

    // Its layers' looks in a colour, with their places, for the level's block records.
    const auto textures = block->layeredBlock->GetTextures(2);
    ASSERT_EQ(textures.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(textures[static_cast<size_t>(i)].texture, "layer" + std::to_string(i + 1) + "_2");
        EXPECT_FLOAT_EQ(textures[static_cast<size_t>(i)].pos.x, 0.1f * static_cast<float>(i + 1));
        EXPECT_EQ(textures[static_cast<size_t>(i)].scale, engine::Vector2(1, 1));
    }
    block->layeredBlock->SetColor(4);
    EXPECT_EQ(block->Color(), 4);
}

// A group big enough for a rocket: its blocks fly to the tapped cell, but a layered block that keeps a
// layer stays in its own cell (and keeps it when it was the one tapped, so no rocket takes it away).
TEST_F(ObstaclesTest, ALayeredBlockInAGroupFormingABonusLosesALayerInItsOwnCell) {
    struct Case {
        const char* name;
        engine::Vector2Int tapped;
        bool rocket;
    };
    const std::vector<Case> cases{
        {"another block of the group tapped", {4, 0}, true},
        {"the layered block tapped", {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleBoard board;
        board.Start();
        board.Play({"L0000", "12121", "21212"});
        Item* layered = board.At(0, 0);
        ASSERT_NE(layered->layeredBlock, nullptr);
        board.levelManager->bonusAppearAnimate = false;
        board.Move(board.At(c.tapped.x, c.tapped.y));
        EXPECT_EQ(board.At(0, 0), layered);
        EXPECT_TRUE(layered->gameObject()->activeSelf());
        EXPECT_EQ(layered->layeredBlock->currentLayer, 3);
        EXPECT_EQ(layered->transform()->position(), board.field->GetWorldPosition({0, 0}));
        Item* atTap = board.At(c.tapped.x, c.tapped.y);
        EXPECT_EQ(atTap && atTap->bonus, c.rocket);
        EXPECT_TRUE(board.reported.empty() || board.reported.back() != ObstacleTemplates::kLayeredSprite)
            << "not counted while layers are left";
    }
}

TEST_F(ObstaclesTest, ABoxBreaksWithItsFishAnimationWhenAPopBesideItHitsIt) {
    Start();
    Play({"B00", "121"});
    auto* box = dynamic_cast<Box*>(At(0, 0));
    ASSERT_NE(box, nullptr);
    Move(At(1, 0));
    EXPECT_TRUE(box->animator->GetTrigger("fish"));
    EXPECT_NE(At(0, 0), box);
    EXPECT_EQ(reported.front(), ObstacleTemplates::kBoxSprite);
}

TEST_F(ObstaclesTest, AnAquariumReleasesAFishOnlyTowardAnOpenFishTargetAndStays) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> targets;
        // Hits before the one looked at, each flown home.
        int earlierHits;
        bool releases;
    };
    const std::vector<Case> cases{
        {"an open fish target", {{"Targets/Fish", 2}}, 0, true},
        {"no fish target", {{"Targets/Color0", 5}}, 0, false},
        {"no target at all", {}, 0, false},
        {"a finished fish target", {{"Targets/Fish", 1}}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleBoard board;
        board.Start();
        board.Play({"121", "0A2"}, c.targets);
        auto* aquarium = dynamic_cast<Aquarium*>(board.At(1, 1));
        ASSERT_NE(aquarium, nullptr);
        // The shipped aquarium, but its fish remembered.
        aquarium->fishEffect = engine::Prefab(kRecordedFish);
        for (int i = 0; i < c.earlierHits; ++i) {
            aquarium->DestroyItemStart();
            board.fx.Frames(FramesFor(TargetObject::kFlightSeconds));
        }
        aquarium->animator->ResetTrigger("fish");
        board.reported.clear();
        const int before =
            board.levelManager->targetObjects.empty() ? 0 : board.levelManager->targetObjects[0]->count;
        // A pop beside it and a blast on it.
        aquarium->DestroyObstacle(board.At(0, 1));
        EXPECT_EQ(board.At(1, 1), aquarium) << "it never leaves";
        EXPECT_EQ(aquarium->animator->GetTrigger("fish"), c.releases);
        ObstacleBoard::lastFish = nullptr;
        aquarium->DestroyItemStart();
        const std::vector<std::string> released =
            c.releases ? std::vector<std::string>{"fish", "fish"} : std::vector<std::string>{};
        EXPECT_EQ(board.reported, released);
        engine::GameObject* fish = ObstacleBoard::lastFish;
        EXPECT_EQ(fish != nullptr, c.releases);
        if (fish) {
            EXPECT_EQ(fish->transform()->position(),
                      aquarium->transform()->position() + engine::Vector3(0, 1, 0));
        }
        board.fx.Frames(FramesFor(TargetObject::kFlightSeconds));
        if (c.releases) {
            EXPECT_EQ(board.levelManager->targetObjects[0]->count, before - 2);
        }
    }
}

} // namespace
} // namespace Tessary::Testing
