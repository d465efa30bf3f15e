/*
 * Drives one level through repeated automatic plays by way of hooks that hand over to each other.
 * OnConfigFetched stores the level and loads the "game" scene, OnSceneLoaded waits there for the
 * level manager and loads the level, and OnLevelLoaded turns the board's automatic play on.
 * SetCounter then counts a play and restarts the level.
 */
#include "game/Scripts/GameGUI/Developer/GameSimulation.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/YieldInstruction.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

namespace Tessary::Scripts::GameGUI::Developer {

bool GameSimulation::Allowed() { return LevelManager::DeveloperToolsAllowed(); }

void GameSimulation::Awake() {
    // The object must outlive the scene change made in OnConfigFetched, since OnSceneLoaded runs
    // on it afterwards.
    engine::Object::DontDestroyOnLoad(gameObject());
    engine::Console::Log("GameSimulation: " + engine::Application::persistentDataPath());
    if (!Allowed()) engine::Console::LogWarning("GameSimulation: not run in a production build");
}

void GameSimulation::OnConfigFetched() {
    if (!Allowed()) return;
    engine::Console::Log("Got a config!");
    engine::Console::Log("Simulation started: level " + std::to_string(level));
    engine::PlayerPrefs::SetInt(kOpenLevelTest, level);
    engine::SceneManager::LoadScene("game");
}

void GameSimulation::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    if (!Allowed() || scene.name() != "game") return;
    StartCoroutine(LoadWhenReady(engine::Ref<GameSimulation>(this)));
}

engine::Routine GameSimulation::LoadWhenReady(engine::Ref<GameSimulation> self) {
    co_yield engine::WaitUntil([] { return LevelManager::Instance() != nullptr; });
    if (auto* manager = LevelManager::Instance()) manager->LoadLevel(self->level, self->colorsMin, self->colors, self->moves);
}

void GameSimulation::OnLevelLoaded() {
    if (!Allowed()) return;
    if (auto* board = LevelHandle::Field::Instance()) board->SetAI(true);
}

void GameSimulation::SetCounter(int, int, int, int) {
    if (!Allowed()) return;
    ++played;
    // With playsMax at 10, calls one to nine restart the level and the tenth stops, which gives
    // ten plays.
    if (played >= playsMax) return;
    if (auto* manager = LevelManager::Instance()) manager->RestartLevel();
}

} // namespace Tessary::Scripts::GameGUI::Developer
