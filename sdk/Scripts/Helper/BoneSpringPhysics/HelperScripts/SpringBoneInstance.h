#pragma once
// Marks a bone that SpringBoneAssigner equips with a spring.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Helper::BoneSpringPhysics {

class SpringBoneInstance : public engine::Component {};

} // namespace VantorSDK::Scripts::Helper::BoneSpringPhysics

RT_TYPE_NAME(VantorSDK::Scripts::Helper::BoneSpringPhysics::SpringBoneInstance,
             "VantorSDK.Scripts.Helper.BoneSpringPhysics.SpringBoneInstance")
