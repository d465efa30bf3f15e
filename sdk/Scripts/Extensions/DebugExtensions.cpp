/*
 * Puts a member name in front of console messages, for both plain logs and errors.
 */
#include "sdk/Scripts/Extensions/DebugExtensions.h"

#include "engine/Console.h"

namespace VantorSDK::Scripts::Extensions {

// "done" with the name "Load" becomes "[Load] done"; with an empty name it stays "done", without
// brackets.
std::string DebugExtensions::Tagged(const std::string& message, const std::string& memberName) {
    return memberName.empty() ? message : "[" + memberName + "] " + message;
}

void DebugExtensions::LogTagged(const std::string& message, const std::string& memberName) {
    engine::Console::Log(Tagged(message, memberName));
}

void DebugExtensions::LogErrorTagged(const std::string& message, const std::string& memberName) {
    engine::Console::LogError(Tagged(message, memberName));
}

} // namespace VantorSDK::Scripts::Extensions
