#pragma once
// Debug drawing: lines that a real engine would draw in its scene view for a while. Nothing is drawn
// here; the lines are recorded (per run) so that tests can read them.
#include "engine/Color.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

class Debug {
public:
    struct Line {
        Vector3 start, end;
        Color color;
        float duration = 0;
        bool depthTest = true;
    };

    static void DrawLine(Vector3 start, Vector3 end, Color color = Color::white(), float duration = 0.0f,
                         bool depthTest = true);
    // The lines drawn since the run began (or since ClearLines).
    static std::vector<Line> DrawnLines();
    static void ClearLines();
};

} // namespace engine
