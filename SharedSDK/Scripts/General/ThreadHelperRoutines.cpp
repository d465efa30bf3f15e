// The bridges from routines, wait objects and asynchronous operations to tasks.
#include "SharedSDK/Scripts/General/CoroutineHost.h"
#include "SharedSDK/Scripts/General/ThreadHelper.h"

#include <cstdint>

namespace SharedSDK::Scripts::General {

namespace {
engine::Routine YieldOnce(std::shared_ptr<engine::YieldInstruction> yi) { co_yield yi; }
engine::Routine YieldOnceCustom(std::shared_ptr<engine::CustomYieldInstruction> cyi) { co_yield cyi; }

// The routine's end as a task: a failure fails it, so that its awaiters do not wait forever; a stop
// (the host gone with its engine) cancels it.
rt::Task<> TaskOf(engine::Routine routine) { return CoroutineHost::Start(std::move(routine)).Completion(); }

constexpr std::uintptr_t kCompletionHandlerKey = 1;
} // namespace

rt::Task<> ThreadHelper::RunCoroutineAsTask(engine::Routine cor) {
    if (!cor) throw rt::ArgumentNullException("cor");
    return TaskOf(std::move(cor));
}

rt::Task<> ThreadHelper::RunCoroutineAsTask(std::shared_ptr<engine::YieldInstruction> yi) {
    if (!yi) throw rt::ArgumentNullException("yi");
    return TaskOf(YieldOnce(std::move(yi)));
}

rt::Task<> ThreadHelper::RunCoroutineAsTask(std::shared_ptr<engine::CustomYieldInstruction> cyi) {
    if (!cyi) throw rt::ArgumentNullException("cyi");
    return TaskOf(YieldOnceCustom(std::move(cyi)));
}

rt::Task<std::shared_ptr<engine::AsyncOperation>> ThreadHelper::RunAsTask(std::shared_ptr<engine::AsyncOperation> op) {
    if (!op) throw rt::ArgumentNullException("op");
    rt::TaskCompletionSource<std::shared_ptr<engine::AsyncOperation>> source;
    auto task = source.Task();
    // A finished operation raises nothing any more: complete now.
    if (op->isDone()) {
        source.TrySetResult(op);
        return task;
    }
    using Handler = engine::AsyncOperation::Handler;
    const void* identity = task.State().get();
    auto handler = Handler::WithKey(
        identity, kCompletionHandlerKey,
        [source, identity](engine::AsyncOperation& done) mutable {
            done.completed.Remove(Handler::WithKey(identity, kCompletionHandlerKey, [](engine::AsyncOperation&) {}));
            source.TrySetResult(done.shared_from_this());
        },
        "RunAsTask");
    op->completed.Add(std::move(handler));
    return task;
}

} // namespace SharedSDK::Scripts::General
