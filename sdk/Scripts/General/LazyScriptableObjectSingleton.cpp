/*
 * Passes the singleton template's error lines to ULog, which the template's header does not
 * include.
 */
#include "sdk/Scripts/General/LazyScriptableObjectSingleton.h"

#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::General {

void LazyScriptableObjectSingletonBase::LogError(const std::string& text) { Logging::ULog::LogError(text); }

} // namespace VantorSDK::Scripts::General
