/*
 * Gives every state of a level a fixed number and pairs it with a text name for the runtime, so
 * code can go between the value and its name.
 */
#pragma once
// The puzzle's level states (distinct from the SDK's PlatformGameState).
#include "runtime/Enum.h"

namespace Tessary::Scripts {

// The numbers are written out and run from 0 to 12 without gaps; inserting a state in the middle
// would shift the meaning of any number already in use.
enum class GameState {
    Prepare = 0,
    Playing = 1,
    GameOver = 2,
    Win = 3,
    Pause = 4,
    Prefailed = 5,
    PreWin = 6,
    PreWinAnimation = 7,
    Tutorial = 8,
    Regen = 9,
    PrepareTutorial = 10,
    CameraAnimation = 11,
    SwitchTutorial = 12,
};

} // namespace Tessary::Scripts

// This list is separate from the enum, so adding or renaming a state means editing both.
RT_ENUM_NAMES(Tessary::Scripts::GameState, {Tessary::Scripts::GameState::Prepare, "Prepare"},
              {Tessary::Scripts::GameState::Playing, "Playing"}, {Tessary::Scripts::GameState::GameOver, "GameOver"},
              {Tessary::Scripts::GameState::Win, "Win"}, {Tessary::Scripts::GameState::Pause, "Pause"},
              {Tessary::Scripts::GameState::Prefailed, "Prefailed"}, {Tessary::Scripts::GameState::PreWin, "PreWin"},
              {Tessary::Scripts::GameState::PreWinAnimation, "PreWinAnimation"},
              {Tessary::Scripts::GameState::Tutorial, "Tutorial"}, {Tessary::Scripts::GameState::Regen, "Regen"},
              {Tessary::Scripts::GameState::PrepareTutorial, "PrepareTutorial"},
              {Tessary::Scripts::GameState::CameraAnimation, "CameraAnimation"},
              {Tessary::Scripts::GameState::SwitchTutorial, "SwitchTutorial"})
