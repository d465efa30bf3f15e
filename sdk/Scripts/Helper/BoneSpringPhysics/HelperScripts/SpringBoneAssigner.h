#pragma once
// Editor actions that equip a character's bone hierarchy with the spring-bone kit: mark the bones below
// the marked ones, turn every marker into a spring bone handed to the manager, or take them all off.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "platform/springbones/SpringBones.h"
#include "runtime/TypeName.h"

#include <vector>

namespace VantorSDK::Scripts::Helper::BoneSpringPhysics {

class SpringBoneInstance;

class SpringBoneAssigner : public engine::Component {
public:
    engine::Ref<platform::springbones::SpringManager> springManager;
    engine::Vector3 targetBoneAxis{0, 1, 0};

    // Marks, below every marker of the scene, each bone that has children of its own (and so on down);
    // the markers there were at the start.
    std::vector<SpringBoneInstance*> GetParentInstances();
    // Gives every marked bone a spring (its first child, targetBoneAxis, every collider of the scene),
    // drops the markers, and hands the manager the new bones in that order.
    void MarkChildren();
    // Takes every marker and every spring bone of the scene off at once.
    void RemoveAllSprings();
};

} // namespace VantorSDK::Scripts::Helper::BoneSpringPhysics

RT_TYPE_NAME(VantorSDK::Scripts::Helper::BoneSpringPhysics::SpringBoneAssigner,
             "VantorSDK.Scripts.Helper.BoneSpringPhysics.SpringBoneAssigner")
