#pragma once
// The pinwheel's lightning bolt: a line of 10 points from pos1 to pos2 (world coordinates), redrawn at
// the end of every frame with its 8 inner points moved up or down by Perlin noise (by less than one
// unit); the bolt removes itself 0.5 s after it starts.
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

#include <array>

namespace engine {
class LineRenderer;
}

namespace Tessary::Scripts::Effects {

class Lightning : public engine::Component {
public:
    static constexpr int kPoints = 10;
    static constexpr float kLifetime = 0.5f;

    std::array<engine::Vector2, kPoints> posList{};
    // Looked up at start.
    engine::Ref<engine::LineRenderer> line;
    // Not read.
    float amplitude = 5;
    engine::Vector2 pos1, pos2;
    // Whether the inner points are displaced.
    bool perlin = true;

    // The two ends (the depth is dropped).
    void SetLight(engine::Vector2 position1, engine::Vector2 position2);
    void SetLight(engine::Vector3 position1, engine::Vector3 position2) {
        SetLight(engine::Vector2{position1.x, position1.y}, engine::Vector2{position2.x, position2.y});
    }

    void Start() override;

private:
    engine::Routine Draw();
    void DrawOnce();
};

} // namespace Tessary::Scripts::Effects

RT_TYPE_NAME(Tessary::Scripts::Effects::Lightning, "Tessary.Scripts.Effects.Lightning")
