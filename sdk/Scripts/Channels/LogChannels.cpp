/*
 * Writes a raised channel's text to the engine console at that channel's severity; the overrides
 * never call the base Raise, which leaves subscribers unnotified.
 */
#include "sdk/Scripts/Channels/LogChannels.h"

#include "engine/Console.h"
#include "engine/Resources.h"

namespace VantorSDK::Scripts::Channels {

void LogChannelDebug::Raise(std::string arg) { engine::Console::Log(arg); }
void LogChannelError::Raise(std::string arg) { engine::Console::LogError(arg); }
void LogChannelWarning::Raise(std::string arg) { engine::Console::LogWarning(arg); }

} // namespace VantorSDK::Scripts::Channels
