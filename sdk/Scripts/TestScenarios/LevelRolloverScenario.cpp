/*
 * Tests how displayed level numbers, which keep counting up, map to real levels, which restart at
 * an offset after the last one. The displayed level is set before play is pressed, so the game
 * loads at the first wrap; once inside, CheckLevels compares that state and then walks the
 * numbering from 1 with its own running count. Both stages work on the stored preferences through
 * DisplayLevelManager. CheckLevels reports its own failures, so the caller only has to stop.
 */
#include "sdk/Scripts/TestScenarios/LevelRolloverScenario.h"

#include "engine/PlayerPrefs.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::TestScenarios {

using Data::GameConfig;
using Helper::DisplayLevelManager;

namespace {
constexpr const char* kOpenLevel = "OpenLevel";
constexpr const char* kGameReplayCount = "GameReplayCount";
} // namespace

void LevelRolloverScenario::BeforePressingPlay() {
    // One past the last level is the first number that has to wrap: with 50 levels this is 51,
    // whose real level must be the restart level.
    DisplayLevelManager::SetCurrentLevel(GameConfig::NumLevels() + 1);
    // Turned on here, before EnterGame notes the current setting, so it is still on during the
    // checks in the game.
    SetErrorMessagesFailScenario(true);
}

void LevelRolloverScenario::AfterEnteredGame() {
    // Without levels there is no wrap to test, so entering the game is enough to pass.
    if (!GameConfig::HasLevels()) {
        Result(fmt::format("Success -- loaded into game without levels in {0:.2f} seconds", ElapsedTime()));
        Finish();
        return;
    }
    if (!CheckLevels()) return;
    Result(fmt::format("Success -- level rollover test completed in {0:.2f} seconds", ElapsedTime()));
    Finish();
}

bool LevelRolloverScenario::CheckLevels() {
    const int numLevels = GameConfig::NumLevels();
    const int offset = GameConfig::LevelOffset();
    const int display = DisplayLevelManager::currentLevel();
    const int real = DisplayLevelManager::realLevel();
    if (real != offset) {
        Result(fmt::format("Failure -- expected wrap to {0}, but real level is {1} (display level {2})", offset, real, display));
        Fail("wrap failed");
        return false;
    }
    // Read straight from the preferences, so the manager's answer is compared with what was really
    // stored.
    const int stored = engine::PlayerPrefs::GetInt(kOpenLevel);
    if (display != stored) {
        Result(fmt::format("Failure -- DisplayLevelManager currentLevel does not match player prefs level ({0} vs {1})",
                           display, stored));
        Fail("unexpected player prefs level");
        return false;
    }
    // The real level each displayed level should give, counted here without asking the manager.
    // With 50 levels and a restart level of 11, displayed 1 to 50 give 1 to 50, 51 to 90 give 11
    // to 50, and 91 gives 11 again.
    int expected = 1;
    int replays = 0;
    for (int level = 1; level <= kREPLAY_CHECK_LEVELS; ++level) {
        // With those numbers this is first entered at displayed level 51, when expected has become
        // 51: replay count 1 and open level 11 are stored, and the manager must turn them into
        // displayed 51 and real 11. The second time is at 91, with replay count 2. With 900 or
        // more levels it is not entered at all.
        if (expected > numLevels) {
            // A wrap, stored as an older app version kept it: the cycles played and the restart level.
            engine::PlayerPrefs::SetInt(kGameReplayCount, ++replays);
            engine::PlayerPrefs::SetInt(kOpenLevel, offset);
            engine::PlayerPrefs::Save();
            const int converted = DisplayLevelManager::currentLevel();
            if (converted != level) {
                Result(fmt::format("FAILED -- legacy replay conversion failed (display level {0}, converted to {1})", level,
                                   converted));
                Fail("legacy conversion (display level) failed");
                return false;
            }
            const int convertedReal = DisplayLevelManager::realLevel();
            if (convertedReal != offset) {
                Result(fmt::format("FAILED -- legacy replay conversion failed (actual level {0}, converted to real level {1})",
                                   offset, convertedReal));
                Fail("legacy conversion (real level) failed");
                return false;
            }
            expected = offset;
        }
        // The same displayed level now goes through the ordinary setter, so at a wrap both ways of
        // storing it must lead to the same real level.
        DisplayLevelManager::SetCurrentLevel(level);
        const int got = DisplayLevelManager::realLevel();
        if (got != expected) {
            Result(fmt::format("FAILED -- display level manager did not convert correctly; expected real level {0} but got "
                               "{1} for display level {2}",
                               expected, got, level));
            Fail(fmt::format("conversion failed, expected {0} but got {1} for display level {2}", expected, got, level));
            return false;
        }
        ++expected;
    }
    return true;
}

void LevelRolloverScenario::FailLevelCheck(const std::string& test, int expected, int actual) {
    Result(fmt::format("Failure -- {0}: expected {1}, actual {2}\n", test, expected, actual));
    Fail(fmt::format("{0}: expected {1}, actual {2}", test, expected, actual));
}

} // namespace VantorSDK::Scripts::TestScenarios
