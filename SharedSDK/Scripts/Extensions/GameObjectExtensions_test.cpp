/*
 * Runs the hierarchy helpers against a booted test engine holding a small tree, Canvas above Panel
 * above Inner. The fixture rebuilds the tree before each test, so tests may freely change
 * activity, layers, components and scene. Results are read from return values, from the out
 * parameter, from a list filled by a visitor, and from the console lines that the fixture records.
 */
#include "SharedSDK/Scripts/Extensions/GameObjectExtensions.h"

#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace SharedSDK::Scripts::Extensions;
using engine::GameObject;
using engine::LogType;
using ::testing::ElementsAre;

namespace objtest {
// An empty component that the tests can add to an object and recognise in the output by its
// registered name.
class Marker : public engine::Component {};
} // namespace objtest
RT_TYPE_NAME(objtest::Marker, "Tests.Marker")

namespace {

class GameObjectExtensionsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot([this](engine::Scene) {
            canvas = GameObject::Create("Canvas");
            panel = GameObject::Create("Panel", canvas->transform());
            inner = GameObject::Create("Inner", panel->transform());
            inner->SetTag("Target");
        });
        // With Inner inactive, the plain tag search misses it, which forces the lookup along the
        // hint path.
        inner->SetActive(false);
        canvas->SetTag("Root");
    }
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* inner = nullptr;
};

TEST_F(GameObjectExtensionsTest, FindGameObjectByTagFollowsTheHintPathToInactiveObjects) {
    GameObject* found = nullptr;
    EXPECT_TRUE(GameObjectExtensions::FindGameObjectByTag("Target", "Canvas/Panel/Inner", found));
    EXPECT_EQ(found, inner);
    // The root alone is tested against the tag when the hint names nothing below it.
    EXPECT_FALSE(GameObjectExtensions::FindGameObjectByTag("Target", "Canvas", found));
    // The variable still held inner from the call before, so this shows that a miss resets it.
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(GameObjectExtensions::FindGameObjectByTag("Root", "Canvas", found));
    EXPECT_EQ(found, canvas);
    EXPECT_FALSE(GameObjectExtensions::FindGameObjectByTag("Target", "Canvas/Nowhere", found));
    // A hint that leads nowhere fails silently; only an empty hint logs an error, as the next call
    // shows.
    EXPECT_EQ(fx.CountLines(LogType::Error), 0u);

    EXPECT_FALSE(GameObjectExtensions::FindGameObjectByTag("Target", "", found));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "hint path for tag Target not specified. Use hint path if the tagged GO "
                                           "might be inactive when we go looking for it"));
    inner->SetActive(true);
    EXPECT_TRUE(GameObjectExtensions::FindGameObjectByTag("Target", "", found)); // active: found without a hint
    EXPECT_EQ(found, inner);
}

TEST_F(GameObjectExtensionsTest, TraversalVisitsParentsFirstWithDepths) {
    // Created after Panel, so it is a later sibling. Depth-first order lists it after Inner,
    // whereas a walk level by level would put it before.
    auto* second = GameObject::Create("Second", canvas->transform());
    std::vector<std::string> visits;
    GameObjectExtensions::TraverseHierarchy(canvas, [&](GameObject* go, int depth) {
        visits.push_back(go->name() + ":" + std::to_string(depth));
    });
    EXPECT_THAT(visits, ElementsAre("Canvas:0", "Panel:1", "Inner:2", "Second:1"));
    EXPECT_THROW(GameObjectExtensions::TraverseHierarchy(nullptr, [](GameObject*, int) {}), rt::ArgumentNullException);
    try {
        // The braces make an empty std::function, which must be refused by name before anything is
        // visited.
        GameObjectExtensions::TraverseHierarchy(canvas, {});
        FAIL();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "visitor");
    }

    GameObjectExtensions::SetLayerRecursively(canvas, 5);
    for (auto* go : {canvas, panel, inner, second}) EXPECT_EQ(go->layer(), 5) << go->name();
}

TEST_F(GameObjectExtensionsTest, PrintsComponentsWithDepthMarks) {
    panel->AddComponent<objtest::Marker>();
    // The message lists below are compared whole, so lines logged earlier would make them fail.
    fx.ClearLines();
    GameObjectExtensions::PrintComponents(canvas);
    EXPECT_THAT(fx.Messages(LogType::Log),
                ElementsAre("Canvas has components:", "...c: engine.Transform", "->Panel has components:",
                            "....c: engine.Transform", "....c: Tests.Marker", "-->Inner has components:",
                            ".....c: engine.Transform"));
    fx.ClearLines();
    // Inner does not appear, because the walk goes upward from panel. Canvas gets depth 0 and
    // Panel depth 1, the same marks as in the full print above.
    GameObjectExtensions::PrintAncestorHierarchy(panel);
    EXPECT_THAT(fx.Messages(LogType::Log), ElementsAre("Canvas has components:", "...c: engine.Transform",
                                                       "->Panel has components:", "....c: engine.Transform",
                                                       "....c: Tests.Marker"));
}

TEST_F(GameObjectExtensionsTest, PersistenceAndAddOrGet) {
    EXPECT_FALSE(GameObjectExtensions::IsDontDestroyOnLoad(canvas));
    engine::Object::DontDestroyOnLoad(canvas);
    EXPECT_TRUE(GameObjectExtensions::IsDontDestroyOnLoad(canvas));
    // Only the root was made persistent; its descendants move to the persistent scene along with
    // it.
    EXPECT_TRUE(GameObjectExtensions::IsDontDestroyOnLoad(inner));
    EXPECT_FALSE(GameObjectExtensions::IsDontDestroyOnLoad(nullptr));

    auto* first = GameObjectExtensions::AddOrGetComponent<objtest::Marker>(panel);
    // The second call must hand back the first component. The count on the next line shows that no
    // duplicate was added.
    EXPECT_EQ(GameObjectExtensions::AddOrGetComponent<objtest::Marker>(panel), first);
    EXPECT_EQ(panel->GetComponents<objtest::Marker>().size(), 1u);
    try {
        GameObjectExtensions::AddOrGetComponent<objtest::Marker>(nullptr);
        FAIL();
    } catch (const rt::ArgumentNullException& e) {
        // The null object is reported by the helper itself, before any component lookup.
        EXPECT_EQ(e.ParamName(), "go");
    }
}

} // namespace
