/*
 * Decides when the level control appears and applies its level changes. Each enable starts a
 * coroutine that waits for remote configuration and then sets the container on or off; until then
 * the container keeps its state. The level itself lives in DisplayLevelManager, so the label is
 * rewritten from there after each change.
 */
#include "sdk/Scripts/Helper/Components/LevelChangerHandler.h"

#include "engine/Application.h"
#include "engine/Time.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Helper::Components {

using FirebaseScripts::RemoteConfig;

void LevelChangerHandler::OnEnable() { StartCoroutine(Enable(engine::Ref<LevelChangerHandler>(this))); }

engine::Routine LevelChangerHandler::Enable(engine::Ref<LevelChangerHandler> self) {
    float waited = 0;
    // The wait adds up frame times: at 0.02 s a frame it gives up after about 150 frames. After a
    // timeout the code below goes on with whatever the configuration reports.
    while (!RemoteConfig::IsAnswered() && waited < kREMOTE_CONFIG_TIMEOUT) {
        waited += engine::Time::deltaTime();
        co_yield nullptr;
    }
    const bool remoteOn = RemoteConfig::IsCreated() && RemoteConfig::Instance()->LevelChangerEnabled();
    // HasLevels applies to all three ways in, so even the editor hides the control for a game
    // without levels.
    const bool enabled = (engine::Application::isEditor() || engine::Application::isDebugBuild() || remoteOn) &&
                         Data::GameConfig::HasLevels();
    if (self->levelChangerContainer) self->levelChangerContainer->SetActive(enabled);
    if (enabled) self->UpdateText();
    Logging::ULog::LogVerbose(std::string("LevelChangerHandler: enabled? ") + (enabled ? "True" : "False"));
}

void LevelChangerHandler::ChangeLevel(int levelDelta) {
    DisplayLevelManager::SetCurrentLevel(DisplayLevelManager::currentLevel() + levelDelta);
    UpdateText();
}

void LevelChangerHandler::UpdateText() {
    if (levelDisplayText) levelDisplayText->SetText("Level: " + std::to_string(DisplayLevelManager::currentLevel()));
}

} // namespace VantorSDK::Scripts::Helper::Components
