// The game's content: every level record and the settings the board reads, checked as assets, and every
// level loaded into the "game" scene.
#include "app/GameScene.h"
#include "game/Templates/BoardTemplates.h"
#include "game/Templates/ObstacleTemplates.h"

#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialGamePopup.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialManager.h"
#include "game/Scripts/GameGUI/TargetObject.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/Boosts/BoostSettings.h"
#include "game/Scripts/Gameplay/Items/Icon.h"
#include "game/Scripts/Gameplay/Items/LayeredBlock.h"
#include "game/Scripts/Gameplay/Items/Snail.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/Level.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Gameplay/Pool/ObjectPooler.h"
#include "game/Scripts/Gameplay/Pool/PoolerScriptable.h"
#include "game/Scripts/Settings/BonusMatchesSettings.h"
#include "game/Scripts/Settings/DebugSettings.h"
#include "game/Scripts/Settings/KVGameSettings.h"
#include "sdk/Scripts/Constants/GameConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace Tessary::Scripts;
using LevelHandle::BlocksTypes;
using LevelHandle::Level;
using engine::LogType;
using engine::Resources;
using Tessary::Templates::ObstacleTemplates;

class GameContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        fx.options().resourcesRoot.clear(); // the game's own assets
        fx.Create();
        app::GameScene::Register();
    }
    // Whether a placed item of that template carries a colour of the level.
    static bool Colored(const std::string& path) {
        return path == Tessary::Templates::BoardTemplates::kBlock || path == ObstacleTemplates::kLayeredBlock;
    }
    // The obstacle goals by their counted sprite, with the pool name of what they count.
    const std::map<std::string, std::string> kObstacleGoals{
        {ObstacleTemplates::kBoxSprite, "Box"},         {ObstacleTemplates::kGlassSprite, "GlassSquare"},
        {ObstacleTemplates::kJellySprite, "JellySpreading"}, {ObstacleTemplates::kFishSprite, "Aquarium"},
        {ObstacleTemplates::kSnailSprite, "Snail"},     {ObstacleTemplates::kLayeredSprite, "LayeredBlock"}};
    // The colour a block sprite shows; -1 for any other sprite.
    static int ColorOf(const engine::Sprite* sprite) {
        for (size_t c = 0; c < Tessary::Templates::BoardTemplates::kBlockSprites.size(); ++c)
            if (engine::SpriteCatalog::Get(Tessary::Templates::BoardTemplates::kBlockSprites[c]) == sprite) return static_cast<int>(c);
        return -1;
    }
    engine::testing::EngineFixture fx;
};

TEST_F(GameContentTest, TheSettingsTheBoardReadsLoadAndHoldTheGamesValues) {
    fx.Boot();
    auto* bonus = Resources::Load<Settings::BonusMatchesSettings>(Settings::BonusMatchesSettings::kPath);
    ASSERT_NE(bonus, nullptr); // loading checked its coverage
    EXPECT_EQ(bonus->FindBonusNum(4), 0);
    EXPECT_EQ(bonus->FindBonusNum(5), 1);
    EXPECT_EQ(bonus->FindBonusNum(8), 2);
    EXPECT_EQ(bonus->FindBonusNum(Level::kLargestBoardCells), 3);
    ASSERT_NE(Resources::Load<Settings::KVGameSettings>(Settings::KVGameSettings::kPath), nullptr);
    auto* debug = Resources::Load<Settings::DebugSettings>(Settings::DebugSettings::kPath);
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->enableShortcuts);
    EXPECT_FALSE(debug->AI);
    auto* pool = Resources::Load<Pool::PoolerScriptable>(Pool::PoolerScriptable::kPath);
    ASSERT_NE(pool, nullptr);
    for (const auto& entry : pool->itemsToPool) {
        EXPECT_TRUE(engine::Prefab::IsRegistered(entry.objectToPool.name())) << entry.objectToPool.name();
        EXPECT_GT(entry.amountToPool, 0);
    }
}

