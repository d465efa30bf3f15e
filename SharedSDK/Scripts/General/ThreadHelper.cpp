/*
 * Carries work to the main thread or to attached pool threads, and drains the main-thread queue
 * once per frame. Posted actions wait until Poller::Update calls DrainMainThreadQueue, which runs
 * each through the ExceptionAggregator and raises the gathered failures at the end. CreatePoller
 * needs a current engine, since it takes the queue over from the engine's pump; OnDestroy hands it
 * back.
 */
#include "SharedSDK/Scripts/General/ThreadHelper.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "platform/android/JavaVm.h"
#include "runtime/Text.h"

namespace SharedSDK::Scripts::General {

std::vector<std::exception_ptr>& ThreadHelper::ExceptionAggregator::Pending() {
    thread_local std::vector<std::exception_ptr> threadLocalExceptions;
    return threadLocalExceptions;
}

void ThreadHelper::ExceptionAggregator::Wrap(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        Pending().push_back(std::current_exception());
    }
}

std::exception_ptr ThreadHelper::ExceptionAggregator::GetAndClearPendingExceptions() {
    std::vector<std::exception_ptr> pending;
    // Emptied before anything is raised, so a failure is not reported again by the next drain.
    pending.swap(Pending());
    if (pending.empty()) return nullptr;
    // A lone failure keeps its own type, so callers can catch it directly; two or more arrive as
    // one AggregateException.
    if (pending.size() == 1) return pending.front();
    return std::make_exception_ptr(rt::AggregateException(std::move(pending)));
}

void ThreadHelper::ExceptionAggregator::ThrowAndClearPendingExceptions() {
    if (auto error = GetAndClearPendingExceptions()) std::rethrow_exception(error);
}

rt::Task<> ThreadHelper::RunOnMainThread(std::function<void()> callback) {
    std::function<DummyReturn()> wrapped = [callback = std::move(callback)] {
        callback();
        return DummyReturn{};
    };
    return RunOnMainThread<DummyReturn>(std::move(wrapped)).AsTask();
}

void ThreadHelper::QueueForMainThread(std::function<void()> action) { rt::MainQueue().Post(std::move(action)); }

rt::Task<> ThreadHelper::RunOnJniThread(std::function<void()> action) {
    if (!action) throw rt::ArgumentNullException("action");
    return rt::Run([action = std::move(action)] {
        // Done inside the task body because the attachment belongs to the thread that runs the
        // action, not to the caller.
        AttachToJavaVm();
        action();
    });
}

void ThreadHelper::AttachToJavaVm() {
    if (platform::android::JavaVm::AttachCurrentThread() < 0)
        throw rt::InvalidOperationException(
            rt::Format("failed to attach to Dalvik VM on thread {0}", rt::CurrentThreadNumber()));
}

void ThreadHelper::DrainMainThreadQueue() {
    std::function<void()> action;
    while (rt::MainQueue().TryTake(action)) {
        ExceptionAggregator::Wrap(action);
        // Frees what the action captured before the next one is taken.
        action = nullptr;
    }
    ExceptionAggregator::ThrowAndClearPendingExceptions();
}

void ThreadHelper::Poller::Update() { DrainMainThreadQueue(); }

void ThreadHelper::Poller::OnDestroy() {
    // A poller that is no longer the registered one must not give the pump back, or the queue
    // could have two drains.
    if (_instance->Get() != this) return;
    if (auto* engine = engine::Engine::TryCurrent()) engine->SetMainThreadQueuePump(&engine::Engine::DefaultMainThreadQueuePump);
}

void ThreadHelper::Poller::CreatePoller() {
    auto* object = engine::GameObject::Create("ThreadHelper.Poller");
    auto* poller = object->AddComponent<Poller>();
    _instance = poller;
    engine::Object::DontDestroyOnLoad(object);
    poller->SetHideFlags(engine::HideFlags::DontSaveInEditor | engine::HideFlags::NotEditable |
                         engine::HideFlags::DontSaveInBuild | engine::HideFlags::DontUnloadUnusedAsset);
    // One queue, one drain: the engine's own pump steps aside.
    engine::Engine::Current().SetMainThreadQueuePump({});
}

} // namespace SharedSDK::Scripts::General
