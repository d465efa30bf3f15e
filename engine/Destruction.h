#pragma once
// Destruction in one engine: destroys asked for now or after a delay, queued for the frame's
// deferred-destroy system, and the destroy itself (disable, stop routines, OnDestroy, destroy token
// cancelled, freed; Refs read null). Engine-internal; code calls Object::Destroy.
#include "engine/Ref.h"

#include <utility>
#include <vector>

namespace engine {

class Component;
class Engine;
class GameObject;
class Object;

class Destruction {
public:
    explicit Destruction(Engine& engine) : _engine(engine) {}
    Destruction(const Destruction&) = delete;
    Destruction& operator=(const Destruction&) = delete;

    // Queued for this frame's deferred-destroy system, or for the first one after the delay (scaled time).
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);

    // The frame system: delayed destroys that fell due are queued, then every queued destroy runs.
    void StepDeferredDestroys();

private:
    void DestroyGameObject(GameObject* object);
    void DestroyComponent(Component* component);

    Engine& _engine;
    std::vector<Ref<Object>> _destroyQueue;
    std::vector<std::pair<double, Ref<Object>>> _delayedDestroys;
};

} // namespace engine
