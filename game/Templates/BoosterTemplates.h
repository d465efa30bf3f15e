#pragma once
// The in-level boosters' templates as the editor made them, under the paths the boosters spawn them by:
// the hammer's swing, and the torpedo and the pot, each carrying one rocket head (on the layer taps and
// item casts do not see) that the booster starts and moves itself.
namespace Tessary::Templates {

struct BoosterTemplates {
    // The heads' collider, as a rocket effect's heads have it.
    static constexpr float kHeadSize = 0.5f;

    static void Register();
};

} // namespace Tessary::Templates
