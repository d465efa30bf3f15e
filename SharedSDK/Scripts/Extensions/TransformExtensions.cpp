/*
 * Destroys children, builds hierarchy paths and converts rectangles between local and world space.
 * The placeholder and tag variants narrow the same walk, which runs over a snapshot of the direct
 * children and leaves the actual destroying to EngineObjectExtensions. Destroying and testing
 * ignore a null transform, while the path and rectangle functions throw for it.
 */
#include "SharedSDK/Scripts/Extensions/TransformExtensions.h"

#include "SharedSDK/Scripts/Extensions/EngineObjectExtensions.h"
#include "engine/Ref.h"
#include "runtime/Exceptions.h"

#include <vector>

namespace SharedSDK::Scripts::Extensions {

namespace {
// The children as they are now: an immediate destroy (outside play) shrinks the list under a walk by
// index, which would skip every other child.
std::vector<engine::Ref<engine::GameObject>> ChildObjects(const engine::Transform* t) {
    // Refs and not raw pointers, because destroying one child may take a later one with it; the
    // callers test each Ref before use.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (auto* child : t->children()) children.emplace_back(child->gameObject());
    return children;
}
} // namespace

void TransformExtensions::DestroyAllChildren(engine::Transform* t) {
    if (!t) return;
    for (auto& child : ChildObjects(t))
        if (child) EngineObjectExtensions::SmartDestroy(child.Get());
}

void TransformExtensions::DestroyAllChildrenWithTag(engine::Transform* t, std::string_view tag) {
    if (!t) return;
    // The tag is read during the walk and not when the snapshot is taken, so the test for a live
    // child has to come first.
    for (auto& child : ChildObjects(t))
        if (child && child->CompareTag(tag)) EngineObjectExtensions::SmartDestroy(child.Get());
}

void TransformExtensions::DestroyPlaceholderChildren(engine::Transform* t) { DestroyAllChildrenWithTag(t, kPlaceholderTag); }

bool TransformExtensions::IsPlaceholder(const engine::Transform* t) { return t && t->CompareTag(kPlaceholderTag); }

void TransformExtensions::SafeDestroyGo(engine::Transform* t) {
    if (t && t->gameObject()) EngineObjectExtensions::SafeDestroy(t->gameObject());
}

std::string TransformExtensions::GetPath(const engine::Transform* t) {
    if (!t) throw rt::ArgumentNullException("t");
    std::string path = t->name();
    // Each ancestor is put in front, so the walk from child to root yields a path that reads from
    // the root down.
    for (auto* p = t->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

engine::Rect TransformExtensions::TransformRect(const engine::Transform* t, const engine::Rect& r) {
    if (!t) throw rt::ArgumentNullException("t");
    auto corner = t->TransformPoint({r.x, r.y, 0});
    // A size is a direction: scale and rotation apply to it but position does not, which is why it
    // does not go through TransformPoint. Under rotation, width or height can come out negative.
    auto size = t->TransformVector({r.width, r.height, 0});
    return {corner.x, corner.y, size.x, size.y};
}

engine::Rect TransformExtensions::InverseTransformRect(const engine::Transform* t, const engine::Rect& r) {
    if (!t) throw rt::ArgumentNullException("t");
    auto corner = t->InverseTransformPoint({r.x, r.y, 0});
    // The same split for the way back, so that for a transform without rotation and with non-zero
    // scale the two functions undo each other.
    auto size = t->InverseTransformVector({r.width, r.height, 0});
    return {corner.x, corner.y, size.x, size.y};
}

} // namespace SharedSDK::Scripts::Extensions
