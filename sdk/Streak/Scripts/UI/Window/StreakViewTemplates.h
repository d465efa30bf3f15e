#pragma once
// The templates of the views the streak loaders spawn: the streak window (with the streak points claim
// button and a close button), the streak-point panel, the dashboard's panel (the panel with the
// redirect that opens the window by itself) and the two in-game animations. Their addressable keys are
// listed in StreakAddressables.h.
namespace VantorSDK::Streak::Scripts::UI {

inline constexpr const char* kStreakWindowTemplate = "Prefabs/Streak/Streak Window";
inline constexpr const char* kStreakPointPanelTemplate = "Prefabs/Streak/Streak Point Panel";
inline constexpr const char* kStreakDashboardPanelTemplate = "Prefabs/Streak/Streak Dashboard Panel";
inline constexpr const char* kStreakPointAnimationTemplate = "Prefabs/Streak/Streak Point Animation";
inline constexpr const char* kQuestProgressAnimationTemplate = "Prefabs/Streak/Quest Progress Animation";

// Registers the templates with the running engine (templates belong to one engine).
void RegisterStreakViewTemplates();

} // namespace VantorSDK::Streak::Scripts::UI
