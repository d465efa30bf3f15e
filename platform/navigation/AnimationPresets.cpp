/*
 * Keeps presets in a map under category and name. Loading hands back a copy, so registering a
 * replacement later does not change a preset that a caller already holds.
 */
#include "platform/navigation/AnimationPresets.h"

#include "engine/Console.h"
#include "engine/RunStatic.h"

#include <map>
#include <utility>

namespace platform::navigation {

namespace {
engine::RunStatic<std::map<std::pair<std::string, std::string>, AnimationPreset>> g_presets;
} // namespace

void AnimationPresets::Register(AnimationPreset preset) {
    // The key copies both strings first, because the move below leaves the preset's own strings
    // unspecified.
    auto key = std::make_pair(preset.category, preset.name);
    (*g_presets)[key] = std::move(preset);
}

std::optional<AnimationPreset> AnimationPresets::Load(const std::string& category, const std::string& name) {
    auto it = g_presets->find({category, name});
    if (it == g_presets->end()) {
        engine::Console::LogWarning("No animation preset '" + name + "' in the category '" + category + "'");
        return std::nullopt;
    }
    return it->second;
}

bool AnimationPresets::Contains(const std::string& category, const std::string& name) {
    return g_presets->count({category, name}) != 0;
}

} // namespace platform::navigation
