#pragma once
// Assertions of the engine's editor configuration, which never exists in this build: every body is
// empty, and calls written as EDITOR_ASSERT(IsTrue(x > 0, "positive")) vanish with their arguments.
#include "SharedSDK/Scripts/DebugUtil/AssertFacade.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::DebugUtil {

class EditorAssert : public detail::AssertFacade<false> {
public:
    EditorAssert() = delete;
};

} // namespace SharedSDK::Scripts::DebugUtil

// Type-checks the call without evaluating it.
#define EDITOR_ASSERT(call) ((void)sizeof((::SharedSDK::Scripts::DebugUtil::EditorAssert::call, 0)))

RT_TYPE_NAME(SharedSDK::Scripts::DebugUtil::EditorAssert, "SharedSDK.Scripts.DebugUtil.EditorAssert")
