#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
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

int GameManager::GetCoins() const { return engine::PlayerPrefs::GetInt(kCoins, 0); }

bool GameManager::Purchasing(int price) {
    const int coins = GetCoins();
    if (price < 0 || coins < price) return false;
    engine::PlayerPrefs::SetInt(kCoins, coins - price);
    engine::PlayerPrefs::Save();
    return true;
}

} // namespace Tessary::Scripts