TEST_F(GameContentTest, EveryLevelIsAPlayableBoardWithReachableGoals) {
    fx.Boot();
    const int count = VantorSDK::Scripts::Data::GameConfig::NumLevels();
    ASSERT_EQ(count, 300);
    std::set<std::string> pooled;
    for (const auto& entry : Resources::Load<Pool::PoolerScriptable>(Pool::PoolerScriptable::kPath)->itemsToPool)
        pooled.insert(Pool::ObjectPooler::TemplateName(entry.objectToPool));
    ASSERT_TRUE(fx.CountLines(LogType::Exception) == 0);

    for (int num = 1; num <= count; ++num) {
        SCOPED_TRACE("Level_" + std::to_string(num));
        Level* level = Resources::Load<Level>(Level::PathFor(num));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->num, num);
        const int width = level->size.x, height = level->size.y;
        EXPECT_GE(width, 2);
        EXPECT_GE(height, 2);
        EXPECT_LE(width, Level::kLargestBoardColumns);
        EXPECT_LE(height, Level::kLargestBoardRows);
        EXPECT_EQ(level->Blocks.size(), static_cast<size_t>(width * height));
        EXPECT_GT(level->moves, 0);
        EXPECT_GE(level->colorsMin, 0);
        EXPECT_GE(level->colors - level->colorsMin, 2);
        EXPECT_LE(level->colors, static_cast<int>(Tessary::Templates::BoardTemplates::kBlockSprites.size()));
        ASSERT_EQ(level->stars.values.size(), 3u);
        EXPECT_GT(level->stars.values[0], 0);
        EXPECT_LT(level->stars.values[0], level->stars.values[1]);
        EXPECT_LT(level->stars.values[1], level->stars.values[2]);

        int playable = 0, neighbours = 0;
        // Placed items and overlays by their pool name.
        std::map<std::string, int> placed;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto& block = level->GetBlock(x, y);
                if (block.type == BlocksTypes::None) continue;
                ++playable;
                if (x + 1 < width && level->GetBlock(x + 1, y).type != BlocksTypes::None) ++neighbours;
                if (y + 1 < height && level->GetBlock(x, y + 1).type != BlocksTypes::None) ++neighbours;
                if (block.type == BlocksTypes::Item || block.type == BlocksTypes::Overlap) {
                    ASSERT_TRUE(block.block);
                    EXPECT_TRUE(engine::Prefab::IsRegistered(block.block.name())) << block.block.name();
                    EXPECT_EQ(pooled.count(Pool::ObjectPooler::TemplateName(block.block)), 1u) << block.block.name();
                }
                if (block.type == BlocksTypes::Item && Colored(block.block.name())) {
                    EXPECT_GE(block.color, level->colorsMin);
                    EXPECT_LT(block.color, level->colors);
                }
                if (block.type == BlocksTypes::Item) ++placed[Pool::ObjectPooler::TemplateName(block.block)];
                if (block.type == BlocksTypes::Overlap) ++placed[Pool::ObjectPooler::TemplateName(block.block)];
                if (block.overlapBlockObject) ++placed[Pool::ObjectPooler::TemplateName(block.overlapBlockObject)];
            }
        }
        EXPECT_GE(playable * 4, width * height * 3) << "at most a quarter of the board is holes";
        EXPECT_GT(neighbours, 0);

        ASSERT_FALSE(level->targets.empty());
        std::set<std::string> goalKinds;
        for (const auto& goal : level->targets) {
            ASSERT_TRUE(goal.target);
            ASSERT_FALSE(goal.target->targetSprites.empty());
            const engine::Sprite* icon = goal.target->targetSprites.back().icon.Get();
            ASSERT_NE(icon, nullptr);
            const int color = ColorOf(icon);
            const int wanted = goal.count.At(goal.target->targetSprites.size() - 1);
            EXPECT_GT(wanted, 0);
            EXPECT_TRUE(goalKinds.insert(icon->name()).second) << "two goals of one kind: " << icon->name();
            if (color >= 0) {
                EXPECT_GE(color, level->colorsMin) << "a colour the level's blocks never take";
                EXPECT_LT(color, level->colors) << "a colour the level's blocks never take";
                EXPECT_LE(wanted, 3 * level->moves) << "more blocks than the moves can pop";
                continue;
            }
            // An obstacle goal: at most what the level places (the jelly's count is what is left on the
            // board, so some must be there; fish come from an aquarium, one a hit).
            const auto kind = kObstacleGoals.find(icon->name());
            ASSERT_NE(kind, kObstacleGoals.end()) << "a goal the board cannot count: " << icon->name();
            const int there = placed[kind->second];
            EXPECT_GT(there, 0) << icon->name() << " goal without " << kind->second;
            EXPECT_EQ(goal.target->countFromField, icon->name() == ObstacleTemplates::kJellySprite) << icon->name();
            if (icon->name() == ObstacleTemplates::kFishSprite) {
                EXPECT_LE(wanted, 3 * level->moves) << "more fish than the moves can release";
            } else {
                EXPECT_LE(wanted, there) << "more " << icon->name() << " than the level places";
            }
        }
        Resources::UnloadAsset(level);
    }
}

