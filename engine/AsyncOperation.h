#pragma once
// An engine operation that finishes over later frames (scene loads and unloads, resource loads), with
// its progress, isDone and a completion event. A handler added after completion is called at once.
#include "engine/YieldInstruction.h"
#include "runtime/Event.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation : public YieldInstruction, public std::enable_shared_from_this<AsyncOperation> {
public:
    using Handler = rt::Delegate<AsyncOperation&>;

    // The completion event: rt::Event rules, except that adding to a completed operation calls the
    // handler at once (and does not keep it).
    class CompletedEvent {
    public:
        explicit CompletedEvent(AsyncOperation& owner) : _owner(owner) {}
        void Add(Handler handler);
        void Remove(const Handler& handler) { _event.Remove(handler); }
        CompletedEvent& operator+=(Handler handler) {
            Add(std::move(handler));
            return *this;
        }
        CompletedEvent& operator-=(const Handler& handler) {
            Remove(handler);
            return *this;
        }
        size_t Count() const { return _event.Count(); }

    private:
        friend class AsyncOperation;
        AsyncOperation& _owner;
        rt::Event<AsyncOperation&> _event;
    };

    AsyncOperation() : completed(*this) {}
    ~AsyncOperation() override = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool isDone() const { return _done; }
    float progress() const { return _progress; }
    int priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    // For scene loads: while false, the load stops at progress 0.9 and the scene is not activated.
    bool allowSceneActivation() const { return _allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { _allowSceneActivation = allow; }

    CompletedEvent completed;

    // Engine side: one step in the frame's asynchronous-operation pass; true once finished.
    virtual bool Advance() { return true; }
    // Marks the operation done (progress 1) and raises the completion event.
    void Complete();
    void SetProgress(float progress) { _progress = progress; }
    // The frame count when the operation was started: it advances only in later frames.
    long long startFrame = 0;

private:
    bool _done = false;
    float _progress = 0;
    int _priority = 0;
    bool _allowSceneActivation = true;
};

} // namespace engine
