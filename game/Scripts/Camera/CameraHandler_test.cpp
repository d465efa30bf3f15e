// The level camera: the fit of the board to the screen, the pan that hands the level on after two frames
// and 4 s, and shakes that always start and end at the rest place.
#include "game/Scripts/Camera/CameraHandler.h"

#include "engine/RectTransform.h"
#include "engine/rendering/Camera.h"
#include "engine/tweening/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tessary::Testing {
namespace {

using Scripts::Camera::CameraHandler;
using engine::LogType;

TEST(CameraFitTest, TheLargerOfTheHorizontalAndVerticalFitSizesTheCamera) {
    struct Case {
        const char* name;
        float width, height, aspect, areaHeight, canvasHeight;
        float horizontal, vertical;
    };
    const Case cases[] = {
        // 9 x 6 on a 9:19.5 phone: 9 x 0.54 / 0.4615 = 10.53 against 6 x 0.5 = 3.
        {"a wide board on a narrow phone: the horizontal fit", 9, 6, 9.0f / 19.5f, 1920, 1920, 10.53f, 3},
        // 5 x 12 on a 9:16 phone: 5 x 0.54 / 0.5625 = 4.8 against 12 x 0.5 = 6.
        {"a tall board: the vertical fit", 5, 12, 9.0f / 16.0f, 1920, 1920, 4.8f, 6},
        // The same board in an area of half the canvas needs twice the height.
        {"an area of half the canvas doubles the vertical fit", 5, 12, 9.0f / 16.0f, 960, 1920, 4.8f, 12},
        {"a square board on a square screen", 8, 8, 1, 1000, 1000, 4.32f, 4},
        {"an empty area counts as the whole canvas", 5, 12, 9.0f / 16.0f, 0, 1920, 4.8f, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fit = CameraHandler::FitBoard(c.width, c.height, c.aspect, c.areaHeight, c.canvasHeight);
        EXPECT_NEAR(fit.horizontal, c.horizontal, 0.01f);
        EXPECT_NEAR(fit.vertical, c.vertical, 0.01f);
        EXPECT_FLOAT_EQ(fit.size(), std::max(fit.horizontal, fit.vertical));
    }
}

class CameraHandlerTest : public ::testing::Test, public BoardFixture {
protected:
    engine::Camera* camera = nullptr;
    CameraHandler* handler = nullptr;
    engine::Camera* second = nullptr;
    engine::RectTransform* area = nullptr;
    int prepareTutorialAt = -1;
    int frames = 0;

    void SetUp() override {
        sceneExtras = [this] {
            auto* object = engine::GameObject::Create("Main Camera");
            object->SetTag("MainCamera");
            camera = object->AddComponent<engine::Camera>();
            handler = object->AddComponent<CameraHandler>();
            second = engine::GameObject::Create("Camera3D")->AddComponent<engine::Camera>();
            handler->Camera3D = second;
            auto* canvas = engine::GameObject::CreateUI("Canvas");
            canvas->AddComponent<engine::Canvas>();
            // The board area: the canvas less 600 units, its centre 100 units below the middle.
            area = dynamic_cast<engine::RectTransform*>(engine::GameObject::CreateUI("FieldArea", canvas->transform())->transform());
            area->SetAnchorMin({0, 0});
            area->SetAnchorMax({1, 1});
            area->SetSizeDelta({0, -600});
            area->SetAnchoredPosition({0, -100});
            handler->rect = area;
        };
        Boot();
        LevelManager::OnGamestateChanged += rt::Delegate<GameState>([this](GameState state) {
            if (state == GameState::PrepareTutorial && prepareTutorialAt < 0) prepareTutorialAt = frames;
        });
        fx.Frame();
    }
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            ++frames;
            fx.Frame();
        }
    }
    // Loads a 9 x 6 board and plays the pan to its end.
    void LoadAndPan() {
        Load({".........", ".........", ".........", ".........", ".........", "........."});
        Run(2 + 240 + 2);
        ASSERT_GE(prepareTutorialAt, 0) << "the pan never handed the level on";
    }
};

