/*
 * Checks when a trigger spawns, how often, and under which parent. BootWith builds a three-level
 * hierarchy with the trigger on the lowest object, and Spawned finds the copies by name in the
 * running scene. The template "Spark" must be registered before each boot, because a trigger that
 * spawns on enable does so while the scene starts. Tests that loop over cases therefore recreate
 * the engine and register the template again after each shutdown.
 */
#include "SharedSDK/Scripts/Helper/SpawnTrigger.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Helper::SpawnTrigger;

namespace {
class SpawnTriggerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Create();
        // The builder hands the given parent on to the new object, which is what lets the parent
        // test see the trigger's choice.
        engine::Prefab::Register("Spark", [](engine::Transform* parent) {
            return engine::GameObject::Create("Spark", parent);
        });
    }

    // Builds root/parent/owner with a trigger on owner, configured before it wakes.
    SpawnTrigger* BootWith(SpawnTrigger::TriggerType type, bool singleUse,
                           SpawnTrigger::ParentType parentType = SpawnTrigger::ParentType::NoParent,
                           engine::Prefab thing = engine::Prefab("Spark")) {
        SpawnTrigger* trigger = nullptr;
        // The callback captures locals by reference, which works because the scene is built before
        // BootWith returns.
        fx.Boot([&](engine::Scene) {
            auto* root = engine::GameObject::Create("root");
            auto* parent = engine::GameObject::Create("parent", root->transform());
            auto* owner = engine::GameObject::Create("owner", parent->transform());
            trigger = owner->AddComponent<SpawnTrigger>();
            trigger->triggerType = type;
            trigger->singleUse = singleUse;
            trigger->parentType = parentType;
            trigger->thingToSpawn = thing;
        });
        return trigger;
    }

    // Copies carry the "(Clone)" suffix, so the exact name keeps the hierarchy's own objects out
    // of the count.
    static std::vector<engine::GameObject*> Spawned() {
        std::vector<engine::GameObject*> found;
        for (auto* o : engine::Object::FindObjectsOfType<engine::GameObject>(true))
            if (o->name() == "Spark(Clone)") found.push_back(o);
        return found;
    }
};
} // namespace

TEST_F(SpawnTriggerTest, SpawnOnEnableSpawnsEachTimeUnlessSingleUse) {
    for (bool singleUse : {true, false}) {
        SCOPED_TRACE(singleUse ? "single use" : "reusable");
        auto* trigger = BootWith(SpawnTrigger::TriggerType::SpawnOnEnable, singleUse);
        // The first spawn comes from the boot itself, before the test touches the trigger.
        EXPECT_EQ(Spawned().size(), 1u);
        trigger->gameObject()->SetActive(false);
        trigger->gameObject()->SetActive(true);
        // Switching the object off and on enables the trigger a second time: a reusable one now
        // has two copies, a single-use one still has one.
        EXPECT_EQ(Spawned().size(), singleUse ? 1u : 2u);
        fx.Shutdown();
        // SetUp runs once per test, not once per pass, so its work is repeated here for the next
        // pass.
        fx.Create();
        engine::Prefab::Register("Spark", [](engine::Transform* p) { return engine::GameObject::Create("Spark", p); });
    }
}

TEST_F(SpawnTriggerTest, TheParentTypeChoosesWhereTheCopyGoes) {
    struct Case {
        SpawnTrigger::ParentType type;
        const char* parentName; // nullptr: a scene root
    };
    // Each parent type leads to a differently named object, or to none, so a mix-up between two of
    // them cannot pass.
    const Case cases[] = {
        {SpawnTrigger::ParentType::NoParent, nullptr},
        {SpawnTrigger::ParentType::ParentToThis, "owner"},
        {SpawnTrigger::ParentType::ParentToOurParent, "parent"},
        {SpawnTrigger::ParentType::ParentToRoot, "root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rt::EnumToString(c.type));
        auto* trigger = BootWith(SpawnTrigger::TriggerType::SpawnOnTrigger, false, c.type);
        // Shows that enabling spawns nothing for this trigger type, so the copy found below comes
        // from the request.
        EXPECT_TRUE(Spawned().empty());
        trigger->Trigger();
        auto spawned = Spawned();
        // An assertion that ends the test, because the next line reads the first element.
        ASSERT_EQ(spawned.size(), 1u);
        auto* parent = spawned[0]->transform()->parent();
        // A missing parent is turned into a marker text, so that case is compared without
        // following a null pointer.
        EXPECT_EQ(parent ? parent->gameObject()->name() : std::string("<scene root>"),
                  c.parentName ? c.parentName : "<scene root>");
        fx.Shutdown();
        fx.Create();
        engine::Prefab::Register("Spark", [](engine::Transform* p) { return engine::GameObject::Create("Spark", p); });
    }
}

TEST_F(SpawnTriggerTest, SpawnOnDestroySpawnsWhenTheOwnerGoes) {
    auto* trigger = BootWith(SpawnTrigger::TriggerType::SpawnOnDestroy, false);
    EXPECT_TRUE(Spawned().empty());
    // Destroys the component alone, not its object; the copy is looked for after a frame has
    // passed.
    engine::Object::Destroy(trigger);
    fx.Frame();
    EXPECT_EQ(Spawned().size(), 1u);
}

TEST_F(SpawnTriggerTest, TriggerOfAnotherTypeAndAMissingTemplateSpawnNothing) {
    auto* onEnable = BootWith(SpawnTrigger::TriggerType::SpawnOnEnable, false, SpawnTrigger::ParentType::NoParent,
                              engine::Prefab());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "No thing to spawn"));
    // The one error is Awake's. Enabling also reached Spawn, which returned without a message.
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 1u) << "no attempt to build a nameless template";
    onEnable->Trigger();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "Trigger called, but trigger type is not SpawnOnTrigger"));
    // The type is read on each call, so the change takes effect at once. The request now passes
    // the type check and ends in Spawn at the missing template, which leaves the error count at
    // two.
    onEnable->triggerType = SpawnTrigger::TriggerType::SpawnOnTrigger;
    onEnable->Trigger();
    EXPECT_TRUE(Spawned().empty());
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 2u);
}
