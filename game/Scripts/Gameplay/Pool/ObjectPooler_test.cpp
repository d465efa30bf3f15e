/*
 * Runs the pool inside a booted engine, with templates registered in code and settings written as
 * a JSON resource. Each test calls Boot first, because it registers the templates and starts the
 * scene that sets pool and field, both null until then. The tests then compare the number of
 * listed copies per name, the objects handed out and the logged errors, through filling, reuse,
 * re-enabling, bad settings and the unloading of a scene.
 */
#include "game/Scripts/Gameplay/Pool/ObjectPooler.h"

#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/Pool/PoolBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Tessary::Scripts::Items::Item;
using Tessary::Scripts::LevelHandle::Field;
using Tessary::Scripts::Pool::ObjectPooler;
using Tessary::Scripts::Pool::PoolBehaviour;
using engine::GameObject;
using engine::LogType;

class ObjectPoolerTest : public engine::testing::EngineTest {
protected:
    // The default entries cover three cases: Gem may expand, Rare has one copy and may not, and
    // Loose names no holder.
    void Boot(const std::string& settings = R"({"itemsToPool": [
            {"objectToPool": "Blocks/Gem", "poolName": "Gems", "amountToPool": 3, "shouldExpand": true},
            {"objectToPool": "Blocks/Rare", "poolName": "Gems", "amountToPool": 1},
            {"objectToPool": "Blocks/Loose", "amountToPool": 1}]})") {
        if (!settings.empty()) fx.WriteResource("Settings/PoolSettings.json", settings);
        fx.Create();
        engine::Prefab::Register("Blocks/Gem", [](engine::Transform* parent) {
            auto* gem = GameObject::Create("Gem", parent);
            // Needed for reuse, since the pool passes over an item whose canBePooled is off; Stuck
            // below leaves it unset.
            gem->AddComponent<Item>()->canBePooled = true;
            return gem;
        });
        engine::Prefab::Register("Blocks/Rare", [](engine::Transform* parent) {
            auto* rare = GameObject::Create("Rare", parent);
            rare->AddComponent<Item>()->canBePooled = true;
            return rare;
        });
        engine::Prefab::Register("Blocks/Loose", [](engine::Transform* parent) { return GameObject::Create("Loose", parent); });
        // Held by the board: never handed out again.
        engine::Prefab::Register("Blocks/Stuck", [](engine::Transform* parent) {
            auto* stuck = GameObject::Create("Stuck", parent);
            stuck->AddComponent<Item>();
            auto* marker = stuck->AddComponent<PoolBehaviour>();
            marker->poolName = "Gems";
            marker->amountToPool = 1;
            marker->shouldExpand = true;
            return stuck;
        });
        // A template that pools itself, moved under a scene object at its own scale.
        engine::Prefab::Register("Prefabs/Spark", [](engine::Transform* parent) {
            auto* spark = GameObject::Create("Spark", parent);
            spark->transform()->SetLocalScale({2, 2, 2});
            auto* marker = spark->AddComponent<PoolBehaviour>();
            marker->poolName = "Effects";
            marker->amountToPool = 2;
            marker->parentPath = "Canvas/Effects";
            return spark;
        });
        // Without a pool component: not pooled.
        engine::Prefab::Register("Prefabs/Arrow", [](engine::Transform* parent) { return GameObject::Create("Arrow", parent); });
        fx.Boot([this](engine::Scene) {
            // Canvas/Effects has to exist by the time the pool makes its copies, otherwise the
            // Spark copies would stay under their holder. The half scale makes a lost template
            // scale visible, as 4 instead of 2.
            auto* canvas = GameObject::Create("Canvas");
            canvas->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
            GameObject::Create("Effects", canvas->transform());
            pool = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
            field = GameObject::Create("Field")->AddComponent<Field>();
        });
    }
    int Count(const std::string& name) const {
        // A copy destroyed since the pool last cleaned its list leaves an empty reference there,
        // so that is tested before the name is read.
        return static_cast<int>(std::count_if(pool->pooledObjects.begin(), pool->pooledObjects.end(),
                                              [&](const auto& pooled) { return pooled && pooled->itemName == name; }));
    }
    ObjectPooler* pool = nullptr;
    Field* field = nullptr;
};

