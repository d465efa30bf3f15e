/*
 * Owns objects in a map keyed by their own address, so Free can find the owner from a plain
 * pointer.
 */
#include "engine/ObjectRegistry.h"

namespace engine {

Object* ObjectRegistry::Adopt(std::unique_ptr<Object> object) {
    // Read before the move below, which leaves the parameter empty.
    Object* raw = object.get();
    raw->_instanceId = _nextInstanceId++;
    _objects.emplace(raw, std::move(object));
    return raw;
}

void ObjectRegistry::Free(Object* object) {
    auto it = _objects.find(object);
    // Erasing the entry runs the object's destructor.
    if (it != _objects.end()) _objects.erase(it);
}

} // namespace engine
