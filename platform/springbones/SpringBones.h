#pragma once
// The spring-bone kit: a SpringBone swings its object towards its child along its axis and keeps clear
// of its colliders; the SpringManager drives the bones in its list. Here the components keep what the
// editor sets on them; nothing moves.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "runtime/TypeName.h"

#include <vector>

namespace platform::springbones {

class SpringCollider : public engine::Component {
public:
    float radius = 0.5f;
};

class SpringBone : public engine::Component {
public:
    engine::Ref<engine::Transform> child;
    engine::Vector3 boneAxis{0, 1, 0};
    std::vector<engine::Ref<SpringCollider>> colliders;
};

class SpringManager : public engine::Component {
public:
    std::vector<engine::Ref<SpringBone>> springBones;
};

} // namespace platform::springbones

RT_TYPE_NAME(platform::springbones::SpringCollider, "SpringBones.SpringCollider")
RT_TYPE_NAME(platform::springbones::SpringBone, "SpringBones.SpringBone")
RT_TYPE_NAME(platform::springbones::SpringManager, "SpringBones.SpringManager")