TEST_F(ObjectPoolerTest, ThePoolMakesItsCopiesFromTheSettingsAndFromTemplatesThatPoolThemselves) {
    Boot();
    EXPECT_EQ(ObjectPooler::Instance(), pool);
    EXPECT_EQ(Count("Gem"), 3);
    EXPECT_EQ(Count("Rare"), 1);
    EXPECT_EQ(Count("Loose"), 1);
    EXPECT_EQ(Count("Stuck"), 1);
    EXPECT_EQ(Count("Spark"), 2);
    // Arrow has neither a settings entry nor a pool component, so being in a scanned folder is not
    // enough.
    EXPECT_EQ(Count("Arrow"), 0);
    for (const auto& pooled : pool->pooledObjects) {
        GameObject* copy = pooled->gameObject();
        EXPECT_EQ(copy->name(), pooled->itemName); // named like the template, no "(Clone)"
        EXPECT_FALSE(copy->activeSelf());
    }
    // Settings entries are filled before the templates that pool themselves, so the first listed
    // copy is a Gem.
    GameObject* gem = pool->pooledObjects[0]->gameObject();
    EXPECT_EQ(gem->transform()->parent()->gameObject()->name(), "Gems");
    EXPECT_EQ(gem->transform()->parent()->parent()->gameObject()->name(), "Pooled Objects");
    // A copy with a scene path lives there, keeping the template's scale.
    GameObject* spark = GameObject::Find("Canvas/Effects/Spark");
    ASSERT_EQ(spark, nullptr); // switched off: found through its parent instead
    engine::Transform* effects = GameObject::Find("Canvas/Effects")->transform();
    ASSERT_EQ(effects->childCount(), 2);
    EXPECT_EQ(effects->GetChild(0)->localScale(), engine::Vector3(2, 2, 2));
    // An entry without a holder name says so.
    EXPECT_TRUE(fx.HasLine(LogType::Error, "ObjectPooler: name was empty: name = Loose"));
}

