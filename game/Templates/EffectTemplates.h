#pragma once
// The bonus effects' templates as the editor made them, under their resource paths: the rocket sweep
// and the three pair effects ("DoubleBonusPrefabs/…"), each driven by its timeline and removing itself
// at its end; the pinwheel's lightning bolt, the trail with its explosion, and the pooled "firework".
//
// Every effect's timeline calls the reactions of its signal receiver. Reactions 0 to 9 are left to the
// code that spawns the effect (two rockets: 0 the score pop, 1 and 2 the band queries; two bombs: 1 the
// blast); the template's own reactions start at kOwnReactions.
namespace Tessary::Templates {

struct EffectTemplates {
    static constexpr const char* kRocketEffect = "DoubleBonusPrefabs/RocketEffect";
    static constexpr const char* kRocketRocket = "DoubleBonusPrefabs/RocketRocket";
    static constexpr const char* kRocketBomb = "DoubleBonusPrefabs/RocketBomb";
    static constexpr const char* kBombBomb = "DoubleBonusPrefabs/BombBomb";
    static constexpr const char* kLightning = "Prefabs/Effects/Lightning";
    static constexpr const char* kTrail = "Prefabs/Effects/Trail";
    static constexpr const char* kTrailExplosion = "Prefabs/Effects/TrailExplosion";
    // Pooled under its name, "firework".
    static constexpr const char* kFirework = "Prefabs/Effects/firework";

    static constexpr int kOwnReactions = 10;
    // A head runs this far (board units, one per cell) from the effect's cell, so from any cell it leaves
    // the largest board (12 × 12), in kSweepSeconds.
    static constexpr float kHeadTravel = 13;
    static constexpr double kSweepSeconds = 0.5;
    // The heads stop testing a little after they stop moving, so the last frame's way is tested.
    static constexpr double kFinishAt = 0.55;
    static constexpr double kRemoveAt = 0.6;
    // The two bombs' blast (reaction 1) and the effect's removal.
    static constexpr double kBombBlastAt = 0.3;
    static constexpr double kBombRemoveAt = 0.8;

    // Registers the templates with the running engine (templates belong to one engine).
    static void Register();
};

} // namespace Tessary::Templates
