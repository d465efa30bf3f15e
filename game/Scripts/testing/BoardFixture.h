#pragma once
// A small board for the puzzle's tests: an engine with the settings assets, the game's shipped templates
// (game/Templates) with three kinds the program does not ship (a wildcard, a two-cell block, an item that
// leaves on the bottom row) made from the shipped block, and a scene holding the level manager, the pool, the score and moves counters and the
// board. The board's tests load their levels themselves, so the level manager is switched off there (its
// instance, settings and routines still work; it does not start a level of its own); with managerStarts
// it starts the displayed level from "Levels/Level_N" like the game scene.
// Levels are drawn as rows of characters:
//   '.' empty playable square (a random block at load)   '#' no square (a hole)
//   '0'-'5' a block of that colour placed in the editor  '*' a wildcard block placed in the editor
//   'B' a box placed in the editor                       'G' a glass overlay over the cell's block
//   'F' the box fixed in its cell (nothing falls past it)
//   'W' the top-left cell of a two-cell-wide block (the cell to its right must be '.')
//   'R' a rocket (a bonus item) placed in the editor   'O' a bomb   'P' a pinwheel of colour 0
//   'D' an item that leaves the board when it lands on the bottom row
// The pool also holds the bonus items the default bonus table forms ("Blocks/Rocket", "Blocks/Bomb",
// "Blocks/Pinwheel"), the blocks' destruction effect, the move's "Score" pop and the pinwheel's "firework".
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/SortingGroup.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Bomb.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Pinwheel.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "game/Scripts/Gameplay/Items/ExplosionColors.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/Items/ItemTypeChanger.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Gameplay/LevelHandle/Square.h"
#include "game/Scripts/Gameplay/Pool/ObjectPooler.h"
#include "game/Scripts/Gameplay/Pool/PoolBehaviour.h"
#include "game/Templates/BoardTemplates.h"
#include "game/Templates/ObstacleTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <string>
#include <vector>

namespace Tessary::Testing {

using Scripts::GameState;
using Scripts::LevelManager;
using Scripts::Square;
using Scripts::Items::Item;
using Scripts::Items::OverlapItem;
using Scripts::LevelHandle::Field;
using Scripts::LevelHandle::Level;
using Scripts::Pool::ObjectPooler;

struct BoardOptions {
    std::string bonusTable = R"({"BonusMatches": [
        {"minMatches": 1, "maxMatches": 4, "bonusNum": 0},
        {"minMatches": 5, "maxMatches": 6, "bonusNum": 1, "prefab": "Blocks/Rocket"},
        {"minMatches": 7, "maxMatches": 8, "bonusNum": 2, "prefab": "Blocks/Bomb"},
        {"minMatches": 9, "maxMatches": 1000, "bonusNum": 3, "prefab": "Blocks/Pinwheel"}]})";
    // Ten units a second: one square in 0.1 s.
    std::string gameSettings = R"({"failAttempts": 1,
        "fallingCurve": {"keys": [{"time": 0, "value": 10}, {"time": 1, "value": 10}]}})";
    std::string debugSettings = R"({"AI": false, "enableShortcuts": false})";
    bool managerStarts = false;
    // The first scene's name (the SDK's play entry tells game scenes by theirs).
    std::string sceneName = "first";
    std::string poolSettings = R"({"itemsToPool": [
        {"objectToPool": "Blocks/Item", "poolName": "Items", "amountToPool": 40, "shouldExpand": true},
        {"objectToPool": "Blocks/Wild", "poolName": "Items", "amountToPool": 2, "shouldExpand": true},
        {"objectToPool": "Blocks/Box", "poolName": "Obstacles", "amountToPool": 2, "shouldExpand": true},
        {"objectToPool": "Blocks/FixedBox", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
        {"objectToPool": "Blocks/Wide", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
        {"objectToPool": "Blocks/Rocket", "poolName": "Bonuses", "amountToPool": 1, "shouldExpand": true},
        {"objectToPool": "Blocks/Bomb", "poolName": "Bonuses", "amountToPool": 1, "shouldExpand": true},
        {"objectToPool": "Blocks/Pinwheel", "poolName": "Bonuses", "amountToPool": 1, "shouldExpand": true},
        {"objectToPool": "Prefabs/Effects/Score", "poolName": "Effects", "amountToPool": 1, "shouldExpand": true},
        {"objectToPool": "Prefabs/Effects/firework", "poolName": "Effects", "amountToPool": 1, "shouldExpand": true},
        {"objectToPool": "Prefabs/Effects/BlockExplosion", "poolName": "Effects", "amountToPool": 3, "shouldExpand": true},
        {"objectToPool": "Blocks/Ingredient", "poolName": "Obstacles", "amountToPool": 1, "shouldExpand": true},
        {"objectToPool": "Blocks/GlassSquare", "poolName": "Overlays", "amountToPool": 2, "shouldExpand": true}]})";
};