TEST_F(ObjectPoolerTest, CopiesAreHandedOutOnceAndMoreAreMadeOnlyWhereTheEntryMayExpand) {
    Boot();
    std::vector<GameObject*> taken;
    // Three calls use up the prepared copies and two more make the entry expand, giving five in
    // all. The set below shows that none was handed out twice.
    for (int i = 0; i < 5; ++i) taken.push_back(pool->GetPooledObject("Gem"));
    for (auto* gem : taken) {
        ASSERT_NE(gem, nullptr);
        EXPECT_TRUE(gem->activeSelf());
    }
    EXPECT_EQ(std::set<GameObject*>(taken.begin(), taken.end()).size(), 5u);
    EXPECT_EQ(Count("Gem"), 5);

    EXPECT_NE(pool->GetPooledObject("Rare"), nullptr);
    EXPECT_EQ(pool->GetPooledObject("Rare"), nullptr); // no expansion
    EXPECT_EQ(Count("Rare"), 1);
    // An item the pool may not hand out is skipped (and its entry makes a new copy).
    GameObject* firstStuck = nullptr;
    for (const auto& pooled : pool->pooledObjects)
        if (pooled->itemName == "Stuck") firstStuck = pooled->gameObject();
    // The prepared copy is off but its item forbids pooling, so the entry expands. The new copy is
    // returned without that check, although its item is set up the same way.
    GameObject* stuck = pool->GetPooledObject("Stuck");
    EXPECT_EQ(Count("Stuck"), 2);
    EXPECT_NE(stuck, firstStuck);

    // Returned copies are handed out again; canBeActive takes one in use; inactive on request.
    pool->PutBack(taken[0]);
    // The other four Gems are still on, so the returned copy is the only free one and no new copy
    // is made.
    EXPECT_EQ(pool->GetPooledObject("Gem", nullptr, false), taken[0]);
    EXPECT_FALSE(taken[0]->activeSelf());
    // The single Rare copy is already on, so only canBeActive lets this call succeed.
    GameObject* inUse = pool->GetPooledObject("Rare", nullptr, true, true);
    ASSERT_NE(inUse, nullptr);
    EXPECT_TRUE(inUse->activeSelf());

    // The board asks by name and says when the pool has none.
    EXPECT_EQ(field->GetPooledObject("Nothing"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Nothing not found in pool"));
    // Rare exists but its one copy is in use and may not be added to, which the board reports just
    // like an unknown name.
    EXPECT_EQ(field->GetPooledObject("Rare"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Rare not found in pool"));
}

TEST_F(ObjectPoolerTest, SwitchingThePoolOffAndOnMakesOnlyTheMissingCopies) {
    Boot();
    GameObject* gone = pool->pooledObjects[0]->gameObject();
    // Leaves a dead reference in the list. Switching on again drops it before counting, finds two
    // Gems and makes one.
    engine::Object::DestroyImmediate(gone);
    // Switched-off copies count as existing, so Spark must stay at two and not grow to four.
    pool->HideObjects("Spark");
    pool->gameObject()->SetActive(false);
    pool->gameObject()->SetActive(true);
    EXPECT_EQ(Count("Gem"), 3);
    EXPECT_EQ(Count("Spark"), 2);
    EXPECT_EQ(Count("Rare"), 1);

    pool->DestroyObjects("Spark");
    // Destruction is only requested above; the frame lets it take place before the copies are
    // counted.
    fx.Frame();
    EXPECT_EQ(Count("Spark"), 0);
    // The Spark template does not ask to expand, so once its copies are gone nothing replaces them
    // on request.
    EXPECT_EQ(pool->GetPooledObject("Spark"), nullptr);
}

TEST_F(ObjectPoolerTest, WithoutSettingsOnlyTemplatesThatPoolThemselvesArePooled) {
    Boot("");
    EXPECT_TRUE(fx.HasLine(LogType::Error, "ObjectPooler: the pool settings Settings/PoolSettings were not found"));
    // The Gem template has no pool component of its own, so without the settings nothing asks for
    // it, while Spark brings its own amount.
    EXPECT_EQ(Count("Gem"), 0);
    EXPECT_EQ(Count("Spark"), 2);
}

TEST_F(ObjectPoolerTest, AnEntryNamingAnUnknownTemplateIsReportedAndTheRestPooled) {
    // The unknown template comes first, so the Gem count shows that the pool skips that entry and
    // carries on with the next.
    Boot(R"({"itemsToPool": [{"objectToPool": "Blocks/Ghost", "poolName": "Gems", "amountToPool": 2},
                             {"objectToPool": "Blocks/Gem", "poolName": "Gems", "amountToPool": 1}]})");
    EXPECT_TRUE(fx.HasLine(LogType::Error, "ObjectPooler: the template Blocks/Ghost does not exist."));
    EXPECT_EQ(Count("Gem"), 1);
}

TEST_F(ObjectPoolerTest, ThePoolKeepsItsCopiesInItsOwnSceneWhenAnotherSceneIsActive) {
    Boot();
    // A second scene with its own pool, loaded beside the first (which stays active), then the first
    // unloaded: the copies, and what was handed out, go on living with their pool.
    ObjectPooler* beside = nullptr;
    engine::SceneManager::RegisterScene("beside", [&](engine::Scene) {
        beside = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
        // A root name of its own keeps these copies from being put under the first pool's root,
        // which goes away with the first scene.
        beside->rootPoolName = "Beside Pool";
    });
    engine::SceneManager::LoadScene("beside", engine::LoadSceneMode::Additive);
    fx.Frame();
    ASSERT_NE(beside, nullptr);
    const engine::Scene scene = beside->gameObject()->scene();
    // The first scene must still be active here, otherwise the new root would land in the right
    // scene without being moved.
    EXPECT_NE(engine::SceneManager::GetActiveScene(), scene);
    engine::Ref<GameObject> taken(beside->GetPooledObject("Gem"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->scene(), scene);
    // Unloading is asynchronous, so frames are run before the survivors are checked.
    engine::SceneManager::UnloadSceneAsync(pool->gameObject()->scene());
    fx.Frames(2);
    EXPECT_TRUE(taken);
    // Count reads through this member, and the first pool went with its scene.
    pool = beside;
    // (Copies placed under an object of the other scene by their own path went with it.)
    EXPECT_EQ(Count("Gem"), 3);
    EXPECT_EQ(Count("Rare"), 1);
    EXPECT_EQ(Count("Stuck"), 1);
}

} // namespace
