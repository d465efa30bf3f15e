#pragma once
// One hit of a 2D query: the collider, where and at which fraction of the way it was met, and the
// surface normal there. A hit without a collider means "nothing".
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Collider2D;
class Transform;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;

    Transform* transform() const;
    explicit operator bool() const { return static_cast<bool>(collider); }
};

} // namespace engine
