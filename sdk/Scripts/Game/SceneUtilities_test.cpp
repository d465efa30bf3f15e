/*
 * Boots an engine for each test, builds objects by hand and steps frames to see which ones
 * survive. Survival is read through Refs, which do not keep an object alive and turn false once it
 * is destroyed.
 */
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Game/AutoDestroyChildlessParents.h"
#include "sdk/Scripts/Game/VantorSDKGameContainer.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::Game;

namespace {

class SceneUtilitiesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(SceneUtilitiesTest, AParentGoesOnceItsLastChildHasGone) {
    auto* parent = engine::GameObject::Create("Coins");
    auto* child = engine::GameObject::Create("Coin", parent->transform());
    parent->AddComponent<AutoDestroyChildlessParents>();
    engine::Ref<engine::GameObject> kept(parent);
    // Three frames with the child still present show that the parent does not go early; only then
    // is the child destroyed.
    fx.Frames(3);
    EXPECT_TRUE(kept);
    engine::Object::Destroy(child);
    fx.Frames(2);
    EXPECT_FALSE(kept);
}

TEST_F(SceneUtilitiesTest, TheFirstGameContainerStaysAcrossScenesAndLaterOnesRemoveThemselves) {
    auto* first = engine::GameObject::Create("Container")->AddComponent<VantorSDKGameContainer>();
    // The Ref is taken before the component is added, because waking the second container already
    // asks for its object's destruction.
    engine::Ref<engine::GameObject> second(engine::GameObject::Create("Container 2"));
    second->AddComponent<VantorSDKGameContainer>();
    fx.Frame();
    EXPECT_EQ(VantorSDKGameContainer::Instance(), first);
    EXPECT_FALSE(second);
    // Both containers log before either is judged a duplicate, so the removed one counts too.
    int reports = 0;
    for (const auto& line : fx.Messages(engine::LogType::Error))
        reports += line.find("VantorSDKGameContainer in use - investigate? maybe replace with GameSdk") != std::string::npos;
    EXPECT_EQ(reports, 2); // one per container
    EXPECT_EQ(first->gameObject()->scene().name(), engine::SceneManager::kPersistentSceneName);
}

} // namespace
