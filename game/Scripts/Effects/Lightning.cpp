/*
 * Draws a short-lived bolt by rebuilding a polyline over and over. SetLight stores the two ends;
 * Start launches the endless Draw coroutine and schedules the object's destruction. DrawOnce works
 * from the current ends each time, so a later SetLight shows at the next redraw.
 */
#include "game/Scripts/Effects/Lightning.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/YieldInstruction.h"
#include "engine/rendering/LineRenderer.h"

#include <vector>

namespace Tessary::Scripts::Effects {

void Lightning::SetLight(engine::Vector2 position1, engine::Vector2 position2) {
    pos1 = position1;
    pos2 = position2;
}

void Lightning::Start() {
    line = GetComponent<engine::LineRenderer>();
    StartCoroutine(Draw());
    engine::Object::Destroy(gameObject(), kLifetime);
}

engine::Routine Lightning::Draw() {
    for (;;) {
        co_yield engine::WaitForEndOfFrame();
        DrawOnce();
    }
}

void Lightning::DrawOnce() {
    for (int i = 0; i < kPoints; ++i) {
        const float t = static_cast<float>(i) / (kPoints - 1);
        // With ends at x = 0 and x = 9, point 3 has t = 3/9 and lands at x = 3. Both ends are
        // copied directly, so rounding can't shift them.
        engine::Vector2 point = i == 0 ? pos1 : i == kPoints - 1 ? pos2 : pos1 + (pos2 - pos1) * t;
        if (perlin && i > 0 && i < kPoints - 1) {
            const float noise = engine::Mathf::PerlinNoise(engine::Random::value(), engine::Random::value());
            point.y += noise * engine::Random::Range(-1.0f, 1.0f);
        }
        posList[static_cast<size_t>(i)] = point;
    }
    if (!line) return;
    std::vector<engine::Vector3> positions;
    positions.reserve(kPoints);
    for (const engine::Vector2& point : posList) positions.push_back({point.x, point.y, 0});
    line->SetPositionCount(kPoints);
    line->SetPositions(std::move(positions));
}

} // namespace Tessary::Scripts::Effects
