#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy: a parent and ordered
// children. Local values are stored; world values are composed through the parents on demand.
#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
public:
    Transform* parent() const { return _parent; }
    // Worldpositionstays keeps the world position, rotation and (as far as possible) scale; otherwise the
    // local values stay. A parent in another scene moves the object to that scene; a parent that is not
    // active deactivates it in the hierarchy. Parenting under itself or a descendant is refused with an
    // error line.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;

    int childCount() const { return static_cast<int>(_children.size()); }
    // Raises ArgumentOutOfRangeException outside [0, childCount).
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // A child by name, or a path of names "a/b/c" below this transform; inactive children count too.
    Transform* Find(std::string_view path) const;

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) {
        _localPosition = position;
        Changed();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) {
        _localRotation = rotation.normalized();
        Changed();
    }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) {
        _localRotation = Quaternion::Euler(degrees);
        Changed();
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        _localScale = scale;
        Changed();
    }

    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale, ignoring skew from rotated non-uniform parents.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation) {
        SetPosition(position);
        SetRotation(rotation);
    }

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    // Local point to world point (position, rotation and scale of every level).
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    // Local direction to world direction (rotation only).
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(rotation()) * direction;
    }
    // Local vector to world vector (rotation and scale, no position).
    Vector3 TransformVector(Vector3 vector) const;
    Vector3 InverseTransformVector(Vector3 vector) const;

    void Translate(Vector3 translation) { SetPosition(position() + translation); }
    // Rotates by Euler angles about the local axes.
    void Rotate(Vector3 eulerDegrees) {
        _localRotation = (_localRotation * Quaternion::Euler(eulerDegrees)).normalized();
        Changed();
    }

    const std::vector<Transform*>& children() const { return _children; }

    // Counts the changes of any transform's local position, rotation, scale or parent (main thread): what
    // is worked out from world placements holds while the count stays the same.
    static std::uint64_t changeCount() { return s_changes; }

protected:
    Transform() = default;

private:
    friend class Engine;
    friend class Destruction;
    friend class Hierarchy;
    friend class Lifecycle;
    friend class ObjectRegistry;
    friend class GameObject;

    static void Changed() { ++s_changes; }
    static inline std::uint64_t s_changes = 0;

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
};

} // namespace engine
