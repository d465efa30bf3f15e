#pragma once
// Every object of one engine: it owns them, numbers them and frees them. Engine-internal; code makes
// objects through their own factories (GameObject::Create, Material::Create, ...).
#include "engine/Object.h"

#include <memory>
#include <unordered_map>
#include <utility>

namespace engine {

class ObjectRegistry {
public:
    template <class T, class... Args>
    T* Create(Args&&... args) {
        auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* object = owned.get();
        Adopt(std::move(owned));
        return object;
    }
    // Takes ownership and gives the object the next instance id.
    Object* Adopt(std::unique_ptr<Object> object);
    // The object's destructor clears its Refs; an object the registry does not own is left alone.
    void Free(Object* object);
    // Frees every object (the end of the run).
    void Clear() { _objects.clear(); }

private:
    int _nextInstanceId = 1;
    std::unordered_map<Object*, std::unique_ptr<Object>> _objects;
};

} // namespace engine
