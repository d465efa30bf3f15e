#pragma once
// Where the running level stands, as the puzzle reports it to the SDK.
#include "runtime/Enum.h"

#include <cstdint>

namespace VantorSDK::Scripts::Game {

enum class PlatformGameState : std::int32_t { None = 0, PrePlay = 1, Playing = 2, Pause = 3, Win = 4, Lose = 5 };

} // namespace VantorSDK::Scripts::Game

RT_ENUM_NAMES(VantorSDK::Scripts::Game::PlatformGameState, {VantorSDK::Scripts::Game::PlatformGameState::None, "None"},
              {VantorSDK::Scripts::Game::PlatformGameState::PrePlay, "PrePlay"},
              {VantorSDK::Scripts::Game::PlatformGameState::Playing, "Playing"},
              {VantorSDK::Scripts::Game::PlatformGameState::Pause, "Pause"},
              {VantorSDK::Scripts::Game::PlatformGameState::Win, "Win"},
              {VantorSDK::Scripts::Game::PlatformGameState::Lose, "Lose"})