class BoardFixture {
public:
    engine::testing::EngineFixture fx;
    LevelManager* levelManager = nullptr;
    Field* field = nullptr;
    ObjectPooler* pool = nullptr;
    Scripts::GameGUI::GUICounter* score = nullptr;
    Scripts::GameGUI::GUICounter* moves = nullptr;

    // The test-only kinds (see RegisterTemplates).
    static constexpr const char* kWild = "Blocks/Wild";
    static constexpr const char* kWide = "Blocks/Wide";
    static constexpr const char* kIngredient = "Blocks/Ingredient";
    static constexpr const char* kFixedBox = "Blocks/FixedBox";

    // The shipped block's sprite of a colour.
    static std::string SpriteId(int color) { return Templates::BoardTemplates::kBlockSprites.at(static_cast<size_t>(color)); }

    // A test's variant of a shipped template is registered under this folder with the shipped name: the pool
    // hands copies out by the last part of the path, so where the board's pool settings hold the variant in
    // the shipped one's place (PoolVariant), the board's cells and bonuses of that name get it.
    static constexpr const char* kVariants = "Test/";
    static std::string VariantOf(const std::string& shipped) {
        return kVariants + ObjectPooler::TemplateName(engine::Prefab(shipped));
    }
    static void PoolVariant(BoardOptions& options, const std::string& shipped) {
        const std::string from = "\"" + shipped + "\"", to = "\"" + VariantOf(shipped) + "\"";
        for (size_t at = options.poolSettings.find(from); at != std::string::npos;
             at = options.poolSettings.find(from, at + to.size()))
            options.poolSettings.replace(at, from.size(), to);
    }
    // Registers VariantOf(shipped): the shipped template with a test's kind T of item (one that records or
    // counts what the test looks at) in place of its item component, which T's settings are copied from.
    template <class T> static void RegisterItemKind(const std::string& shipped) {
        engine::Prefab::Register(VariantOf(shipped), [shipped](engine::Transform* parent) {
            auto* root = engine::Object::Instantiate(shipped, parent);
            auto* from = root->GetComponent<Item>();
            auto* item = root->AddComponent<T>();
            KeepItemSettings(*from, *item);
            engine::Object::DestroyImmediate(from);
            return root;
        });
    }
    // The settings a template gives an item (a bonus's kind, an overlay's own too).
    static void KeepItemSettings(const Item& from, Item& to) {
        to.matchable = from.matchable;
        to.anyColor = from.anyColor;
        to.canBePooled = from.canBePooled;
        to.explodable = from.explodable;
        to.fixedPosition = from.fixedPosition;
        to.destroyOnBottomRow = from.destroyOnBottomRow;
        to.coloredObstacle = from.coloredObstacle;
        to.nonColoredObstacle = from.nonColoredObstacle;
        to.destroyObstaclesAround = from.destroyObstaclesAround;
        to.canFallThrough = from.canFallThrough;
        to.fallAfter = from.fallAfter;
        to.fallAnimated = from.fallAnimated;
        to.touchable = from.touchable;
        to.size = from.size;
        to.appearSound = from.appearSound;
        to.activateSound = from.activateSound;
        to.explosionSound = from.explosionSound;
        to.simpleItem = from.simpleItem;
        to.score = from.score;
        to.layerMultiplicator = from.layerMultiplicator;
        to.itemsParticles = from.itemsParticles;
        auto* fromBonus = dynamic_cast<const Scripts::Items::BonusItem*>(&from);
        if (auto* bonus = dynamic_cast<Scripts::Items::BonusItem*>(&to); bonus && fromBonus) bonus->type = fromBonus->type;
        auto* fromOverlay = dynamic_cast<const OverlapItem*>(&from);
        if (auto* overlay = dynamic_cast<OverlapItem*>(&to); overlay && fromOverlay) {
            overlay->fixedItem = fromOverlay->fixedItem;
            overlay->canBeTouch = fromOverlay->canBeTouch;
            overlay->destroyWithItem = fromOverlay->destroyWithItem;
        }
    }

