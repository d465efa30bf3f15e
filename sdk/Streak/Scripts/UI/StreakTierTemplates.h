#pragma once
// The templates of the streak tiers' small views, as the editor laid them out: the tier badge (its
// animator with "Active", "InstantActive" and "Flash", the requirement and bonus texts), the mascot, the
// bonus and daily-consumption panels and the info window's tier row. Their addressable keys are listed
// in StreakAddressables.h.
namespace VantorSDK::Streak::Scripts::UI {

inline constexpr const char* kBadgeTemplate = "Prefabs/Streak/Badge";
inline constexpr const char* kMascotTemplate = "Prefabs/Streak/Mascot";
inline constexpr const char* kTierInfoRowTemplate = "Prefabs/Streak/Tier Info Row";

// Registers the templates with the running engine (templates belong to one engine).
void RegisterStreakTierTemplates();

} // namespace VantorSDK::Streak::Scripts::UI
