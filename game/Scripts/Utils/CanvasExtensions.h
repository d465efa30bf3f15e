#pragma once
// Screen and interface helpers of the puzzle.
#include "engine/Math.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
} // namespace engine

namespace Tessary::Scripts::Utils {

class CanvasExtensions {
public:
    // The interface's raycast at the pointer's current position hits at least one element.
    static bool IsPointerOverUIObject();
    // The canvas-local position of a world point: its viewport position (through camera, or the main
    // camera) times the canvas size, minus half the canvas size. Zero without a camera or canvas.
    static engine::Vector2 WorldToCanvas(const engine::Canvas* canvas, engine::Vector3 world_position,
                                         const engine::Camera* camera = nullptr);
    // The rectangle's bottom-left world corner, with its size scaled by its world scale.
    static engine::Rect GetWorldRect(const engine::RectTransform* rt);
};

} // namespace Tessary::Scripts::Utils
