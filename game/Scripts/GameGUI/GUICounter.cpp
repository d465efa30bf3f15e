/*
 * Keeps a number that is clamped at 0, and passes each change on to the preference, the listeners
 * and the label. SetValue is the common path for changes, and RestoreDefault follows the same
 * steps with a value from the game settings. Awake picks the starting value, and SessionCounter
 * supplies the session number it depends on.
 */
#include "game/Scripts/GameGUI/GUICounter.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "game/Scripts/Settings/KVGameSettings.h"

#include <algorithm>

namespace Tessary::Scripts::GameGUI {

void GUICounter::Awake() {
    if (!guiObject) guiObject = GetComponentInChildren<engine::TextLabel>(true);
    if (!saveName.empty()) value = std::max(0, engine::PlayerPrefs::GetInt(saveName, value));
    // A count of 0 or 1 is taken as the first session, so a counter that wakes before
    // SessionCounter has written still gets its default. The default then replaces the value just
    // read from the preference.
    if (engine::PlayerPrefs::GetInt(SessionCounter::kKey, 0) <= 1 && !defaultField.empty()) RestoreDefault();
    Notify();
    UpdateGUI();
}

void GUICounter::SetValue(int v) {
    value = std::max(0, v);
    Store();
    Notify();
    UpdateGUI();
}

void GUICounter::IncrementValue(int n) {
    SetValue(value + n);
    Notify();
    UpdateGUI();
}

// The clamp in SetValue catches an overdraw: 3 less 5 gives -2, which is stored as 0.
void GUICounter::DecrementValue(int n) {
    SetValue(value - n);
    Notify();
    UpdateGUI();
}

void GUICounter::UpdateGUI() {
    if (guiObject) guiObject->SetText(std::to_string(value));
}

void GUICounter::RestoreDefault() {
    auto* settings = engine::Resources::Load<Settings::KVGameSettings>(Settings::KVGameSettings::kPath);
    const auto attribute = settings ? settings->GetAttribute<int>(defaultField) : std::nullopt;
    if (!attribute) {
        engine::Console::LogError("GUICounter: the game settings have no whole-number attribute \"" + defaultField +
                                  "\"; the value stays " + std::to_string(value) + ".");
        return;
    }
    value = std::max(0, *attribute);
    Store();
    Notify();
    UpdateGUI();
}

void GUICounter::Store() {
    if (saveName.empty()) return;
    engine::PlayerPrefs::SetInt(saveName, value);
    engine::PlayerPrefs::Save();
}

void GUICounter::Notify() { OnChangeValue.Raise(value); }

void SessionCounter::Awake() {
    engine::PlayerPrefs::SetInt(kKey, engine::PlayerPrefs::GetInt(kKey, 0) + 1);
    engine::PlayerPrefs::Save();
}

} // namespace Tessary::Scripts::GameGUI
