#pragma once
// The quest reward icons' templates, one per reward type (and the token jar's item and the daily
// consumption's token): the icon's own canvas with its sorting modifier, the image and the amount text.
namespace VantorSDK::Streak::Scripts::UI {

inline constexpr const char* kRewardTokensTemplate = "Prefabs/Streak/Reward Streak Tokens";
inline constexpr const char* kRewardStreakPointsTemplate = "Prefabs/Streak/Reward Streak Points";
inline constexpr const char* kRewardVantorPointsTemplate = "Prefabs/Streak/Reward Vantor Points";
inline constexpr const char* kRewardKeepStreakTemplate = "Prefabs/Streak/Reward Keep Streak";

// Registers the templates with the running engine (templates belong to one engine).
void RegisterQuestRewardDisplayTemplates();

} // namespace VantorSDK::Streak::Scripts::UI
