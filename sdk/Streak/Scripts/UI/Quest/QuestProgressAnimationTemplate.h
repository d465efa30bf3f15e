#pragma once
// The in-game quest progress panel's template (kQuestProgressAnimationTemplate): the reward icon's
// loader, the progress text and bar, the completion burst and the panel's clips (appear, which calls
// OnAppeared at its end; "Complete", which calls OnBurstEffect; "Disappear").
namespace VantorSDK::Streak::Scripts::UI {

inline constexpr float kQuestProgressAppearSeconds = 0.4f;
inline constexpr float kQuestProgressCompleteSeconds = 0.6f;
inline constexpr float kQuestProgressDisappearSeconds = 0.3f;

// Registers the template with the running engine (templates belong to one engine).
void RegisterQuestProgressAnimationTemplate();

} // namespace VantorSDK::Streak::Scripts::UI