// The interface a tap at the cell's centre lands on, the popups aside (they cover the board while they
// show): the names of what the interface's raycast hits there.
std::string InterfaceOver(const LevelHandle::Field& field, engine::Vector2Int cell, const engine::Transform* popups) {
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(field.GetWorldPosition(cell));
    engine::PointerEventData data;
    data.position = {screen.x, screen.y};
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::current()->RaycastAll(data, hits);
    std::string names;
    for (const auto& hit : hits)
        if (hit.gameObject && !hit.gameObject->transform()->IsChildOf(popups)) names += " " + hit.gameObject->name();
    return names;
}

// Every level loads full, centred on the board's pivot, with its colours and no oversized group, and
// no interface (but a popup showing) lies over a playable cell: a tap there would reach the interface.
TEST_F(GameContentTest, EveryLevelLoadsIntoTheGameSceneFullAndCentred) {
    fx.Boot(app::GameScene::Build, app::GameScene::kSceneName);
    fx.Frame(); // the level manager's own start (level 1); each level below replaces it
    auto* manager = LevelManager::Instance();
    auto* field = LevelHandle::Field::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(manager->popupManager, nullptr);
    const engine::Transform* popups = manager->popupManager->transform();
    const engine::Vector3 pivot = field->fieldPivot->position();
    int loaded = 0;
    for (int num = 1; num <= VantorSDK::Scripts::Data::GameConfig::NumLevels(); ++num) {
        SCOPED_TRACE("Level_" + std::to_string(num));
        fx.ClearLines();
        Level* level = Resources::Load<Level>(Level::PathFor(num));
        ASSERT_NE(level, nullptr);
        field->ResetField();
        fx.Frame();
        manager->level = level;
        manager->minColors = level->colorsMin;
        manager->maxColors = level->colors;
        field->LoadLevel(level);
        manager->levelLoaded = true;
        fx.Frame();
        for (const auto& line : fx.Messages(LogType::Error))
            for (const char* ours : {"pool", "Field", "LevelManager", "Item", "Square", "Level"})
                EXPECT_EQ(line.find(ours), std::string::npos) << line;
        EXPECT_EQ(fx.CountLines(LogType::Exception), 0u);
        ++loaded;
        engine::Vector2 center = field->GetCenter();
        EXPECT_NEAR(center.x, pivot.x, 1e-3);
        EXPECT_NEAR(center.y, pivot.y, 1e-3);
        ASSERT_EQ(field->targets.size(), level->targets.size());
        for (int i = 0; i < level->size.x * level->size.y; ++i) {
            const bool playable = level->Blocks[static_cast<size_t>(i)].type != BlocksTypes::None;
            Items::Item* item = field->items[static_cast<size_t>(i)].Get();
            EXPECT_EQ(item != nullptr, playable) << "cell " << i;
            if (playable) {
                EXPECT_EQ(InterfaceOver(*field, {i % level->size.x, i / level->size.x}, popups), "") << "cell " << i;
            }
            if (item && !item->colorComponent.empty()) {
                EXPECT_GE(item->Color(), level->colorsMin);
                EXPECT_LT(item->Color(), level->colors);
            }
        }
        // The start-up break-up leaves no group past the no-bonus size, editor groups aside, once its
        // bounded passes (one fixed step apart) are over.
        const int breakUpFrames = LevelHandle::Field::kMaxBreakUpPasses * 13 / 10;
        for (int frame = 0; frame < breakUpFrames; ++frame) fx.Frame();
        for (auto* group : manager->matches) {
            bool editorOnly = true;
            for (const auto& item : group->items) editorOnly = editorOnly && item->premadeFromEditor;
            if (!editorOnly) {
                EXPECT_LE(group->items.size(), 8u);
            }
        }
    }
    EXPECT_EQ(loaded, 300);
}

