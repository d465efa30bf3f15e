/*
 * Keeps a single manager alive across scene loads and runs the lives and coins economy on top of
 * stored preferences. Awake settles which instance survives, then fills its state from
 * preferences, configuration and settings. Balances are read from a counter when one is attached,
 * else from the preference, and changes go back the same way through SetCounter. Pause and quit
 * both end in StoreRestLifeTimer.
 */
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/Gameplay/Boosts/BoostSettings.h"
#include "sdk/Scripts/Constants/GameConfig.h"

namespace Tessary::Scripts {

void GameManager::Awake() {
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    // The check comes before any loading, so a later copy returns without replacing the shared
    // instance or rereading DateOfExit, which is static.
    if (auto* first = _instance->Get(); first && first != this) {
        // The first one keeps its state; this copy takes its whole object away.
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    DateOfExit = engine::PlayerPrefs::GetString(kDateOfExit, "");
    RestLifeTimer = engine::PlayerPrefs::GetFloat(kRestLifeTimer, 0.0f);
    // Zero means that no count was set beforehand; a set count such as 120 stays.
    if (totalLevels == 0) totalLevels = VantorSDK::Scripts::Data::GameConfig::NumLevels();
    gameSettings = engine::Resources::Load<Settings::KVGameSettings>(Settings::KVGameSettings::kPath);
    if (engine::SceneManager::GetActiveScene().name() == kMainScene) {
        // Stored counts of 0 and 1 get the grant, 2 and above don't. The grant writes start counts
        // over whatever the booster preferences hold.
        if (engine::PlayerPrefs::GetInt(GameGUI::SessionCounter::kKey, 0) < 2) GrantFirstSessionBoosters();
        engine::PlayerPrefs::SetInt("OpenLevelTest", 0);
        engine::PlayerPrefs::Save();
    }
}

void GameManager::GrantFirstSessionBoosters() {
    if (const auto* settings = Boosts::BoostSettings::Load())
        for (const auto& boost : settings->boosts) engine::PlayerPrefs::SetInt(boost.name, boost.startCount);
    engine::PlayerPrefs::SetInt("NotFirstTime", 1);
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) StoreRestLifeTimer();
}

void GameManager::OnApplicationQuit() { StoreRestLifeTimer(); }

void GameManager::StoreRestLifeTimer() {
    if (RestLifeTimer <= 0) return;
    engine::PlayerPrefs::SetFloat(kRestLifeTimer, RestLifeTimer);
    engine::PlayerPrefs::Save();
}

int GameManager::GetCoins() const { return coins ? coins->value : engine::PlayerPrefs::GetInt(kCoins, 0); }

int GameManager::GetLife() const { return lives ? lives->value : engine::PlayerPrefs::GetInt(kLife, 0); }

// The key matters only when there is no counter.
void GameManager::SetCounter(engine::Ref<GameGUI::GUICounter>& counter, const char* key, int value) {
    if (counter) {
        counter->SetValue(value); // stores under the counter's own key, when it has one
        return;
    }
    engine::PlayerPrefs::SetInt(key, value);
    engine::PlayerPrefs::Save();
}

bool GameManager::Purchasing(int price) {
    const int held = GetCoins();
    // A negative price has to be refused here: 9 coins at a price of -5 would otherwise become 14.
    if (price < 0 || held < price) return false;
    SetCounter(coins, kCoins, held - price);
    return true;
}

bool GameManager::CheckLife() const { return GetLife() > 0; }

bool GameManager::IsLifeFull() const {
    // The default cap stands in when the settings asset didn't load.
    const int cap = gameSettings ? gameSettings->CapOfLife : Settings::KVGameSettings::kDefaultCapOfLife;
    return GetLife() == cap;
}

bool GameManager::SpendLife() {
    const int held = GetLife();
    if (held <= 0) {
        engine::Console::LogError("GameManager: no life to spend");
        return false;
    }
    SetCounter(lives, kLife, held - 1);
    return true;
}

} // namespace Tessary::Scripts
