#pragma once
// The level camera. It fits the board into the screen's board area, pans onto it when a level has
// loaded and hands the level on (PrepareTutorial), and shakes on explosions, always from its rest place.
//
// At start (and again for each level played in the same scene, Reinit) the camera waits off to the side
// (x = -1000, z = -20). Once the level's board is built, the first frame sizes the camera: the larger of
// the horizontal fit (board width x 0.54 / screen aspect) and the vertical fit (board height x 0.5 over the
// board area's share of the canvas height). The next frame moves the camera in 4 s so that the board's
// centre appears at the board area's centre; then BeginGame stores the rest place and sets the state.
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
} // namespace engine

namespace Tessary::Scripts::LevelHandle {
class Field;
}

namespace Tessary::Scripts::Camera {

class CameraHandler : public engine::Component {
public:
    static constexpr float kWaitingX = -1000;
    static constexpr float kDepth = -20;
    static constexpr float kPanSeconds = 4;
    static constexpr float kHorizontalFit = 0.54f;
    static constexpr float kVerticalFit = 0.5f;

    struct Fit {
        float horizontal = 0, vertical = 0;
        float size() const { return horizontal > vertical ? horizontal : vertical; }
    };
    // The two orthographic sizes for a board of the given world size, a screen of the given aspect (width
    // over height) and a board area taking areaHeight of the canvas's canvasHeight.
    static Fit FitBoard(float boardWidth, float boardHeight, float aspect, float areaHeight, float canvasHeight);

    // The scene's handler; a second one destroys itself.
    static CameraHandler* Instance();

    // The board (the scene's board when unset) and the screen area it is fitted into (the whole root
    // canvas when unset).
    engine::Ref<LevelHandle::Field> field;
    engine::Ref<engine::RectTransform> rect;
    // A second camera that follows this one's rest place and size.
    engine::Ref<engine::Camera> Camera3D;
    // Editor data the scene may set: the object pool's scaler and the interface rectangles above and below
    // the board. The sizing reads none of them (the board area is `rect`).
    engine::Ref<engine::Transform> objectPoolScaler;
    engine::Ref<engine::RectTransform> upperBoundary;
    engine::Ref<engine::RectTransform> lowerBoundary;
    // The rest place, stored by BeginGame; every shake starts and ends there.
    engine::Vector3 savepos;
    // True while a shake runs.
    bool shake = false;
    // The last fit computed (for the log and the program's report).
    Fit lastFit;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Puts the camera at its waiting place.
    void InitializeCameraSettings();
    // Waits again for the level and runs the sizing and the pan (the next level in the same scene).
    void Reinit();
    void BeginGame();
    // Shakes the position from the rest place for duration seconds, not snapping, fading out; a shake
    // still running is stopped first.
    void Shake(float duration, engine::Vector3 strength, int vibrato, int randomness);
    // The rectangle's first world corner with its width and height scaled by scale.
    static engine::Rect GetWorldRect(const engine::RectTransform* rt, engine::Vector2 scale);

private:
    engine::Routine FindSize(engine::Ref<CameraHandler> self);
    LevelHandle::Field* Board() const;
    engine::Coroutine _sizing;
};

} // namespace Tessary::Scripts::Camera

RT_TYPE_NAME(Tessary::Scripts::Camera::CameraHandler, "Tessary.Scripts.Camera.CameraHandler")
