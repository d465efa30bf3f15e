// The small components pooled items carry.
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Gameplay/Items/AutoDestroySignal.h"
#include "game/Scripts/Gameplay/Items/LayeredBlock.h"
#include "game/Scripts/Gameplay/Items/RocketPositionAdjust.h"
#include "game/Scripts/Gameplay/Items/SaveTransformPositions.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessary::Scripts::Items;
using engine::GameObject;
using engine::Vector3;

class SmallComponentsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

// An unrotated rocket's right is the world's right, so the dot is 1. Turned by -90 degrees about z
// it points down, the dot is about 0 and the visual returns to zero.
TEST_F(SmallComponentsTest, ARocketsVisualSitsOffCentreOnlyWhileItPointsExactlyRight) {
    auto* rocket = GameObject::Create("Rocket");
    auto* visual = GameObject::Create("Visual", rocket->transform());
    rocket->AddComponent<RocketPositionAdjust>();
    // No visual was set, so the first Update also has to pick the only child by itself.
    fx.Frame();
    EXPECT_EQ(visual->transform()->localPosition(), Vector3(RocketPositionAdjust::kOffsetX, 0, 0));
    rocket->transform()->SetRotation(engine::Quaternion::Euler(0, 0, -90));
    fx.Frame();
    EXPECT_EQ(visual->transform()->localPosition(), Vector3::zero());
}

TEST_F(SmallComponentsTest, APooledObjectStartsFromItsFirstLayoutEachTimeItIsSwitchedOn) {
    auto* effect = GameObject::Create("Effect");
    auto* a = GameObject::Create("a", effect->transform());
    auto* b = GameObject::Create("b", effect->transform());
    a->transform()->SetLocalPosition({1, 2, 0});
    // Added after a was placed and before both are moved, so the saved layout is a at (1, 2, 0)
    // and b at zero.
    effect->AddComponent<SaveTransformPositions>();
    a->transform()->SetLocalPosition({5, 5, 0});
    b->transform()->SetLocalPosition({-3, 0, 0});
    // Off and on again runs OnEnable, as a reuse from the pool does.
    effect->SetActive(false);
    effect->SetActive(true);
    EXPECT_EQ(a->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(b->transform()->localPosition(), Vector3::zero());
}

TEST_F(SmallComponentsTest, AnAnimationEventDestroysItsObject) {
    auto* spark = GameObject::Create("Spark");
    engine::Ref<GameObject> ref(spark);
    spark->AddComponent<AutoDestroySignal>()->AutoDestroy();
    // A frame is run first because destruction need not take effect within the call.
    fx.Frame();
    EXPECT_FALSE(ref);
}

TEST_F(SmallComponentsTest, ALayeredBlockShowsItsLayersAsTheyAreWornDown) {
    auto* block = GameObject::Create("Block");
    auto* layered = GameObject::Create("Layers", block->transform())->AddComponent<LayeredBlock>();
    std::vector<GameObject*> objects;
    for (const char* name : {"L1", "L2", "L3"}) {
        objects.push_back(GameObject::Create(name, layered->transform()));
        layered->objects.emplace_back(objects.back());
    }
    // One digit for each object, L1 first, so "110" means that only L3 is hidden.
    auto shown = [&] {
        std::string state;
        for (auto* o : objects) state += o->activeSelf() ? '1' : '0';
        return state;
    };
    int done = 0;
    // The argument is a change, not a target. Four layers over three objects show all three, 3
    // layers show two, and 1 layer shows none though a layer still exists.
    layered->ChangeLayer(4);
    EXPECT_EQ(shown(), "111");
    layered->ChangeLayer(-1, [&] { ++done; });
    EXPECT_EQ(shown(), "110");
    layered->ChangeLayer(-2, [&] { ++done; });
    EXPECT_EQ(shown(), "000");
    EXPECT_TRUE(layered->AnyLayersExist());
    EXPECT_EQ(done, 0);
    // Takes the count from 1 to 0. Of the three callbacks passed, only the one given with this
    // last change runs.
    layered->ChangeLayer(-1, [&] { ++done; });
    EXPECT_FALSE(layered->AnyLayersExist());
    EXPECT_EQ(done, 1);
}

} // namespace
