#pragma once
// Templates of objects (what an editor saves as prefabs): a builder registered by name that makes an
// object, with its components and children, under a given parent. Object::Instantiate runs the builder
// with wakes held back, names the result "<name>(Clone)", then wakes what it built, so that the
// builder's field values are in place before Awake, as for objects loaded with a scene.
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Prefab {
public:
    // Builds the template's root under the parent (null: the active scene's root) and returns it.
    using Builder = std::function<GameObject*(Transform* parent)>;

    Prefab() = default;
    // A reference to a registered template by name (looked up when instantiated).
    explicit Prefab(std::string name) : _name(std::move(name)) {}

    static Prefab Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    const std::string& name() const { return _name; }
    explicit operator bool() const { return !_name.empty(); }
    friend bool operator==(const Prefab&, const Prefab&) = default;

private:
    std::string _name;
};

} // namespace engine
