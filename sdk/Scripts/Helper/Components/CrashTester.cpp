/*
 * Throws a test exception from Update at a fixed interval, counting down one per update.
 */
#include "sdk/Scripts/Helper/Components/CrashTester.h"

#include "runtime/Exceptions.h"

namespace VantorSDK::Scripts::Helper::Components {

void CrashTester::Start() { updatesBeforeException = kUPDATES_BETWEEN_EXCEPTIONS; }

void CrashTester::Update() {
    if (updatesBeforeException <= 0) {
        // Reset before the throw, as nothing after it runs; otherwise the next update would throw
        // again.
        updatesBeforeException = kUPDATES_BETWEEN_EXCEPTIONS;
        throw rt::Exception("test exception please ignore");
    }
    --updatesBeforeException;
}

} // namespace VantorSDK::Scripts::Helper::Components
