#pragma once
// Draws a line through a list of points, in world space or in the object's local space.
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/rendering/Renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Growing adds points at the origin; shrinking drops the last ones. Negative counts count as 0.
    void SetPositionCount(int count);
    // Raises ArgumentOutOfRangeException outside [0, positionCount).
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    const std::vector<Vector3>& GetPositions() const { return _positions; }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::white(), endColor = Color::white();

private:
    std::vector<Vector3> _positions{{0, 0, 0}, {0, 0, 1}};
};

} // namespace engine
