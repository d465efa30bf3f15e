/*
 * Walks the parent chain to turn stored local placement into world placement and back, and keeps
 * the order of siblings. Nothing is cached: world values are composed again on each call, at a
 * cost that grows with depth. The setters convert a world value into the parent's space, store it
 * as local and call Changed(), so that results derived from placements can be seen to be stale.
 * Changes of parent go through the engine's hierarchy, while reordering edits the child or scene
 * root list directly.
 */
#include "engine/Transform.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/Hierarchy.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Engine::Current().hierarchy(detail::Key()).SetParent(this, parent, worldPositionStays);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so a transform counts as a child of itself. A null ancestor
// gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw rt::ArgumentOutOfRangeException("index", "Transform child out of bounds");
    return _children[static_cast<size_t>(index)];
}

// Without a parent the index is the place among the scene's root objects, or 0 if there is no
// scene or the object is not in its list.
int Transform::GetSiblingIndex() const {
    if (!_parent) {
        auto* scene = gameObject()->_scene;
        if (!scene) return 0;
        auto it = std::find(scene->roots.begin(), scene->roots.end(), gameObject());
        return it == scene->roots.end() ? 0 : static_cast<int>(it - scene->roots.begin());
    }
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

namespace {
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the index refers to the list without the item: moving a in [a,
    // b, c] to 5 leaves [b, c], clamps to 2 and gives [b, c, a].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
} // namespace

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        MoveTo(_parent->_children, this, index);
    } else if (auto* scene = gameObject()->_scene) {
        MoveTo(scene->roots, gameObject(), index);
    }
}

// Relies on MoveTo clamping the large index to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
    // Iterates over a copy, because reparenting a child takes it out of _children.
    auto children = _children;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

// Takes one name per round and the first child that matches, without going back to try a later
// sibling of the same name. An empty path gives null, and a trailing slash is ignored: "a/" finds
// a.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    // Each level scales, then rotates, then moves, from the innermost outwards; another order
    // would give a different point.
    for (const Transform* t = this; t; t = t->_parent)
        point = t->_localPosition + t->_localRotation * Vector3::Scale(t->_localScale, point);
    return point;
}

namespace {
// A scale of 0 flattens an axis and cannot be undone, so that component becomes 0 instead of
// infinity or NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
Vector3 Divide(Vector3 v, Vector3 s) { return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)}; }
} // namespace

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    // The recursion undoes the outermost level first; then this level is undone in reverse order:
    // position, rotation, scale.
    if (_parent) point = _parent->InverseTransformPoint(point);
    return Divide(Quaternion::Inverse(_localRotation) * (point - _localPosition), _localScale);
}

Vector3 Transform::TransformVector(Vector3 vector) const {
    for (const Transform* t = this; t; t = t->_parent) vector = t->_localRotation * Vector3::Scale(t->_localScale, vector);
    return vector;
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    if (_parent) vector = _parent->InverseTransformVector(vector);
    return Divide(Quaternion::Inverse(_localRotation) * vector, _localScale);
}

Vector3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vector3 position) {
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    Changed();
}

Quaternion Transform::rotation() const {
    Quaternion q = _localRotation;
    for (const Transform* t = _parent; t; t = t->_parent) q = t->_localRotation * q;
    return q;
}

void Transform::SetRotation(Quaternion rotation) {
    // World rotation is parent * local, so the inverse of the parent's goes on the left.
    _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * rotation : rotation).normalized();
    Changed();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent) s = Vector3::Scale(t->_localScale, s);
    return s;
}

} // namespace engine
