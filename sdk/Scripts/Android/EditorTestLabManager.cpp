/*
 * Replaces the harness calls with console lines and a pause counter: completion does both, results
 * only log, and a failed run only counts.
 */
#include "sdk/Scripts/Android/EditorTestLabManager.h"

#include "engine/Console.h"

namespace VantorSDK::Scripts::Android {

void EditorTestLabManager::NotifyHarnessTestIsComplete() {
    engine::Console::Log("[EditorTestLabManager] test harness complete");
    ++_editorPauses;
}

void EditorTestLabManager::LogToResults(const std::string& text) {
    engine::Console::Log("[EditorTestLabManager:Results] " + text);
}

void EditorTestLabManager::EndFailedRun() { ++_editorPauses; }

} // namespace VantorSDK::Scripts::Android
