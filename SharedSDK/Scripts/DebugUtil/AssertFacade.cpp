/*
 * Builds the failure text and writes it as one Assert entry; the message goes after a line break,
 * and an empty one adds nothing.
 */
#include "SharedSDK/Scripts/DebugUtil/AssertFacade.h"

#include "engine/Console.h"

namespace SharedSDK::Scripts::DebugUtil::detail {

void ReportAssertionFailure(std::string_view what, std::string_view message) {
    std::string line = "Assertion failed. " + std::string(what);
    if (!message.empty()) line += "\n" + std::string(message);
    engine::Console::Write(engine::LogType::Assert, line);
}

} // namespace SharedSDK::Scripts::DebugUtil::detail
