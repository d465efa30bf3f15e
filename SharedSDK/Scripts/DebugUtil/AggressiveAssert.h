#pragma once
// Assertions switched on by the build option TESSARY_AGGRESSIVE_ASSERT (CMake, for the whole build; off
// in the shipped configuration). Off, every body is empty and calls written as
// AGGRESSIVE_ASSERT(AreEqual(a, b, "why")) vanish with their arguments; on, a failed assertion writes an
// Assert line to the engine console.
#include "SharedSDK/Scripts/DebugUtil/AssertFacade.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::DebugUtil {

#ifdef TESSARY_AGGRESSIVE_ASSERT
inline constexpr bool kAggressiveAssertEnabled = true;
#else
inline constexpr bool kAggressiveAssertEnabled = false;
#endif

class AggressiveAssert : public detail::AssertFacade<kAggressiveAssertEnabled> {
public:
    AggressiveAssert() = delete;
};

} // namespace SharedSDK::Scripts::DebugUtil

#ifdef TESSARY_AGGRESSIVE_ASSERT
#define AGGRESSIVE_ASSERT(call) (::SharedSDK::Scripts::DebugUtil::AggressiveAssert::call)
#else
// Type-checks the call without evaluating it.
#define AGGRESSIVE_ASSERT(call) ((void)sizeof((::SharedSDK::Scripts::DebugUtil::AggressiveAssert::call, 0)))
#endif

RT_TYPE_NAME(SharedSDK::Scripts::DebugUtil::AggressiveAssert, "SharedSDK.Scripts.DebugUtil.AggressiveAssert")
