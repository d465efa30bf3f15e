/*
 * Stores the task and rejects a null one before looking at the thread, so a null task off the main
 * thread raises the argument failure; the typed wait passes through here as well.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForTask.h"

#include "SharedSDK/Scripts/General/ThreadDetect.h"

namespace SharedSDK::Scripts::Extensions::YieldInstructions {

WaitForTask<void>::WaitForTask(rt::Task<> task) : _awaitedTask(std::move(task)) {
    if (!_awaitedTask) throw rt::ArgumentNullException("task");
    General::ThreadDetect::ThrowIfNotMainThread();
}

} // namespace SharedSDK::Scripts::Extensions::YieldInstructions