    // Templates a test adds (or replaces) before the scene is built.
    std::function<void()> extraTemplates;
    // Objects a test adds to the scene (after the level manager, before the board).
    std::function<void()> sceneExtras;

    // Writes the settings, registers the templates and boots the scene.
    void Boot(const BoardOptions& options = {}) {
        auto write = [&](const char* path, const std::string& text) {
            if (!text.empty()) fx.WriteResource(path, text);
        };
        write("Settings/BonusMatchesSettings.json", options.bonusTable);
        write("Settings/GameSettings.json", options.gameSettings);
        write("Settings/DebugSettings.json", options.debugSettings);
        write("Settings/PoolSettings.json", options.poolSettings);
        fx.WriteResource("Targets/Color0.json",
                         R"({"action": 2, "targetSprites": [{"icon": ")" + SpriteId(0) + R"(", "uiSprite": true}]})");
        fx.Create();
        RegisterTemplates();
        if (extraTemplates) extraTemplates();
        fx.Boot([this, &options](engine::Scene) {
            auto* manager = engine::GameObject::Create("LevelManager");
            levelManager = manager->AddComponent<LevelManager>();
            if (!options.managerStarts) levelManager->SetEnabled(false);
            if (sceneExtras) sceneExtras();
            score = engine::GameObject::Create("Score")->AddComponent<Scripts::GameGUI::GUICounter>();
            levelManager->score = score;
            moves = engine::GameObject::Create("Moves")->AddComponent<Scripts::GameGUI::GUICounter>();
            levelManager->moves = moves;
            pool = engine::GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
            auto* pivot = engine::GameObject::Create("FieldPivot");
            auto* board = engine::GameObject::Create("Field");
            field = board->AddComponent<Field>();
            field->fieldPivot = pivot->transform();
            field->squarePrefab = engine::Prefab(Templates::BoardTemplates::kSquare);
            levelManager->field = field;
        }, options.sceneName);
    }

    // A level record from rows of characters (see above).
    static std::string LevelJson(const std::vector<std::string>& rows, int colors = 4, int colorsMin = 0,
                                 const std::string& extra = "") {
        const int height = static_cast<int>(rows.size());
        const int width = height ? static_cast<int>(rows[0].size()) : 0;
        std::string blocks;
        for (const auto& row : rows) {
            for (char c : row) {
                if (!blocks.empty()) blocks += ",";
                if (c == '#') blocks += R"({"type": 0})";
                else if (c == '.') blocks += R"({"type": 1})";
                else if (c >= '0' && c <= '9')
                    blocks += R"({"type": 2, "block": "Blocks/Item", "color": )" + std::string(1, c) + "}";
                else if (c == '*') blocks += R"({"type": 2, "block": "Blocks/Wild"})";
                else if (c == 'B') blocks += R"({"type": 2, "block": "Blocks/Box"})";
                else if (c == 'F') blocks += R"({"type": 2, "block": "Blocks/FixedBox"})";
                else if (c == 'G') blocks += R"({"type": 3, "block": "Blocks/GlassSquare"})";
                else if (c == 'W') blocks += R"({"type": 2, "block": "Blocks/Wide", "color": 1})";
                else if (c == 'R') blocks += R"({"type": 2, "block": "Blocks/Rocket"})";
                else if (c == 'O') blocks += R"({"type": 2, "block": "Blocks/Bomb"})";
                else if (c == 'P') blocks += R"({"type": 2, "block": "Blocks/Pinwheel", "color": 0})";
                else if (c == 'D') blocks += R"({"type": 2, "block": "Blocks/Ingredient"})";
                else ADD_FAILURE() << "unknown cell '" << c << "'";
            }
        }
        return R"({"num": 1, "moves": 20, "colorsMin": )" + std::to_string(colorsMin) + R"(, "colors": )" +
               std::to_string(colors) + R"(, "size": {"x": )" + std::to_string(width) + R"(, "y": )" +
               std::to_string(height) + "}" + extra + R"(, "Blocks": [)" + blocks + "]}";
    }

