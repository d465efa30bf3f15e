#pragma once
// The way back to the main thread: callbacks posted here run in the main thread's once-per-frame drain,
// and the caller gets a task with the callback's result or failure.
#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "engine/YieldInstruction.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/Threading.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace SharedSDK::Scripts::General {

class ThreadHelper {
public:
    ThreadHelper() = delete;

    // "No result": parameterless actions travel through the result-bearing machinery as functions
    // returning this.
    struct DummyReturn {
        friend bool operator==(DummyReturn, DummyReturn) { return true; }
    };

    // Failures of fire-and-forget actions, collected per thread and raised once after a drain.
    class ExceptionAggregator {
    public:
        static void Wrap(const std::function<void()>& action);
        template <class T>
        static T Wrap(const std::function<T()>& func, T errorValue) {
            try {
                return func();
            } catch (...) {
                Pending().push_back(std::current_exception());
                return errorValue;
            }
        }
        // None, the one failure, or an aggregate of all of them in order; the list is emptied.
        static std::exception_ptr GetAndClearPendingExceptions();
        static void ThrowAndClearPendingExceptions();

    private:
        static std::vector<std::exception_ptr>& Pending();
    };

    // Runs the callback at once on this thread: a finished task with its result or its failure.
    template <class TResult>
    static rt::Task<TResult> RunAsyncNow(std::function<TResult()> callback) {
        rt::TaskCompletionSource<TResult> source;
        source.TrySetFromCall(callback);
        return source.Task();
    }

    // On the main thread the callback has run when this returns; elsewhere it runs in the next drain and
    // the task completes there, on the main thread.
    template <class TResult>
    static rt::Task<TResult> RunOnMainThread(std::function<TResult()> callback) {
        if (ThreadDetect::IsMainThread()) return RunAsyncNow<TResult>(std::move(callback));
        rt::TaskCompletionSource<TResult> source;
        rt::MainQueue().Post([source, callback = std::move(callback)]() mutable { source.TrySetFromCall(callback); });
        return source.Task();
    }
    static rt::Task<> RunOnMainThread(std::function<void()> callback);

    // Appends an action with no task; its failure goes to the drain's failure list.
    static void QueueForMainThread(std::function<void()> action);

    // Work on a pool thread attached to the Java VM; a failed attach fails the task.
    static rt::Task<> RunOnJniThread(std::function<void()> action);
    template <class T>
    static rt::Task<T> RunOnJniThread(std::function<T()> func) {
        if (!func) throw rt::ArgumentNullException("func");
        return rt::Run([func = std::move(func)]() -> T {
            AttachToJavaVm();
            return func();
        });
    }

    // Runs a routine or wait object on the hidden routine host; the task completes in the frame it ends,
    // fails with the routine's failure, and is cancelled when the routine is stopped. A null argument
    // raises ArgumentNullException "cor", "yi" or "cyi".
    static rt::Task<> RunCoroutineAsTask(engine::Routine cor);
    static rt::Task<> RunCoroutineAsTask(std::shared_ptr<engine::YieldInstruction> yi);
    static rt::Task<> RunCoroutineAsTask(std::shared_ptr<engine::CustomYieldInstruction> cyi);
    // Completes with the operation when it raises its completion event, at once when it is already done.
    // A null operation raises ArgumentNullException "op".
    static rt::Task<std::shared_ptr<engine::AsyncOperation>> RunAsTask(std::shared_ptr<engine::AsyncOperation> op);

    // The drain of the main-thread queue: every action runs through ExceptionAggregator::Wrap, actions
    // posted meanwhile included; then the collected failures are raised once.
    static void DrainMainThreadQueue();

    // The hidden persistent component that drains the queue once per frame. It is created after the
    // first scene has loaded; from then on it is the only drain of the queue.
    class Poller : public engine::Component {
    public:
        static Poller* Instance() { return _instance->Get(); }
        void Update() override;
        // The engine's own pump drains the queue again once the poller is gone.
        void OnDestroy() override;
        // Creates the poller's object (the start-up hook after the first scene).
        static void CreatePoller();

    private:
        static inline engine::RunStatic<engine::Ref<Poller>> _instance;
    };

private:
    static void AttachToJavaVm();
};

} // namespace SharedSDK::Scripts::General

RT_TYPE_NAME(SharedSDK::Scripts::General::ThreadHelper, "SharedSDK.Scripts.General.ThreadHelper")
