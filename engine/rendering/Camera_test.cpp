/*
 * Checks the camera conversions in both projections, the choice of the main camera, and the
 * screen's reset at boot. The fixture boots the engine and sets a 1000 x 2000 screen, so the
 * default aspect is 0.5. MakeCamera() puts each camera unrotated at (10, 20, -10), which is why a
 * world z of 0 lies at distance 10.
 */
#include "engine/rendering/Camera.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CameraTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // Booting resets the screen size, so the resolution has to be set afterwards.
        fx.Boot();
        Screen::SetResolution(1000, 2000);
    }
    Camera* MakeCamera(const char* tag = "MainCamera") {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag(tag);
        go->transform()->SetPosition({10, 20, -10});
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, OrthographicConversionsBetweenWorldViewportAndScreen) {
    auto* camera = MakeCamera();
    camera->SetOrthographicSize(5); // 10 units high, 5 wide at aspect 0.5
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
    struct Case {
        Vector3 world, viewport, screen;
    };
    // Second row: (7.5, 15, 0) is (-2.5, -5, 10) from the camera, and with half extents (2.5, 5)
    // that is the bottom left corner.
    const Case cases[] = {
        {{10, 20, 0}, {0.5f, 0.5f, 10}, {500, 1000, 10}},
        {{7.5f, 15, 0}, {0, 0, 10}, {0, 0, 10}},
        {{12.5f, 25, 5}, {1, 1, 15}, {1000, 2000, 15}},
        {{11.25f, 17.5f, 0}, {0.75f, 0.25f, 10}, {750, 500, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(camera->WorldToViewportPoint(c.world), c.viewport) << c.world.ToString();
        EXPECT_EQ(camera->WorldToScreenPoint(c.world), c.screen) << c.world.ToString();
        EXPECT_EQ(camera->ViewportToWorldPoint(c.viewport), c.world) << c.world.ToString();
        EXPECT_EQ(camera->ScreenToWorldPoint(c.screen), c.world) << c.world.ToString();
        EXPECT_EQ(camera->ScreenToViewportPoint(c.screen), c.viewport) << c.world.ToString();
    }
    camera->SetRect({0.5f, 0, 0.5f, 1}); // the right half of the screen: aspect 0.25
    EXPECT_FLOAT_EQ(camera->aspect(), 0.25f);
    // The view's centre is now the middle of the right half: 500 + 0.5 * 500 = 750.
    EXPECT_EQ(camera->WorldToScreenPoint({10, 20, 0}), Vector3(750, 1000, 10));
}

TEST_F(CameraTest, PerspectiveViewWidensWithDistance) {
    auto* camera = MakeCamera();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(90); // half height = distance
    EXPECT_EQ(camera->ViewportToWorldPoint({0.5f, 1, 4}), Vector3(10, 24, -6));
    // Half the height at distance 8 is 8, and aspect 0.5 makes half the width 4, so x is 10 + 4 =
    // 14.
    EXPECT_EQ(camera->ViewportToWorldPoint({1, 0.5f, 8}), Vector3(14, 20, -2));
    EXPECT_EQ(camera->WorldToViewportPoint({14, 20, -2}), Vector3(1, 0.5f, 8));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    auto* other = MakeCamera("Untagged");
    // An enabled camera without the tag does not count as main.
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = MakeCamera();
    auto* second = MakeCamera();
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object takes its camera off the list just as disabling the component does.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
}

TEST_F(CameraTest, ScreenSizeAndSafeAreaAreResetAtEveryBoot) {
    Screen::SetSafeArea({0, 100, 1000, 1800});
    EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 1000, 1800));
    EXPECT_THROW(Screen::SetResolution(0, 10), rt::ArgumentOutOfRangeException);
    // The restart discards both the fixture's resolution and the safe area set above.
    fx.Restart();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
}

} // namespace
