#pragma once
// The templates of the level's targets and stars as the editor made them: the target widget (icon,
// count and tick) and the star flight (a star moved by its timeline's one-second clip).
namespace Tessary::Templates {

struct TargetTemplates {
    static constexpr const char* kTargetWidget = "Prefabs/TargetObject";
    static constexpr const char* kStarFlight = "Prefabs/StarAnimation";
    // The star flight's clip length, in seconds.
    static constexpr double kStarFlightSeconds = 1.0;
    // Registers the templates with the running engine.
    static void Register();
};

} // namespace Tessary::Templates
