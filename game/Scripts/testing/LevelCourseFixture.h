#pragma once
// The game scene as the program builds it around the test board (BoardFixture): the lifecycle contract,
// the game manager, the popups (scene objects under the popup manager), the activity blocker, the target
// widgets, the camera hand-over and the tutorial start; the level manager starts "Levels/Level_1" with
// the first frame. Also a log of the lifecycle events in the order they were raised.
#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Camera/CameraHandler.h"
#include "game/Scripts/GameGUI/Popups/OutOfMoves.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialManager.h"
#include "game/Scripts/GameGUI/TargetContainer.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/testing/BoardFixture.h"
#include "game/Scripts/testing/LifecycleLog.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tessary::Testing {

using Scripts::BoostType;
using Scripts::GameManager;
using Scripts::GameGUI::Popup;
using Scripts::GameGUI::PopupManager;
using Scripts::Items::BonusItem;
using Scripts::Items::BonusItemTypes;
using VantorSDK::Scripts::Game::PlatformGameManager;

using engine::testing::FramesFor;

// A bonus of the test board that counts how many bonuses were on the board each time one was fired.
class CountingBonus : public BonusItem {
public:
    static inline std::vector<int> firedWithOnBoard;
    void ActivateBonus(bool byTouch, std::function<void()> callback) override {
        firedWithOnBoard.push_back(static_cast<int>(engine::Object::FindObjectsOfType<BonusItem>().size()));
        BonusItem::ActivateBonus(byTouch, std::move(callback));
    }
};

struct CourseOptions {
    // Rows of the level record "Levels/Level_1" (see BoardFixture).
    std::vector<std::string> rows{"00112", "00112", "22330", "22330", "11003"};
    int moves = 20;
    int colors = 4;
    // The target: this many blocks of colour 0; none without.
    int targetCount = 3;
    std::string gameSettings{};
    // Pre-level boosters chosen before the level.
    std::vector<BoostType> boosters{};
    std::string scene = "first";
    // More objects of the scene, made after the popups.
    std::function<void()> extras{};
};

class LevelCourseTest : public ::testing::Test, public BoardFixture {
protected:
    PopupManager* popups = nullptr;
    GameManager* gameManager = nullptr;
    engine::GameObject* blocker = nullptr;

    static std::string LevelRecord(const CourseOptions& course) {
        std::string extra = R"(, "stars": [100, 200, 300])";
        if (course.targetCount > 0)
            extra += R"(, "targets": [{"index": 0, "target": "Targets/Color0", "count": {"values": [)" +
                     std::to_string(course.targetCount) + "]}}]";
        std::string json = LevelJson(course.rows, course.colors, 0, extra);
        const std::string moves = R"("moves": 20)";
        json.replace(json.find(moves), moves.size(), R"("moves": )" + std::to_string(course.moves));
        return json;
    }

    // The game scene as the program builds it, around the board: lifecycle contract, popups, targets,
    // camera hand-over and tutorial start.
    void Start(const CourseOptions& course = {}) {
        CountingBonus::firedWithOnBoard.clear();
        // The levels a course reaches (a won level's Next goes on to the following one) share one record.
        for (int level = 1; level <= 3; ++level)
            fx.WriteResource("Levels/Level_" + std::to_string(level) + ".json", LevelRecord(course));
        extraTemplates = [] {
            for (auto [name, type] : {std::pair{"Blocks/Rocket", BonusItemTypes::Rocket},
                                      std::pair{"Blocks/Bomb", BonusItemTypes::Bomb},
                                      std::pair{"Blocks/Pinwheel", BonusItemTypes::Pinwheel}}) {
                const std::string objectName = std::string(name).substr(7);
                engine::Prefab::Register(name, [objectName, type](engine::Transform* parent) {
                    auto* root = engine::GameObject::Create(objectName, parent);
                    auto* bonus = root->AddComponent<CountingBonus>();
                    bonus->type = type;
                    bonus->canBePooled = true;
                    return root;
                });
            }
        };
        sceneExtras = [this, course] {
            engine::GameObject::Create("Platform Game Manager")->AddComponent<PlatformGameManager>();
            gameManager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
            gameManager->boostTypes = course.boosters;
            auto* popupObject = engine::GameObject::Create("Popups");
            popups = popupObject->AddComponent<PopupManager>();
            auto popup = [popupObject]<class T>(const char* name, T*) {
                auto* object = engine::GameObject::Create(name, popupObject->transform());
                object->SetActive(false);
                return object->AddComponent<T>();
            };
            popups->play2 = popup("play2", static_cast<Popup*>(nullptr));
            popups->win = popup("win", static_cast<Popup*>(nullptr));
            popups->lose = popup("lose", static_cast<Popup*>(nullptr));
            popups->preComplete = popup("preComplete", static_cast<Scripts::GameGUI::PreComplete*>(nullptr));
            popups->outOfMoves = popup("outOfMoves", static_cast<Scripts::GameGUI::OutOfMoves*>(nullptr));
            blocker = engine::GameObject::Create("ActivityBlocker", popupObject->transform());
            blocker->SetActive(false);
            popups->activityBlocker = blocker;
            engine::GameObject::Create("Targets")->AddComponent<Scripts::GameGUI::TargetContainer>();
            engine::GameObject::Create("Camera")->AddComponent<Scripts::Camera::CameraHandler>();
            engine::GameObject::Create("Tutorials")->AddComponent<Scripts::GameGUI::TutorialManager>();
            if (course.extras) course.extras();
        };
        BoardOptions options;
        options.managerStarts = true;
        options.sceneName = course.scene;
        options.poolSettings = R"({"itemsToPool": [
            {"objectToPool": "Blocks/Item", "poolName": "Items", "amountToPool": 40, "shouldExpand": true},
            {"objectToPool": "Blocks/Rocket", "poolName": "Bonuses", "amountToPool": 2, "shouldExpand": true},
            {"objectToPool": "Blocks/Bomb", "poolName": "Bonuses", "amountToPool": 2, "shouldExpand": true},
            {"objectToPool": "Blocks/Pinwheel", "poolName": "Bonuses", "amountToPool": 2, "shouldExpand": true}]})";
        if (!course.gameSettings.empty()) options.gameSettings = course.gameSettings;
        Boot(options);
        // Watched from the boot on: the level manager starts with the first frame.
        lifecycle.emplace();
        fx.Frame();
    }
    std::optional<LifecycleLog> lifecycle;

    GameState State() const { return levelManager->GameState(); }
    // From the scene's start to play: the camera's pan onto the board (4 s) and a little.
    static constexpr double kToPlay = 5;
    bool RunUntilState(GameState state, double seconds) {
        return fx.RunUntil([&] { return State() == state; }, FramesFor(seconds));
    }
    // Destroys n blocks of colour 0 as a move would, without a move.
    void CollectColor0(int n) {
        for (int y = 0; y < field->size.y && n > 0; ++y)
            for (int x = 0; x < field->size.x && n > 0; ++x)
                if (Item* item = At(x, y); item && item->Color() == 0) {
                    item->DestroyItemStart();
                    --n;
                }
    }
    int BonusesOnBoard() const {
        int n = 0;
        for (const auto& entry : field->items)
            if (entry && entry->bonus) ++n;
        return n;
    }
};

} // namespace Tessary::Testing
