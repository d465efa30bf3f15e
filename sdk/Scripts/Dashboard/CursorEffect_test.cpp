/*
 * Drives CursorEffect with queued pointer events and counts the children of the effects parent,
 * which gains one for each effect that stays. The camera maps pixels to world units one to one, so
 * pointer offsets can be compared directly with the minimum distance.
 */
#include "sdk/Scripts/Dashboard/CursorEffect.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rendering/Camera.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using engine::GameObject;
using VantorSDK::Scripts::Dashboard::CursorEffect;

namespace {

class CursorEffectTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(CursorEffectTest, CursorSpawnsATouchAndDragsOnlyFarEnoughFromTheLastSpawn) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(960); // one world unit per screen pixel
    camera->transform()->SetPosition({0, 0, -10});
    for (const char* name : {"touch", "drag"})
        engine::Prefab::Register(name, [](engine::Transform* parent) {
            auto* go = GameObject::Create("effect");
            go->transform()->SetParent(parent, false);
            // With playOnAwake off, isPlaying below can only come from the Play call in Spawn.
            go->AddComponent<engine::ParticleSystem>()->main.playOnAwake = false;
            return go;
        });
    auto* parent = GameObject::Create("effects")->transform();
    auto* cursor = GameObject::Create("dashboard")->AddComponent<CursorEffect>();
    cursor->touchParticle = engine::Prefab("touch");
    cursor->dragParticle = engine::Prefab("drag");
    cursor->parent = parent;
    cursor->cameraB = camera;

    // This point maps to local x 0, the origin for the offsets below.
    engine::Input::QueuePointerDown({540, 960});
    fx.Frame();
    ASSERT_EQ(parent->childCount(), 1); // the touch
    EXPECT_NEAR(parent->GetChild(0)->localPosition().x, 0, 1e-3);
    EXPECT_TRUE(parent->GetChild(0)->GetComponent<engine::ParticleSystem>()->isPlaying());

    // The count stays at 1 because Spawn destroys the rejected effect immediately. The next step
    // waits the same ten frames and does spawn, so distance makes the difference, not the
    // countdown.
    engine::Input::QueuePointerMove({580, 970}); // 40 and 10 units: inside the minimum distance of 50
    fx.Frames(10);
    EXPECT_EQ(parent->childCount(), 1);
    // 600 - 540 = 60, and passing 50 on one axis is enough although y has not changed.
    engine::Input::QueuePointerMove({600, 960}); // 60 units in x
    fx.Frames(10);
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_NEAR(cursor->lastSpawnArea.x, 60, 1e-3);
    engine::Input::QueuePointerUp();
    fx.Frames(10);
    EXPECT_EQ(parent->childCount(), 2);
}

} // namespace
