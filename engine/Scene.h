#pragma once
// A handle to a scene. A handle of a scene that has been unloaded reads as invalid.
#include <string>
#include <vector>

namespace engine {

class GameObject;

namespace detail {
struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool isLoaded = false;
    std::vector<GameObject*> roots; // in order
};
} // namespace detail

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : _handle(handle) {}

    // True while the scene is loaded (or loading).
    bool IsValid() const;
    int handle() const { return _handle; }
    // Empty for an invalid handle.
    std::string name() const;
    std::string path() const;
    int buildIndex() const;
    bool isLoaded() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a._handle == b._handle; }

private:
    int _handle = 0;
};

} // namespace engine
