/*
 * Runs the developer displays: a wait for remote config that ends in Show, a frame rate counter,
 * and a toggle for random block spawning with its status text. The toggle and the text share no
 * pointer; they meet in the togglePref player preference, which ToggleBlockSpawn writes and
 * RandomizeUI reads on each update.
 */
#include "game/Scripts/GameGUI/Developer/DeveloperDisplays.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"

#include <cmath>

namespace Tessary::Scripts::GameGUI::Developer {

using VantorSDK::Scripts::FirebaseScripts::RemoteConfig;

void RemoteConfigDisplay::OnEnable() { StartCoroutine(WaitForConfig(engine::Ref<RemoteConfigDisplay>(this))); }

engine::Routine RemoteConfigDisplay::WaitForConfig(engine::Ref<RemoteConfigDisplay> self) {
    float waited = 0;
    // If the config is already answered, the loop is skipped and no frame is spent waiting.
    while (!RemoteConfig::IsAnswered()) {
        if (waited >= REMOTE_CONFIG_TIMEOUT) {
            if (self) engine::Console::LogWarning(self->Owner() + ": timed out waiting for remote config to be ready");
            break;
        }
        waited += engine::Time::deltaTime();
        co_yield nullptr;
    }
    self->Show(RemoteConfig::IsCreated() && RemoteConfig::Instance()->LevelChangerEnabled());
}

void FPSCounter::Start() { engine::Application::SetTargetFrameRate(kTargetFrameRate); }

void FPSCounter::Show(bool enabled) {
    if (FPSObject) FPSObject->SetActive(enabled);
}

void FPSCounter::Update() {
    if (!FPSObject || !FPSObject->activeInHierarchy()) return;
    _timer += engine::Time::unscaledDeltaTime();
    if (_timer < _hudRefreshRate) return;
    _timer = 0;
    // The rate comes from the latest frame alone, not an average over the refresh interval: 0.02 s
    // shows "50 FPS". The test below avoids dividing by zero.
    const float frame = engine::Time::unscaledDeltaTime();
    if (FPSText && frame > 0) FPSText->SetText(std::to_string(static_cast<int>(std::lround(1.0f / frame))) + " FPS");
}

std::string RandomizeUI::StateText(int value) {
    if (value == 1) return "ON";
    return value == 0 ? "OFF" : "NULL";
}

void RandomizeUI::Show(bool enabled) {
    _shown = enabled;
    if (textObject) textObject->SetActive(enabled);
    Update();
}

void RandomizeUI::Update() {
    // The default of 1 makes the text read "ON" until a value has been saved, matching the
    // toggle's own default.
    if (_shown && status) status->SetText(StateText(engine::PlayerPrefs::GetInt(ToggleBlockSpawn::togglePref, 1)));
}

void ToggleBlockSpawn::OnEnable() {
    if (!toggleOn) return;
    // Set without notifying, so that loading the stored value doesn't count as a user's change.
    toggleOn->SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt(togglePref, 1) != 0);
    toggleOn->onValueChanged += rt::Delegate<bool>::Member<&ToggleBlockSpawn::OnToggle>(this);
    // Remembers which toggle was subscribed to, so OnDisable unsubscribes from that one even if
    // toggleOn has been reassigned since.
    _listening = toggleOn;
}

void ToggleBlockSpawn::OnDisable() {
    if (_listening) _listening->onValueChanged -= rt::Delegate<bool>::Member<&ToggleBlockSpawn::OnToggle>(this);
    _listening = nullptr;
}

void ToggleBlockSpawn::OnToggle(bool on) {
    const int value = on ? 1 : 0;
    engine::PlayerPrefs::SetInt(togglePref, value);
    engine::Console::Log("ToggleBlockSpawn: Randomize Block spawn = " + std::to_string(value));
}

} // namespace Tessary::Scripts::GameGUI::Developer
