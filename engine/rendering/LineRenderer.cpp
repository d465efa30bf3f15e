/*
 * Guards single points of a line's list: an index outside the current count raises instead of
 * growing the list, so callers set the count before they fill in points.
 */
#include "engine/rendering/LineRenderer.h"

#include "runtime/Exceptions.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) throw rt::ArgumentOutOfRangeException("index");
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) throw rt::ArgumentOutOfRangeException("index");
    _positions[static_cast<size_t>(index)] = position;
}

} // namespace engine
