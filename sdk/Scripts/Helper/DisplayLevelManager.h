#pragma once
// The displayed level number against the game's real levels. Real levels run 1..N (the game's
// NumLevels); after N play cycles from the real level O (LevelOffset) to N again and again while the
// displayed number keeps rising. The displayed number lives in the preference store under "OpenLevel";
// older stored progress (a real level plus completed cycles) is converted once per installation.
// Main thread only.
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <functional>

namespace VantorSDK::Scripts::Helper {

class DisplayLevelManager {
public:
    DisplayLevelManager() = delete;

    static constexpr const char* kConvertedCompleteFlag = "ConvertedCompleteFlag";

    // The displayed level, at least 1. The first read of an installation runs ConvertLegacyLevel
    // once; every read folds pending cycles of "GameReplayCount".
    static int currentLevel();
    // Stores the value unchanged (no clamping) and saves.
    static void SetCurrentLevel(int value);
    static int realLevel() { return ConvertDisplayToRealLevel(currentLevel()); }

    static int ConvertDisplayToRealLevel(int displayLevel);
    // gameCurrentLevel + gameReplayLoop × (oldGameNumLevels − O + 1), in wrapping 32-bit arithmetic.
    static int ConvertRealLevelToDisplayLevel(int gameReplayLoop, int oldGameNumLevels, int gameCurrentLevel);
    // Folds the pending cycles of "GameReplayCount" into "OpenLevel".
    static void AddLoopsToDisplayLevel();

    // The one-time conversion of older progress; a game may put its own here before the first read of
    // currentLevel. Never empty: an empty action counts as AddLoopsToDisplayLevel.
    static inline engine::RunStatic<std::function<void()>> ConvertLegacyLevel;

private:
    // The cycle of the configuration as it is now; a configuration without a proper cycle (N < O, or
    // O < 1) is treated as one whose cycle is just its bounds clamped into 1..N.
    struct Cycle {
        int last, offset, length;
    };
    static Cycle CurrentCycle();
    static inline engine::RunStatic<bool> _converting{false};
};

} // namespace VantorSDK::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Scripts::Helper::DisplayLevelManager, "VantorSDK.Scripts.Helper.DisplayLevelManager")