// The game scene's blocks as the program builds them: each shows the hint of the bonus its group would
// form, and a tap through the engine's input makes the move.
TEST_F(GameContentTest, TheGameScenesBlocksShowTheirBonusHintAndTakeTaps) {
    fx.Boot(app::GameScene::Build, app::GameScene::kSceneName);
    // The level manager starts its own level with the scene's first frame; this test draws its own board.
    fx.Frame();
    auto* manager = LevelManager::Instance();
    auto* field = LevelHandle::Field::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->moves, nullptr);
    Level* level = Resources::Load<Level>(Level::PathFor(1));
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->size.x, 5);
    manager->level = level;
    manager->moves->SetValue(level->moves);
    manager->minColors = level->colorsMin;
    manager->maxColors = level->colors;
    field->ResetField();
    field->LoadLevel(level);
    manager->levelLoaded = true;
    manager->SetGameState(GameState::Playing);
    // Two colours in a checkerboard, the top row in a third (a rocket's group of five) and a pair of a
    // fourth in the bottom row's corner.
    for (int y = 0; y < level->size.y; ++y)
        for (int x = 0; x < level->size.x; ++x)
            field->GetItem(x, y)->SetColor(y == 0 ? 2 : (y == 4 && x < 2) ? 3 : (x + y) % 2);
    fx.Frame();
    auto hint = [](Items::Item* item) {
        auto* icon = item->GetComponentInChildren<Items::Icon>();
        auto* renderer = icon ? icon->GetComponent<engine::SpriteRenderer>() : nullptr;
        return renderer ? renderer->sprite() : nullptr;
    };
    Items::Item* rocketGroup = field->GetItem(2, 0);
    EXPECT_EQ(hint(rocketGroup), engine::SpriteCatalog::Get("hint_rocket_yellow"));
    EXPECT_EQ(hint(field->GetItem(2, 2)), nullptr);
    EXPECT_EQ(hint(field->GetItem(0, 4)), nullptr);
    // The block's own sprite still shows its colour (the targets read it).
    EXPECT_EQ(rocketGroup->sr.front()->sprite(), engine::SpriteCatalog::Get(Tessary::Templates::BoardTemplates::kBlockSprites[2]));

    engine::Input::QueueWorldTap(field->GetItem(0, 4)->transform()->position());
    fx.Frames(2);
    EXPECT_EQ(manager->moves->value, level->moves - 1);
    EXPECT_EQ(manager->moveCounter, 1);
    EXPECT_EQ(manager->score->value, 200);
    fx.Frames(120);
    EXPECT_EQ(manager->moveAfterCounter, 1);
    EXPECT_EQ(fx.CountLines(LogType::Exception), 0u);
    for (const auto& line : fx.Messages(LogType::Error)) EXPECT_EQ(line.find("pool"), std::string::npos) << line;
}

