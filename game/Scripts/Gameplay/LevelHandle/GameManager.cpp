#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "sdk/Scripts/Data/GameConfig.h"

namespace Tessary::Scripts {

void GameManager::Awake() {
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    if (auto* first = _instance->Get(); first && first != this) {
        // The first one keeps its state; this copy takes its whole object away.
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    if (totalLevels == 0) totalLevels = VantorSDK::Scripts::Data::GameConfig::NumLevels();
}

} // namespace Tessary::Scripts
