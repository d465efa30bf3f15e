/*
 * Records drawn lines in a list kept for the run and hands out copies, so a result already taken
 * does not change with later DrawLine or ClearLines calls.
 */
#include "engine/Debug.h"

#include "engine/Engine.h"
#include "engine/RunStatic.h"

namespace engine {

namespace {
// The lines of the run.
RunStatic<std::vector<Debug::Line>> g_lines;
std::vector<Debug::Line>& Lines() { return *g_lines; }
} // namespace

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest) {
    detail::AssertMainThread("Debug::DrawLine");
    Lines().push_back({start, end, color, duration, depthTest});
}

std::vector<Debug::Line> Debug::DrawnLines() { return Lines(); }

void Debug::ClearLines() { Lines().clear(); }

} // namespace engine
