/*
 * Asks the scene manager to load the loading scene asynchronously once started.
 */
#include "app/scenes/SplashStandIn.h"

#include "engine/SceneManager.h"
#include "sdk/Scripts/Constants/Scenes.h"

namespace app::scenes {

void SplashStandIn::Start() { engine::SceneManager::LoadSceneAsync(Constants::Scenes::LOADING_SCENE); }

} // namespace app::scenes
