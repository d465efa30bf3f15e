/*
 * Works in two steps on the whole scene: GetParentInstances spreads markers down the hierarchy,
 * then MarkChildren swaps each marker for a configured spring bone. The markers are the only state
 * passed between the steps.
 */
#include "sdk/Scripts/Helper/BoneSpringPhysics/HelperScripts/SpringBoneAssigner.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "sdk/Scripts/Helper/BoneSpringPhysics/HelperScripts/SpringBoneInstance.h"

namespace VantorSDK::Scripts::Helper::BoneSpringPhysics {

using platform::springbones::SpringBone;
using platform::springbones::SpringCollider;

namespace {
void MarkBelow(engine::Transform* bone) {
    for (int i = 0; i < bone->childCount(); ++i) {
        auto* child = bone->GetChild(i);
        // Leaves get no marker. A child already marked is skipped with its subtree, because
        // GetParentInstances starts a walk from that marker itself.
        if (child->childCount() == 0 || child->gameObject()->GetComponent<SpringBoneInstance>()) continue;
        child->gameObject()->AddComponent<SpringBoneInstance>();
        MarkBelow(child);
    }
}
} // namespace

std::vector<SpringBoneInstance*> SpringBoneAssigner::GetParentInstances() {
    // Collected before any marking, so the markers added below are not in the result.
    auto found = engine::Object::FindObjectsOfType<SpringBoneInstance>();
    for (auto* marker : found) MarkBelow(marker->transform());
    return found;
}

void SpringBoneAssigner::MarkChildren() {
    std::vector<engine::Ref<SpringCollider>> colliders;
    for (auto* collider : engine::Object::FindObjectsOfType<SpringCollider>()) colliders.emplace_back(collider);
    std::vector<engine::Ref<SpringBone>> bones;
    for (auto* marker : engine::Object::FindObjectsOfType<SpringBoneInstance>()) {
        auto* object = marker->gameObject();
        auto* bone = object->AddComponent<SpringBone>();
        // A leaf marked by hand has no child to point to, so its reference stays unset.
        if (object->transform()->childCount() > 0) bone->child = object->transform()->GetChild(0);
        bone->boneAxis = targetBoneAxis;
        bone->colliders = colliders;
        engine::Object::DestroyImmediate(marker);
        bones.emplace_back(bone);
    }
    // Replaces the manager's list and does not append to it; without a manager the bones keep
    // their springs all the same.
    if (springManager) springManager->springBones = std::move(bones);
}

void SpringBoneAssigner::RemoveAllSprings() {
    for (auto* marker : engine::Object::FindObjectsOfType<SpringBoneInstance>()) engine::Object::DestroyImmediate(marker);
    for (auto* bone : engine::Object::FindObjectsOfType<SpringBone>()) engine::Object::DestroyImmediate(bone);
}

} // namespace VantorSDK::Scripts::Helper::BoneSpringPhysics
