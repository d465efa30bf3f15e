/*
 * Gives the engine's routines and yield instructions one overloaded name for waiting on them as
 * tasks. Each overload moves its argument on to ThreadHelper::RunCoroutineAsTask, which does the
 * work, and returns its task unchanged.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructionExtensions.h"

#include "SharedSDK/Scripts/General/ThreadHelper.h"

namespace SharedSDK::Scripts::Extensions {

using General::ThreadHelper;

rt::Task<> YieldInstructionExtensions::AsTaskAsync(engine::Routine cor) {
    return ThreadHelper::RunCoroutineAsTask(std::move(cor));
}
rt::Task<> YieldInstructionExtensions::AsTaskAsync(std::shared_ptr<engine::YieldInstruction> yi) {
    return ThreadHelper::RunCoroutineAsTask(std::move(yi));
}
rt::Task<> YieldInstructionExtensions::AsTaskAsync(std::shared_ptr<engine::CustomYieldInstruction> cyi) {
    return ThreadHelper::RunCoroutineAsTask(std::move(cyi));
}

} // namespace SharedSDK::Scripts::Extensions
