#include "engine/Debug.h"

#include "engine/Engine.h"
#include "engine/StartupHooks.h"

namespace engine {

namespace {
std::vector<Debug::Line>& Lines() {
    static std::vector<Debug::Line> lines;
    return lines;
}
ENGINE_STARTUP_HOOK(StartupPhase::SubsystemRegistration, "Debug lines reset", [] { Lines().clear(); });
} // namespace

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest) {
    detail::AssertMainThread("Debug::DrawLine");
    Lines().push_back({start, end, color, duration, depthTest});
}

std::vector<Debug::Line> Debug::DrawnLines() { return Lines(); }

void Debug::ClearLines() { Lines().clear(); }

} // namespace engine
