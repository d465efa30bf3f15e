#pragma once
// The key to the parts of a run (Engine::objects, lifecycle, scenes, time, ...). The engine's own
// sources include this header; the system's code never does: it reaches the run through the facades
// (GameObject, Component, SceneManager, Time, Application, Resources, ...).
#include "engine/Engine.h"

namespace engine::detail {

struct EngineAccess {
    static EngineKey Key() { return EngineKey(); }
};

inline EngineKey Key() { return EngineAccess::Key(); }

} // namespace engine::detail
