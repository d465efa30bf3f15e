#pragma once
// The streak info window's template: its texts, the current tier's consumption panel, the tier list
// (with a placeholder row the window takes away) and the close button.
namespace VantorSDK::Streak::Scripts::UI {

inline constexpr const char* kStreakInfoWindowTemplate = "Prefabs/Streak/Streak Info Window";

// Registers the template with the running engine (templates belong to one engine).
void RegisterStreakInfoWindowTemplate();

} // namespace VantorSDK::Streak::Scripts::UI
