/*
 * Keeps one action and runs it at each Execute; the check at construction is what lets Execute
 * call it without testing.
 */
#include "SharedSDK/Scripts/Framework/Command.h"

#include "runtime/Exceptions.h"

namespace SharedSDK::Scripts::Framework {

Command::Command(std::function<void()> onExecute) : _onExecute(std::move(onExecute)) {
    // Looks at the member, because the parameter has already been moved from.
    if (!_onExecute) throw rt::ArgumentNullException("onExecute");
}

void Command::Execute() { _onExecute(); }

} // namespace SharedSDK::Scripts::Framework
