#pragma once
// The operations of the addressable-asset package and the handles code holds to them.
//
// An operation runs on the main thread and finishes in the engine's asynchronous-operation pass of a
// later frame: with a status (None while it runs, then Succeeded or Failed), a result and, when it
// failed, its failure. Operations are reference counted: every handle code receives stands for one
// reference, given back once through Addressables::Release (or ReleaseInstance for instantiated
// objects). At no references the operation is destroyed (an instantiated object with it) and every
// handle to it becomes invalid. An operation released before it finished fails its waiters.
#include "engine/Object.h"
#include "engine/Ref.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace platform::addressables {

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

namespace detail {

class OperationBase : public std::enable_shared_from_this<OperationBase> {
public:
    explicit OperationBase(std::string debugName) : _debugName(std::move(debugName)) {}
    virtual ~OperationBase() = default;
    OperationBase(const OperationBase&) = delete;
    OperationBase& operator=(const OperationBase&) = delete;

    const std::string& DebugName() const { return _debugName; }
    AsyncOperationStatus Status() const { return _status; }
    bool IsDone() const { return _done; }
    const std::exception_ptr& Failure() const { return _failure; }
    int ReferenceCount() const { return _references; }
    bool IsDestroyed() const { return _destroyed; }

    void Acquire() { ++_references; }
    // One reference back; the last one destroys the operation.
    void Release();

    // Completes when the operation has finished: with its failure when it failed.
    rt::Task<> DoneTask();

    // One step in the engine's asynchronous pass; true once finished (succeeded or failed). A finished
    // operation is not stepped again.
    bool Step();
    // Finishes the operation now, its dependencies first, as the package's synchronous wait does: true
    // once finished, false when it cannot finish yet (its kind is held).
    bool WaitForCompletion();
    // Releases its one reference once it has finished (operations started with automatic release).
    bool autoRelease = false;

protected:
    // The operation's own work: true once it has finished (after Succeed or Fail).
    virtual bool Advance() = 0;
    // Frees what the operation holds (an instantiated object, a dependency); called once, at no references.
    virtual void OnDestroy() {}
    // Finishes what the operation waits for, for a synchronous wait.
    virtual void CompleteDependencies() {}
    void Succeed();
    void Fail(std::exception_ptr failure);

private:
    void Finish(AsyncOperationStatus status, std::exception_ptr failure);

    std::string _debugName;
    AsyncOperationStatus _status = AsyncOperationStatus::None;
    bool _done = false;
    bool _destroyed = false;
    std::exception_ptr _failure;
    int _references = 1;
    std::optional<rt::TaskCompletionSource<>> _waiters;
};

// Results that are engine objects are held weakly, so a handle never hands out a destroyed object.
template <class T>
struct ResultStorage {
    using Type = T;
    static T Read(const T& stored) { return stored; }
};
template <class T>
    requires std::is_base_of_v<engine::Object, T>
struct ResultStorage<T*> {
    using Type = engine::Ref<T>;
    static T* Read(const engine::Ref<T>& stored) { return stored.Get(); }
};

template <class T>
class Operation : public OperationBase {
public:
    using OperationBase::OperationBase;
    T Result() const { return ResultStorage<T>::Read(_result); }

protected:
    void Succeed(T value) {
        _result = typename ResultStorage<T>::Type(std::move(value));
        OperationBase::Succeed();
    }

private:
    typename ResultStorage<T>::Type _result{};
};

// Starts an operation in the engine's asynchronous pass; the handle's reference is the one it starts with.
void Start(const std::shared_ptr<OperationBase>& operation);

} // namespace detail

template <class T = void>
class AsyncOperationHandle;

// The untyped handle: every typed handle is one.
template <>
class AsyncOperationHandle<void> {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<detail::OperationBase> operation) : _operation(std::move(operation)) {}

    // Set and its operation not yet destroyed.
    bool IsValid() const { return _operation && !_operation->IsDestroyed(); }
    // The reads below raise InvalidOperationException on a handle that is not valid.
    AsyncOperationStatus Status() const { return Checked().Status(); }
    bool IsDone() const { return Checked().IsDone(); }
    std::exception_ptr OperationException() const { return Checked().Failure(); }
    int ReferenceCount() const { return Checked().ReferenceCount(); }
    std::string DebugName() const { return Checked().DebugName(); }
    // Completes when the operation has finished; fails with its failure when it failed.
    rt::Task<> Task() const { return Checked().DoneTask(); }
    // Finishes the operation at once (see OperationBase::WaitForCompletion); whether it finished.
    bool WaitForCompletion() const { return Checked().WaitForCompletion(); }

    const std::shared_ptr<detail::OperationBase>& Operation() const { return _operation; }
    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) {
        return a._operation == b._operation;
    }

protected:
    detail::OperationBase& Checked() const {
        if (!IsValid()) throw rt::InvalidOperationException("Attempting to use an invalid operation handle");
        return *_operation;
    }
    std::shared_ptr<detail::OperationBase> _operation;
};

template <class T>
class AsyncOperationHandle : public AsyncOperationHandle<void> {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<detail::Operation<T>> operation)
        : AsyncOperationHandle<void>(std::move(operation)) {}

    // The result once succeeded (the type's empty value before, or after a failure).
    T Result() const { return Typed().Result(); }
    // Completes with the result; fails with the operation's failure.
    rt::Task<T> Task() const {
        // The operation owns its waiters, so the continuation must not own the operation: an operation
        // that never finishes (its engine run ended first) would keep itself alive.
        std::weak_ptr<detail::Operation<T>> typed = std::static_pointer_cast<detail::Operation<T>>(_operation);
        rt::Task<> done = Checked().DoneTask();
        return done.ContinueWith([typed](rt::Task<> finished) -> T {
            finished.GetResult();
            auto operation = typed.lock();
            if (!operation) throw rt::InvalidOperationException("the operation was released before its result was read");
            return operation->Result();
        });
    }

private:
    const detail::Operation<T>& Typed() const {
        Checked();
        return static_cast<const detail::Operation<T>&>(*_operation);
    }
};

} // namespace platform::addressables