// The game scene's booster panel as the program builds it: the four in-level buttons with their locks
// and the authored settings; a click arms the torpedo, which locks the others, and the next tap on the
// board sends the torpedo's template along the tapped row.
TEST_F(GameContentTest, TheGameScenesBoosterPanelArmsATorpedoThatSweepsTheTappedRow) {
    engine::PlayerPrefs::SetInt("Torpedo", 2);
    fx.Boot(app::GameScene::Build, app::GameScene::kSceneName);
    fx.Frame();
    auto* settings = Boosts::BoostSettings::Load();
    ASSERT_NE(settings, nullptr);
    for (int type = 0; type <= static_cast<int>(BoostType::Random); ++type)
        EXPECT_NE(settings->Find(static_cast<BoostType>(type)), nullptr) << type;
    auto* manager = LevelManager::Instance();
    ASSERT_EQ(manager->boosters.size(), app::GameScene::kInLevelBoosters.size());
    const auto tagged = engine::GameObject::FindGameObjectsWithTag("Booster");
    EXPECT_EQ(tagged.size(), app::GameScene::kInLevelBoosters.size());
    for (auto* object : tagged) {
        auto* lock = object->transform()->Find("lock");
        ASSERT_NE(lock, nullptr) << object->name();
        EXPECT_FALSE(lock->gameObject()->activeSelf()) << object->name() << " opens at level 1";
    }
    auto* shuffle = engine::GameObject::Find(Boosts::BoostButton::kShuffleButton);
    ASSERT_NE(shuffle, nullptr);
    EXPECT_EQ(shuffle->GetComponent<Boosts::BoostButton>()->boostType, BoostType::Random);

    auto* field = LevelHandle::Field::Instance();
    Level* level = Resources::Load<Level>(Level::PathFor(1));
    ASSERT_NE(level, nullptr);
    manager->level = level;
    manager->moves->SetValue(level->moves);
    field->ResetField();
    field->LoadLevel(level);
    manager->levelLoaded = true;
    manager->SetGameState(GameState::Playing);
    fx.Frame();

    Boosts::BoostButton* torpedo = nullptr;
    for (auto& button : manager->boosters)
        if (button->boostType == BoostType::Torpedo) torpedo = button.Get();
    ASSERT_NE(torpedo, nullptr);
    EXPECT_EQ(torpedo->count, 2);
    EXPECT_TRUE(torpedo->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(torpedo->selected);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Torpedo", -1), 1);
    for (auto& button : manager->boosters)
        if (button.Get() != torpedo) {
            EXPECT_TRUE(button->IsLocked()) << button->name();
        }

    std::vector<std::string> hit(static_cast<size_t>(level->size.y), std::string(static_cast<size_t>(level->size.x), '.'));
    for (int y = 0; y < level->size.y; ++y)
        for (int x = 0; x < level->size.x; ++x)
            field->GetItem(x, y)->OnDestroyEvent += rt::Delegate<>([&hit, x, y] { hit[y][x] = 'X'; });
    engine::Input::QueueWorldTap(field->GetItem(1, 2)->transform()->position());
    fx.Frames(2);
    EXPECT_EQ(manager->moves->value, level->moves) << "a booster spends no move";
    fx.Frames(90);
    for (int y = 0; y < level->size.y; ++y)
        EXPECT_EQ(hit[y], std::string(static_cast<size_t>(level->size.x), y == 2 ? 'X' : '.')) << "row " << y;
    EXPECT_EQ(engine::GameObject::Find("rocket_booster(Clone)"), nullptr) << "removed after its run";
    for (auto& button : manager->boosters) EXPECT_FALSE(button->IsLocked()) << button->name();
    EXPECT_EQ(fx.CountLines(LogType::Exception), 0u);
}

} // namespace

