#pragma once
// The level camera. Here the least the level needs of it: once a level has loaded (and again after
// Reinit, for the next level in the same scene) it begins the game by setting PrepareTutorial one frame
// later. Sizing and moving the camera onto the board come with the camera itself.
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Camera {

class CameraHandler : public engine::Component {
public:
    static CameraHandler* Instance();

    void Start() override;
    void Reinit();
    void BeginGame();

private:
    engine::Routine WaitForLevel();
    engine::Coroutine _waiting;
};

} // namespace Tessary::Scripts::Camera

RT_TYPE_NAME(Tessary::Scripts::Camera::CameraHandler, "Tessary.Scripts.Camera.CameraHandler")
