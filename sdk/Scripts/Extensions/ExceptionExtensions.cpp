/*
 * Forwards a failure to ULog, with its last flag fixed at true, and gives back the same pointer
 * without rethrowing it.
 */
#include "sdk/Scripts/Extensions/ExceptionExtensions.h"

#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Extensions {

std::exception_ptr ExceptionExtensions::LogThis(const std::exception_ptr& e, const std::string& source,
                                                bool fullStackTrace) {
    Logging::ULog::Log(e, source, fullStackTrace, true);
    return e;
}

} // namespace VantorSDK::Scripts::Extensions
