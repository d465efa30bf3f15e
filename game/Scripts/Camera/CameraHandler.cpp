/*
 * Frames the board in a chain of steps: Start calls Reinit, which parks the camera and starts the
 * FindSize coroutine. That waits for the level, sizes the view, and a frame later starts a pan
 * whose completion calls BeginGame. BeginGame stores savepos and moves the game state on. Shake
 * depends on that stored place, since it snaps the camera there before it starts. Reinit may be
 * called at any stage, because it first stops the coroutine and the pan of the round before.
 */
#include "game/Scripts/Camera/CameraHandler.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/RunStatic.h"
#include "engine/Screen.h"
#include "engine/YieldInstruction.h"
#include "engine/rendering/Camera.h"
#include "engine/tweening/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "runtime/Text.h"

namespace Tessary::Scripts::Camera {

namespace {
engine::RunStatic<engine::Ref<CameraHandler>> current;

// The shake's tween id: a shake replaces a shake, never the pan.
constexpr const char* kShakeId = "CameraHandler.Shake";

// The area's own canvas wins; without an area, or with no canvas above it, the first active root
// canvas is taken. Callers must handle null.
engine::Canvas* RootCanvas(const engine::RectTransform* area) {
    if (area)
        if (auto* canvas = area->gameObject()->GetComponentInParent<engine::Canvas>()) return canvas->rootCanvas();
    for (engine::Canvas* canvas : engine::Canvas::ActiveCanvases())
        if (canvas->isRootCanvas()) return canvas;
    return nullptr;
}

// Canvas units where a canvas with a RectTransform exists, otherwise screen pixels.
float HeightOf(const engine::Canvas* canvas) {
    auto* rt = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
    return rt ? rt->rect().height : static_cast<float>(engine::Screen::height());
}

// Where the area's centre is on the screen, 0..1 on both axes; the middle without an area.
engine::Vector2 AreaCentreOnScreen(const engine::RectTransform* area, const engine::Canvas* canvas) {
    if (!area) return {0.5f, 0.5f};
    const auto corners = area->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    engine::Camera* eventCamera = canvas ? canvas->eventCamera() : nullptr;
    // Without an event camera the corners are taken to be in screen pixels already.
    if (eventCamera) centre = eventCamera->WorldToScreenPoint(centre);
    return {centre.x / static_cast<float>(engine::Screen::width()), centre.y / static_cast<float>(engine::Screen::height())};
}
} // namespace

// For a 9 x 9 board, aspect 0.5 and an area of 1440 in a canvas of 1920: horizontal is 9 x 0.54 /
// 0.5 = 9.72, the share is 0.75, vertical is 9 x 0.5 / 0.75 = 6, and size() gives 9.72.
CameraHandler::Fit CameraHandler::FitBoard(float boardWidth, float boardHeight, float aspect, float areaHeight,
                                           float canvasHeight) {
    Fit fit;
    fit.horizontal = aspect > 0 ? boardWidth * kHorizontalFit / aspect : 0;
    // A height of zero or less falls back to a share of 1, which also keeps the division below
    // from dividing by zero.
    const float share = canvasHeight > 0 && areaHeight > 0 ? areaHeight / canvasHeight : 1;
    fit.vertical = boardHeight * kVerticalFit / share;
    return fit;
}

CameraHandler* CameraHandler::Instance() { return current->Get(); }

void CameraHandler::Awake() {
    if (auto* first = current->Get(); first && first != this) {
        engine::Object::Destroy(this);
        return;
    }
    *current = this;
}

void CameraHandler::OnDestroy() {
    // A duplicate that removed itself in Awake also comes through here and must not clear the
    // first handler's entry.
    if (current->Get() == this) *current = nullptr;
}

void CameraHandler::Start() { Reinit(); }

void CameraHandler::InitializeCameraSettings() {
    const engine::Vector3 at = transform()->position();
    transform()->SetPosition({kWaitingX, at.y, kDepth});
}

void CameraHandler::Reinit() {
    // An older FindSize still waiting would otherwise wake with the new one and start a second
    // pan.
    if (_sizing && _sizing.IsRunning()) StopCoroutine(_sizing);
    // A pan left running would drag the camera off its waiting place and call BeginGame for the
    // wrong round.
    engine::Tweens::Kill(engine::TweenId(transform()));
    InitializeCameraSettings();
    _sizing = StartCoroutine(FindSize(engine::Ref<CameraHandler>(this)));
}

LevelHandle::Field* CameraHandler::Board() const { return field ? field.Get() : LevelHandle::Field::Instance(); }

engine::Routine CameraHandler::FindSize(engine::Ref<CameraHandler> self) {
    engine::Console::Log("CameraHandler: FindSize()");
    // The board exists once the level has loaded.
    co_yield engine::WaitUntil([] {
        // A missing manager counts as not loaded, so the wait simply goes on.
        auto* levelManager = LevelManager::Instance();
        return levelManager && levelManager->levelLoaded;
    });
    auto* camera = GetComponent<engine::Camera>();
    engine::Canvas* canvas = RootCanvas(rect.Get());
    const float canvasHeight = HeightOf(canvas);
    const float areaHeight = rect ? rect->rect().height : canvasHeight;
    LevelHandle::Field* board = Board();
    const engine::Rect boardRect = board ? board->GetWorldRect() : engine::Rect{};
    const float aspect = camera ? camera->aspect() : static_cast<float>(engine::Screen::width()) / engine::Screen::height();
    lastFit = FitBoard(boardRect.width, boardRect.height, aspect, areaHeight, canvasHeight);
    if (camera) camera->SetOrthographicSize(lastFit.size());
    const engine::Vector3 at = transform()->position();
    // Only y changes; x stays at the waiting place until the pan, so the board is not in view yet.
    transform()->SetPosition({at.x, 0, at.z});
    if (auto* root = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr)
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    engine::Console::Log(rt::Format("CameraHandler: rect height = {0}", rect ? rect->rect().height : canvasHeight));
    engine::Console::Log(rt::Format("calculated ortho sizes: horizontal={0}, vertical={1}", lastFit.horizontal, lastFit.vertical));
    co_yield nullptr;

    // The board's centre goes where the area's centre is on the screen.
    board = Board();
    // The board is looked up again because the pointer from before the yield may be out of date.
    const engine::Vector2 boardCentre = board ? board->GetCenter() : engine::Vector2{};
    const engine::Vector2 onScreen = AreaCentreOnScreen(rect.Get(), canvas);
    const float halfHeight = camera ? camera->orthographicSize() : lastFit.size();
    const float halfWidth = halfHeight * aspect;
    // The camera moves opposite to the offset wanted on screen. With halfHeight 10 and the area's
    // centre at 0.45 of the height, y becomes the board's centre + 0.05 x 2 x 10 = 1 unit above
    // it, so the board appears lower.
    const engine::Vector3 target{boardCentre.x - (onScreen.x - 0.5f) * 2 * halfWidth,
                                 boardCentre.y - (onScreen.y - 0.5f) * 2 * halfHeight, kDepth};
    engine::Console::Log(rt::Format("CameraHandler: panning to ({0}, {1}) in {2} s", target.x, target.y, kPanSeconds));
    // The tween can outlive this component, so the callback holds a Ref and tests it.
    engine::Tweens::Move(transform(), target, kPanSeconds).OnComplete([self] {
        if (self) self->BeginGame();
    });
    if (Camera3D && camera) Camera3D->SetOrthographicSize(camera->orthographicSize());
}

void CameraHandler::BeginGame() {
    // Stored before the state changes, so that a shake set off by that change already has the
    // right rest place.
    savepos = transform()->position();
    if (Camera3D) Camera3D->transform()->SetPosition(savepos);
    if (auto* levelManager = LevelManager::Instance()) levelManager->SetGameState(Scripts::GameState::PrepareTutorial);
}

void CameraHandler::Shake(float duration, engine::Vector3 strength, int vibrato, int randomness) {
    // The kill comes before the flag is set, because the old shake's OnKill clears it.
    engine::Tweens::Kill(engine::TweenId(kShakeId));
    transform()->SetPosition(savepos);
    shake = true;
    engine::Ref<CameraHandler> self(this);
    engine::Tweens::ShakePosition(transform(), duration, strength, vibrato, static_cast<float>(randomness), true)
        .SetId(engine::TweenId(kShakeId))
        .OnKill([self] {
            if (!self) return;
            self->transform()->SetPosition(self->savepos);
            self->shake = false;
        });
}

// Only the origin is in world units; the size is the local one times scale, so the caller supplies
// the conversion. Null gives a default rectangle.
engine::Rect CameraHandler::GetWorldRect(const engine::RectTransform* rt, engine::Vector2 scale) {
    if (!rt) return {};
    const auto corners = rt->GetWorldCorners();
    const engine::Rect local = rt->rect();
    return {corners[0].x, corners[0].y, local.width * scale.x, local.height * scale.y};
}

} // namespace Tessary::Scripts::Camera
