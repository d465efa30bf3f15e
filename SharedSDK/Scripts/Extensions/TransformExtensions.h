#pragma once
// Walking and editing a transform's hierarchy.
#include "engine/Math.h"
#include "engine/Transform.h"
#include "runtime/TypeName.h"

#include <string>
#include <string_view>

namespace SharedSDK::Scripts::Extensions {

class TransformExtensions {
public:
    TransformExtensions() = delete;

    static constexpr const char* kPlaceholderTag = "Placeholder";

    // SmartDestroy of every child's object (the children as they were at the call); nothing for null.
    static void DestroyAllChildren(engine::Transform* t);
    // The same for the direct children with the tag.
    static void DestroyAllChildrenWithTag(engine::Transform* t, std::string_view tag);
    // Removes the children tagged "Placeholder" that an editor layout left in a container.
    static void DestroyPlaceholderChildren(engine::Transform* t);
    static bool IsPlaceholder(const engine::Transform* t);
    static void SafeDestroyGo(engine::Transform* t);
    // "Root/Child/t"; null: ArgumentNullException "t".
    static std::string GetPath(const engine::Transform* t);
    // Corner by the point transform, size by the vector transform (local to world); null: "t".
    static engine::Rect TransformRect(const engine::Transform* t, const engine::Rect& r);
    static engine::Rect InverseTransformRect(const engine::Transform* t, const engine::Rect& r);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::TransformExtensions, "SharedSDK.Scripts.Extensions.TransformExtensions")