TEST_F(CameraHandlerTest, TheCameraWaitsAsideFitsTheBoardThenPansOntoItAndHandsTheLevelOnAfterTwoFramesAndFourSeconds) {
    EXPECT_EQ(CameraHandler::Instance(), handler);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "CameraHandler: FindSize()"));
    EXPECT_EQ(camera->transform()->position().x, CameraHandler::kWaitingX);
    EXPECT_EQ(camera->transform()->position().z, CameraHandler::kDepth);
    // Nothing is sized before the board exists.
    Run(5);
    EXPECT_FALSE(fx.HasLine(LogType::Log, "CameraHandler: rect height = 1320"));

    Load({".........", ".........", ".........", ".........", ".........", "........."});
    frames = 0;
    Run(1);
    const engine::Rect board = field->GetWorldRect();
    const float aspect = camera->aspect();
    const auto fit = CameraHandler::FitBoard(board.width, board.height, aspect, 1320, 1920);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), fit.size());
    EXPECT_EQ(camera->transform()->position().y, 0);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "CameraHandler: rect height = 1320"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, rt::Format("calculated ortho sizes: horizontal={0}, vertical={1}", fit.horizontal, fit.vertical)));

    // Frame two starts the 4 s pan; the level is handed on when it ends, not before.
    Run(1 + 238);
    EXPECT_LT(prepareTutorialAt, 0);
    EXPECT_EQ(levelManager->GameState(), GameState::Prepare);
    Run(4);
    ASSERT_GE(prepareTutorialAt, 2 + 239);
    EXPECT_LE(prepareTutorialAt, 2 + 241);
    EXPECT_EQ(levelManager->GameState(), GameState::PrepareTutorial);

    // The board's centre shows at the board area's centre (its middle: 860 of 1920 units from the bottom).
    const engine::Vector3 seen = camera->WorldToViewportPoint({board.center().x, board.center().y, 0});
    EXPECT_NEAR(seen.x, 0.5f, 1e-4f);
    EXPECT_NEAR(seen.y, 860.0f / 1920.0f, 1e-4f);
    EXPECT_EQ(handler->savepos, camera->transform()->position());
    EXPECT_EQ(second->transform()->position(), handler->savepos);
    EXPECT_FLOAT_EQ(second->orthographicSize(), camera->orthographicSize());
}

TEST_F(CameraHandlerTest, ASecondShakeStartsFromTheRestPlaceAndEveryShakeEndsThere) {
    LoadAndPan();
    const engine::Vector3 rest = handler->savepos;
    // Two rocket pairs at once, as the board shakes for them.
    field->Shake(25);
    Run(3);
    EXPECT_NE(camera->transform()->position(), rest);
    EXPECT_TRUE(handler->shake);
    field->Shake(25);
    EXPECT_EQ(camera->transform()->position(), rest);
    EXPECT_EQ(engine::Tweens::TweensByTarget(camera->transform()).size(), 1u);
    Run(3);
    EXPECT_NE(camera->transform()->position(), rest);
    Run(12 + 2);
    EXPECT_EQ(camera->transform()->position(), rest);
    EXPECT_FALSE(handler->shake);
    EXPECT_EQ(field->shakes, 2);
}

TEST_F(CameraHandlerTest, ASecondHandlerRemovesItselfAndTheNextLevelPansAgain) {
    engine::Ref<CameraHandler> extra(engine::GameObject::Create("Other Camera")->AddComponent<CameraHandler>());
    Run(1);
    EXPECT_EQ(CameraHandler::Instance(), handler);
    EXPECT_FALSE(extra);

    LoadAndPan();
    prepareTutorialAt = -1;
    frames = 0;
    handler->Reinit();
    // The board is there already: the sizing runs at once, the pan on the next frame.
    EXPECT_EQ(camera->transform()->position().x, CameraHandler::kWaitingX);
    Run(2 + 240 + 2);
    EXPECT_GE(prepareTutorialAt, 239);
    EXPECT_LE(prepareTutorialAt, 241);
    EXPECT_EQ(camera->transform()->position(), handler->savepos);
}

TEST(CameraWorldRectTest, TheFirstWorldCornerWithTheSizeScaled) {
    engine::testing::EngineFixture fx;
    fx.Create();
    fx.Boot([](engine::Scene) {});
    auto* rt = dynamic_cast<engine::RectTransform*>(engine::GameObject::CreateUI("Area")->transform());
    rt->SetSizeDelta({200, 100});
    rt->SetPosition({50, 60, 0});
    const engine::Rect r = CameraHandler::GetWorldRect(rt, {0.5f, 2});
    EXPECT_FLOAT_EQ(r.x, -50);
    EXPECT_FLOAT_EQ(r.y, 10);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 200);
    EXPECT_EQ(CameraHandler::GetWorldRect(nullptr, {1, 1}).width, 0);
}

} // namespace
} // namespace Tessary::Testing
