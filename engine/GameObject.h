#pragma once
// A scene object: name, tag, layer, active state, a transform and ordered components, in one scene.
#include "engine/Object.h"
#include "engine/Scene.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class RectTransform;
class Transform;

namespace detail {
// Which per-frame callbacks a component class overrides, found at compile time so that components
// without an update never enter the update lists; and, where the class's own override can be named, a
// direct call of it that logs a failure with the class's name, so the frame's walk calls it without
// reading the object (null: the virtual call, for overrides the engine cannot see).
struct ComponentTraits {
    using Callback = void (*)(Component*);
    int executionOrder = 0;
    bool update = true, lateUpdate = true, fixedUpdate = true;
    Callback updateCall = nullptr, lateUpdateCall = nullptr, fixedUpdateCall = nullptr;
};
// A component not made by AddComponent (an object's transform): every callback through the object.
inline constexpr ComponentTraits kDefaultTraits{};
template <class T>
ComponentTraits TraitsOf();
} // namespace detail

class GameObject final : public Object {
public:
    // A new active object at the root of the active scene, or under the parent (in the parent's scene).
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    // The same with a RectTransform, for UI objects.
    static GameObject* CreateUI(std::string name = "New Game Object", Transform* parent = nullptr);

    // The first active object with that name in the loaded scenes, or a path "a/b/c" from a root.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Transform* transform() const { return _transform; }
    // The transform as a RectTransform, null for plain objects.
    RectTransform* rectTransform() const;
    GameObject* gameObject() { return this; }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Activating wakes and enables the components of the objects that become active; deactivating
    // disables them and stops their routines.
    void SetActive(bool active);

    engine::Scene scene() const;

    // Adds a component; its wake (and enable) run inside the call when the object is active.
    template <class T>
        requires std::is_base_of_v<Component, T>
    T* AddComponent();

    // By dynamic type: T may be a component class, a base of one or an interface.
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object, then its children depth first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors up to the root; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<Component*>& components() const { return _components; }
    // The name of the template this object was built from, empty otherwise.
    const std::string& templateName() const { return _templateName; }

    std::string ToString() const override;

private:
    friend class Engine;
    friend class Destruction;
    friend class TemplateRegistry;
    friend class Hierarchy;
    friend class Lifecycle;
    friend class ObjectRegistry;
    friend class Transform;
    GameObject() = default;

    void AttachComponent(Component* component, const detail::ComponentTraits& traits);

    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    Transform* _transform = nullptr;
    std::vector<Component*> _components;
    detail::SceneData* _scene = nullptr;
    std::string _templateName;
};

} // namespace engine

// The component templates of GameObject are defined at the end of Component.h.
#include "engine/Component.h"