    // Loads a level into the scene the way the level manager does: the moves, the colour range, the
    // board, loaded.
    Level* LoadJson(const std::string& json, const std::string& path) {
        fx.WriteResource(path + ".json", json);
        auto* level = engine::Resources::Load<Level>(path);
        EXPECT_NE(level, nullptr) << "the test level does not load";
        if (!level) return nullptr;
        levelManager->level = level;
        moves->SetValue(level->moves);
        levelManager->minColors = level->colorsMin;
        levelManager->maxColors = level->colors;
        field->LoadLevel(level);
        levelManager->levelLoaded = true;
        return level;
    }
    // Each drawn level gets its own asset path (a loaded asset is kept by its path).
    Level* Load(const std::vector<std::string>& rows, int colors = 4) {
        return LoadJson(LevelJson(rows, colors), NextPath());
    }
    Level* LoadJson(const std::string& json) { return LoadJson(json, NextPath()); }
    std::string NextPath() { return "Levels/Level_" + std::to_string(++_drawn); }

    Item* At(int x, int y) const { return field->GetItem(x, y); }
    // The board's colours as rows ('.' empty, '*' wildcard, '?' an item without colour).
    std::vector<std::string> Colors() const {
        std::vector<std::string> rows;
        for (int y = 0; y < field->size.y; ++y) {
            std::string row;
            for (int x = 0; x < field->size.x; ++x) {
                Item* item = At(x, y);
                int c = item ? item->Color() : -1;
                row += !item ? '.' : c == Item::kAnyColor ? '*' : (c >= 0 && c <= 9) ? char('0' + c) : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Colours every plain block of the board from rows of digits ('.' keeps the cell as it is).
    void Paint(const std::vector<std::string>& rows) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
                if (rows[y][x] >= '0' && rows[y][x] <= '9')
                    if (Item* item = At(x, y)) item->SetColor(rows[y][x] - '0');
    }
    // A main camera on which one world unit is 100 pixels, centred on the board's centre, and an event
    // system: taps queued at world positions reach the items' colliders.
    void AddTapInput() {
        engine::Screen::SetResolution(1000, 2000);
        auto* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->SetOrthographicSize(10);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    bool Settled() const { return field->ItemsDoneFalling(); }
    // Frames through two refill ticks, each followed by the falls it started.
    void Settle(int maxFrames = 600) {
        for (int tick = 0; tick < 2; ++tick) {
            fx.Frames(9);
            EXPECT_TRUE(fx.RunUntil([this] { return Settled(); }, maxFrames)) << "items still fall";
        }
    }

private:
    int _drawn = 0;

    // The kinds the program does not ship (a wildcard, a two-cell block, an item that leaves on the bottom
    // row), each made from the shipped plain block with only its difference, and the shipped box fixed in
    // its cell.
    static engine::GameObject* FromBlock(const char* path, engine::Transform* parent,
                                         const std::function<void(Item*)>& change) {
        auto* root = engine::Object::Instantiate(Templates::BoardTemplates::kBlock, parent);
        root->SetName(std::string(path).substr(std::string(path).rfind('/') + 1));
        auto* item = root->GetComponent<Item>();
        item->simpleItem = false;
        item->destroyObstaclesAround = false;
        change(item);
        return root;
    }

    static void RegisterTemplates() {
        // The board's templates as the program ships them (blocks, bonuses, squares, obstacles); a test
        // that plays effects, boosters, popups or targets registers theirs.
        Templates::BoardTemplates::Register();
        engine::Prefab::Register(kFixedBox, [](engine::Transform* parent) {
            auto* root = engine::Object::Instantiate(Templates::ObstacleTemplates::kBox, parent);
            root->SetName("FixedBox");
            root->GetComponent<Item>()->fixedPosition = true;
            return root;
        });
        engine::Prefab::Register(kWild, [](engine::Transform* parent) {
            return FromBlock(kWild, parent, [](Item* item) {
                item->anyColor = true;
                item->gameObject()->SetTag("Untagged");
                if (auto* color = item->GetComponentInChildren<Scripts::Items::ColorComponent>()) color->SetEnabled(false);
            });
        });
        engine::Prefab::Register(kWide, [](engine::Transform* parent) {
            return FromBlock(kWide, parent, [](Item* item) {
                item->matchable = false;
                item->size = {2, 1};
                item->gameObject()->SetTag("Untagged");
            });
        });
        engine::Prefab::Register(kIngredient, [](engine::Transform* parent) {
            return FromBlock(kIngredient, parent, [](Item* item) {
                item->matchable = false;
                item->destroyOnBottomRow = true;
                item->gameObject()->SetTag("Untagged");
            });
        });
    }
};

} // namespace Tessary::Testing
