/*
 * Does the work of each scene helper inside one engine callback: state entry, Start or
 * FixedUpdate. The exception is the rim outline, which a caller requests through Place once the
 * board has its squares. The helpers share no state with each other.
 */
#include "game/Scripts/Utils/SceneComponents.h"

#include "engine/Animator.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasScaler.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/Square.h"

namespace Tessary::Scripts::Utils {

void ControlLayerBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    for (const auto& layer : layers) animator.SetLayerWeight(layer.layerID, layer.enable ? 1.0f : 0.0f);
}

void ScaleUI::Start() {
    if (auto* scaler = GetComponent<engine::CanvasScaler>())
        scaler->SetReferenceResolution({static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
}

void AudioListenerSwitch::Start() {
    for (engine::AudioListener* listener : engine::Object::FindObjectsOfType<engine::AudioListener>()) {
        const bool onMainCamera = listener->gameObject()->tag() == "MainCamera";
        // The two flags agree exactly for the kind to silence: with the switch false, listeners
        // away from the main camera go off. None is ever switched on here.
        if (onMainCamera == turnOffMainCameraListener) listener->SetEnabled(false);
    }
}

void ElementsSpin::FixedUpdate() {
    if (!target || speed <= 0) return;
    // A turn about the z axis (the view axis of the 2D camera) through the target's position.
    const engine::Quaternion turn = engine::Quaternion::Euler({0, 0, speed});
    // Read once, before the element moves, so both uses below share one centre even if moving the
    // element moves the target.
    const engine::Vector3 centre = target->position();
    transform()->SetPosition(centre + turn * (transform()->position() - centre));
    // The same turn applied to the element's own rotation keeps the same side of it facing the
    // centre.
    transform()->SetRotation(turn * transform()->rotation());
    // A speed of 0.2 turns by about 0.2, 0.15, 0.1 and 0.05 degrees; stopping at 0 keeps it from
    // turning back.
    speed = speed > kSlowing ? speed - kSlowing : 0;
}

int OutlineBorder::Place(int maxRows, int maxCols, const LevelHandle::Field* board) const {
    if (!board || !outline3) return 0;
    int placed = 0;
    for (int row = 0; row < maxRows; ++row)
        for (int col = 0; col < maxCols; ++col) {
            // Skips the inner cells; a corner lies on two edges but is visited once, so it gets
            // one outline.
            if (row != 0 && row != maxRows - 1 && col != 0 && col != maxCols - 1) continue;
            Square* square = board->GetSquare(col, row);
            if (!square || square->type == LevelHandle::BlocksTypes::None) continue;
            engine::Object::Instantiate(outline3, square->transform());
            ++placed;
        }
    return placed;
}

void PlayButtonSwitcher::Start() { engine::Console::LogError("obsolete"); }

} // namespace Tessary::Scripts::Utils