// The game scene's obstacles as the program builds them: a pop beside a box breaks it, a pop of a block
// under glass breaks the glass and leaves the block, and the level's goals count both.
TEST_F(GameContentTest, TheGameScenesObstaclesWearDownUnderPopsBesideThem) {
    struct Case {
        int level;
        // The pair of colour 2 painted on a checkerboard of colours 0 and 1; the first is tapped.
        engine::Vector2Int tapped, partner;
        // The obstacle cell the pop reaches, whether the obstacle there stays (a glass overlay breaks and
        // leaves its block), the goal that counts it and its count before and after.
        engine::Vector2Int obstacle;
        bool stays;
        size_t goal;
        int before, after;
    };
    const std::vector<Case> cases{
        {3, {1, 3}, {2, 3}, {1, 4}, false, 0, 6, 4}, // two boxes below the pair
        {4, {1, 2}, {1, 3}, {1, 3}, true, 1, 6, 5},  // the partner lies under glass
        {6, {1, 5}, {2, 5}, {1, 6}, false, 0, 2, 1}, // a jelly below, counted from the board
        {7, {5, 2}, {4, 2}, {4, 2}, true, 1, 4, 4},  // the partner is a layered block: a layer goes
        {8, {3, 7}, {3, 6}, {4, 7}, true, 0, 3, 2},  // the aquarium beside releases a fish
        {9, {1, 2}, {1, 1}, {2, 2}, true, 1, 3, 3},  // the snail beside loses one of its two hits
    };
    fx.Boot(app::GameScene::Build, app::GameScene::kSceneName);
    fx.Frame();
    auto* manager = LevelManager::Instance();
    auto* field = LevelHandle::Field::Instance();
    ASSERT_NE(manager, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("Level_" + std::to_string(c.level));
        Level* level = Resources::Load<Level>(Level::PathFor(c.level));
        ASSERT_NE(level, nullptr);
        field->ResetField();
        fx.Frame();
        manager->level = level;
        manager->moves->SetValue(level->moves);
        manager->minColors = level->colorsMin;
        manager->maxColors = level->colors;
        field->LoadLevel(level);
        manager->levelLoaded = true;
        // The goal widgets of this level.
        LevelManager::OnLevelLoaded->Raise();
        manager->SetGameState(GameState::Playing);
        for (int y = 0; y < level->size.y; ++y)
            for (int x = 0; x < level->size.x; ++x)
                if (Items::Item* item = field->GetItem(x, y); item && item->simpleItem) item->SetColor((x + y) % 2);
        field->GetItem(c.tapped)->SetColor(2);
        field->GetItem(c.partner)->SetColor(2);
        Items::Item* obstacle = field->GetItem(c.obstacle);
        ASSERT_NE(obstacle, nullptr);
        Items::OverlapItem* glass = field->GetOverlapItem(c.obstacle.x, c.obstacle.y);
        fx.Frame();
        ASSERT_GT(manager->targetObjects.size(), c.goal);
        auto* goal = manager->targetObjects[c.goal].Get();
        EXPECT_EQ(goal->count, c.before);

        const int movesMade = manager->moveCounter;
        manager->ActivateItem(field->GetItem(c.tapped));
        fx.Frames(2);
        EXPECT_EQ(manager->moveCounter, movesMade + 1);
        if (glass) {
            EXPECT_FALSE(glass->gameObject()->activeSelf()) << "the glass breaks";
        }
        EXPECT_EQ(field->GetItem(c.obstacle) == obstacle && obstacle->gameObject()->activeSelf(), c.stays);
        if (auto* snail = dynamic_cast<Items::Snail*>(obstacle)) {
            EXPECT_EQ(snail->hp, 1);
        }
        if (obstacle->layeredBlock) {
            EXPECT_EQ(obstacle->layeredBlock->currentLayer, 1);
        }
        fx.Frames(120);
        EXPECT_EQ(goal->count, c.after);
        EXPECT_EQ(fx.CountLines(LogType::Exception), 0u);
        for (const auto& line : fx.Messages(LogType::Error)) EXPECT_EQ(line.find("pool"), std::string::npos) << line;
    }
}

