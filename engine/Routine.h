#pragma once
// Routines: frame-stepped coroutines that the engine's scheduler drives (not rt::Task coroutines).
//
//   engine::Routine Blink(engine::Ref<Lamp> lamp) {
//       for (int i = 0; i < 3; ++i) {
//           lamp->Toggle();
//           co_yield engine::WaitForSeconds(0.5f);
//       }
//   }
//   component->StartCoroutine(Blink(lamp));
//
// A routine may yield: nullptr (the next frame), another Routine (run at once, to its end, before this
// one goes on; its failure is raised at the yield), a YieldInstruction (WaitForSeconds, WaitForEndOfFrame,
// WaitForFixedUpdate, an AsyncOperation) by value or shared_ptr, a CustomYieldInstruction by value or
// shared_ptr (polled at the yield, then once per frame), or a started Coroutine (waits until it is done).
// A Routine does nothing until it is started or yielded. It may not co_await.
// g++ 12: parameters by value, no capturing coroutine lambdas (see the runtime's rules).
#include "engine/YieldInstruction.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Coroutine;
class Routine;

namespace detail {
struct RoutineState;
struct RoutinePromise;

struct YieldValue {
    enum class Kind { NextFrame, Nested, Instruction, Custom, Wait };
    Kind kind = Kind::NextFrame;
    std::coroutine_handle<RoutinePromise> nested;
    std::shared_ptr<YieldInstruction> instruction;
    std::shared_ptr<CustomYieldInstruction> custom;
    std::shared_ptr<RoutineState> other;
};

struct RoutinePromise {
    YieldValue yielded;
    std::exception_ptr error;      // the failure this frame ended with
    std::exception_ptr childError; // a nested routine's failure, raised at the yield that ran it

    struct YieldAwaiter {
        RoutinePromise* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const {
            if (promise->childError) std::rethrow_exception(std::exchange(promise->childError, nullptr));
        }
    };

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    YieldAwaiter yield_value(std::nullptr_t) noexcept;
    YieldAwaiter yield_value(Routine&& nested) noexcept;
    YieldAwaiter yield_value(std::shared_ptr<YieldInstruction> instruction) noexcept;
    YieldAwaiter yield_value(std::shared_ptr<CustomYieldInstruction> wait) noexcept;
    YieldAwaiter yield_value(const Coroutine& started) noexcept;
    template <class W>
        requires std::is_base_of_v<YieldInstruction, std::decay_t<W>>
    YieldAwaiter yield_value(W&& instruction) {
        return yield_value(std::static_pointer_cast<YieldInstruction>(
            std::make_shared<std::decay_t<W>>(std::forward<W>(instruction))));
    }
    template <class W>
        requires std::is_base_of_v<CustomYieldInstruction, std::decay_t<W>>
    YieldAwaiter yield_value(W&& wait) {
        return yield_value(std::static_pointer_cast<CustomYieldInstruction>(
            std::make_shared<std::decay_t<W>>(std::forward<W>(wait))));
    }

    // Routines wait by yielding; awaiting a task inside one would resume it outside the scheduler.
    template <class U>
    void await_transform(U&&) = delete;
};
} // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<detail::RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    // Hands the frame over to whoever runs it.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

} // namespace engine

#include "engine/Coroutine.h"
