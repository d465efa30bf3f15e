#pragma once
// Show and hide animations as presets stored by category and name (editor data: the program's scene
// set-up registers them). A preset here is what the headless engine needs of one: how long it runs.
#include <optional>
#include <string>

namespace platform::navigation {

struct AnimationPreset {
    std::string category;
    std::string name;
    // Seconds of unscaled time the animation takes.
    float duration = 0.5f;
};

class AnimationPresets {
public:
    AnimationPresets() = delete;

    // Adds or replaces the preset of its category and name.
    static void Register(AnimationPreset preset);
    // The preset, or none (with a warning naming it) when nothing is stored under that category and name.
    static std::optional<AnimationPreset> Load(const std::string& category, const std::string& name);
    static bool Contains(const std::string& category, const std::string& name);
};

} // namespace platform::navigation