// The tutorials of the first levels: a tap on level 1, each in-level booster on a level of its own, the
// rocket on level 5, each obstacle on the level that brings it in (its row revealed, with a button to go
// on); every step fits its level's board and its highlight exists in the game scene.
TEST_F(GameContentTest, TheTutorialsTeachTheFirstLevelsAndEveryStepFitsItsBoardAndScene) {
    fx.Boot(app::GameScene::Build, app::GameScene::kSceneName);
    fx.Frame();
    using GameGUI::SelectionTypes;
    auto* settings = GameGUI::TutorialSettings::Load();
    ASSERT_NE(settings, nullptr);
    constexpr auto Match = SelectionTypes::SelectMatch, Row = SelectionTypes::SelectRow,
                   None = SelectionTypes::DontSelectBlocks, All = SelectionTypes::SelectAllBlocks,
                   Bonus = SelectionTypes::SelectBonus;
    struct Case {
        int level;
        std::vector<SelectionTypes> steps;
        const char* highlight; // the booster a step highlights; empty for none
    };
    const std::vector<Case> cases{
        {1, {Match}, ""},
        {2, {None, All}, "Canvas/Boosters/booster_button 1"},
        {3, {Row, None, All}, "Canvas/Boosters/booster_button 2"},
        {4, {Row, None, All}, "Canvas/Boosters/booster_button 3"},
        {5, {Match, Bonus}, ""},
        {6, {Row}, ""},
        {7, {Row}, ""},
        {8, {Row}, ""},
        {9, {Row}, ""},
        {10, {None}, "Canvas/Boosters/booster_button 4"},
    };
    EXPECT_EQ(settings->tutorials.size(), cases.size());
    auto* manager = LevelManager::Instance();
    auto* field = LevelHandle::Field::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const auto* tutorial = settings->ForLevel(c.level);
        ASSERT_NE(tutorial, nullptr);
        ASSERT_EQ(tutorial->windows.size(), c.steps.size());
        std::string highlight;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const auto& window = tutorial->windows[i];
            EXPECT_EQ(window.selection.selectionTypes, c.steps[i]) << "step " << i + 1;
            if (!window.uiHighlightObject.empty()) highlight = window.uiHighlightObject;
            // A revealed row comes with a button: the step can always be passed.
            if (c.steps[i] == Row) {
                EXPECT_TRUE(window.showButton) << "step " << i + 1;
            }
        }
        EXPECT_EQ(highlight, c.highlight);
        if (*c.highlight) {
            auto* found = GameGUI::TutorialGamePopup::FindHighlight(c.highlight);
            ASSERT_NE(found, nullptr);
            EXPECT_NE(found->GetComponent<Boosts::BoostButton>(), nullptr);
        }
        Level* level = Resources::Load<Level>(Level::PathFor(c.level));
        ASSERT_NE(level, nullptr);
        field->ResetField();
        fx.Frame();
        manager->level = level;
        field->LoadLevel(level);
        fx.Frame();
        EXPECT_EQ(GameGUI::TutorialManager::CheckSteps(*tutorial), "");
        // A revealed row holds the level's obstacle (an item that is no plain block, or an overlay).
        for (const auto& window : tutorial->windows) {
            if (window.selection.selectionTypes != Row) continue;
            const int y = window.selection.selectRowColumn;
            bool obstacle = false;
            for (int x = 0; x < level->size.x; ++x) {
                Items::Item* item = field->GetItem(x, y);
                Items::OverlapItem* overlay = field->GetOverlapItem(x, y);
                obstacle = obstacle || (item && !item->simpleItem) || (overlay && overlay->gameObject()->activeSelf());
            }
            EXPECT_TRUE(obstacle) << "row " << y;
        }
    }
    // The rocket's level holds a group of the rocket's size for its first step to reveal.
    const auto& rocket = settings->ForLevel(5)->windows;
    ASSERT_EQ(rocket.size(), 2u);
    EXPECT_EQ(rocket[0].selection.selectMatch, 5);
    EXPECT_EQ(rocket[0].showNextWindowOn, GameGUI::ShowNextTutorial::AfterFinishMove);
    EXPECT_EQ(rocket[1].selection.selectionTypes, SelectionTypes::SelectBonus);
    EXPECT_EQ(rocket[1].selection.selectBonusItemType, Items::BonusItemTypes::Rocket);
}
