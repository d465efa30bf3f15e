/*
 * Passes waking on to the singleton base and adds no step of its own.
 */
#include "sdk/Scripts/General/EmulatorChecker.h"

namespace VantorSDK::Scripts::General {

void EmulatorChecker::Awake() { Singleton<EmulatorChecker>::Awake(); }

} // namespace VantorSDK::Scripts::General
