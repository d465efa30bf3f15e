/*
 * Builds a small character in a scene, runs the assigner's actions on it and looks up which
 * objects carry markers or springs. Results are compared as sets of object names, so the order in
 * which the scene search returns components does not matter. Counts are checked separately,
 * because a set would hide a component added twice.
 */
#include "sdk/Scripts/Helper/BoneSpringPhysics/HelperScripts/SpringBoneAssigner.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Helper/BoneSpringPhysics/HelperScripts/SpringBoneInstance.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace VantorSDK::Scripts::Helper::BoneSpringPhysics;
using platform::springbones::SpringBone;
using platform::springbones::SpringCollider;
using platform::springbones::SpringManager;

namespace {

// A character: Hips (marked) with Spine -> Chest -> Head (a leaf), a leaf Tail; Hair (marked) with a
// leaf Strand; two colliders.
class SpringBoneAssignerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The scene is built inside the boot callback, which also fills in manager and assigner
        // for the tests.
        fx.Boot([this](engine::Scene) {
            auto* hips = Bone("Hips", nullptr);
            hips->AddComponent<SpringBoneInstance>();
            auto* spine = Bone("Spine", hips);
            auto* chest = Bone("Chest", spine);
            Bone("Head", chest);
            Bone("Tail", hips);
            auto* hair = Bone("Hair", nullptr);
            hair->AddComponent<SpringBoneInstance>();
            Bone("Strand", hair);
            engine::GameObject::Create("Left Hand")->AddComponent<SpringCollider>();
            engine::GameObject::Create("Right Hand")->AddComponent<SpringCollider>();
            auto* rig = engine::GameObject::Create("Rig");
            manager = rig->AddComponent<SpringManager>();
            assigner = rig->AddComponent<SpringBoneAssigner>();
            assigner->springManager = manager;
            // Differs from the default axis (0, 1, 0), so the later check proves that the setting
            // reaches the bones.
            assigner->targetBoneAxis = {1, 0, 0};
        });
    }
    // A null parent makes the bone a root of the scene.
    static engine::GameObject* Bone(const char* name, engine::GameObject* parent) {
        return engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
    static std::set<std::string> Named(const std::vector<engine::GameObject*>& objects) {
        std::set<std::string> names;
        for (auto* o : objects) names.insert(o->name());
        return names;
    }
    // The names of the objects that carry at least one T, anywhere in the scene.
    template <class T>
    static std::set<std::string> Carrying() {
        std::vector<engine::GameObject*> objects;
        for (auto* c : engine::Object::FindObjectsOfType<T>()) objects.push_back(c->gameObject());
        return Named(objects);
    }

    SpringManager* manager = nullptr;
    SpringBoneAssigner* assigner = nullptr;
};

} // namespace

TEST_F(SpringBoneAssignerTest, MarkingReachesEveryBoneWithChildrenBelowTheMarkedOnes) {
    std::vector<engine::GameObject*> found;
    for (auto* marker : assigner->GetParentInstances()) found.push_back(marker->gameObject());
    // Only the two markers placed by hand are returned, although four bones are marked afterwards.
    EXPECT_EQ(Named(found), (std::set<std::string>{"Hips", "Hair"}));
    // Leaves (Head, Tail, Strand) stay unmarked.
    EXPECT_EQ(Carrying<SpringBoneInstance>(), (std::set<std::string>{"Hips", "Spine", "Chest", "Hair"}));
    // Marking again adds nothing twice.
    assigner->GetParentInstances();
    // The second call starts from all four markers: Hips skips Spine, Spine skips Chest, and Chest
    // and Hair have only leaves, so the count stays at 4.
    EXPECT_EQ(engine::Object::FindObjectsOfType<SpringBoneInstance>().size(), 4u);
}

TEST_F(SpringBoneAssignerTest, EveryMarkerBecomesASpringHandedToTheManagerAndAllComeOffAgain) {
    // Without this step only Hips and Hair would carry markers, and two springs would result
    // instead of four.
    assigner->GetParentInstances();
    assigner->MarkChildren();
    EXPECT_TRUE(engine::Object::FindObjectsOfType<SpringBoneInstance>().empty());
    ASSERT_EQ(manager->springBones.size(), 4u);
    std::vector<engine::GameObject*> equipped;
    for (const auto& bone : manager->springBones) {
        // Fatal checks, because the lines after them dereference the bone and its child.
        ASSERT_TRUE(bone);
        equipped.push_back(bone->gameObject());
        ASSERT_TRUE(bone->child);
        EXPECT_EQ(bone->child.Get(), bone->transform()->GetChild(0));
        EXPECT_EQ(bone->boneAxis.x, 1);
        EXPECT_EQ(bone->boneAxis.y, 0);
        // Both hands' colliders go to every bone, whichever part of the character it belongs to.
        EXPECT_EQ(bone->colliders.size(), 2u);
    }
    EXPECT_EQ(Named(equipped), (std::set<std::string>{"Hips", "Spine", "Chest", "Hair"}));
    // No object outside the manager's list has received a spring.
    EXPECT_EQ(Carrying<SpringBone>(), Named(equipped));

    engine::GameObject::Find("Tail")->AddComponent<SpringBoneInstance>(); // a marker not yet turned into a spring
    // The scene now holds four springs and one fresh marker, so both kinds have something to
    // remove.
    assigner->RemoveAllSprings();
    EXPECT_TRUE(engine::Object::FindObjectsOfType<SpringBone>().empty());
    EXPECT_TRUE(engine::Object::FindObjectsOfType<SpringBoneInstance>().empty());
}
