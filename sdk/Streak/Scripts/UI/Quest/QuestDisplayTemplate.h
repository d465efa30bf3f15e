#pragma once
// The quest card's template (kQuestDisplayTemplate): background, description, progress text and bar, the
// reward icon's loader with its darkening frame, and the card's button with its advert marker.
namespace VantorSDK::Streak::Scripts::UI {

inline constexpr const char* kQuestDisplayTemplate = "Prefabs/Streak/Quest Display";

// Registers the template with the running engine (templates belong to one engine).
void RegisterQuestDisplayTemplate();

} // namespace VantorSDK::Streak::Scripts::UI
