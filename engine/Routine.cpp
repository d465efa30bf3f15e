/*
 * Turns each co_yield into a YieldValue kept in the promise, for the code that resumes the frame
 * to read once the routine has suspended. The old value is cleared first, so no handle or pointer
 * from an earlier yield lingers.
 */
#include "engine/Routine.h"

#include "engine/Coroutine.h"

namespace engine::detail {

Routine RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

RoutinePromise::YieldAwaiter RoutinePromise::yield_value(std::nullptr_t) noexcept {
    yielded = {};
    return {this};
}

RoutinePromise::YieldAwaiter RoutinePromise::yield_value(Routine&& nested) noexcept {
    yielded = {};
    yielded.kind = YieldValue::Kind::Nested;
    // Release empties the Routine, so its destructor can't destroy the nested frame; that frame
    // now belongs to whoever reads the value.
    yielded.nested = nested.Release();
    return {this};
}

RoutinePromise::YieldAwaiter RoutinePromise::yield_value(std::shared_ptr<YieldInstruction> instruction) noexcept {
    yielded = {};
    // Chosen before the move below, which leaves the parameter null.
    yielded.kind = instruction ? YieldValue::Kind::Instruction : YieldValue::Kind::NextFrame;
    yielded.instruction = std::move(instruction);
    return {this};
}

RoutinePromise::YieldAwaiter RoutinePromise::yield_value(std::shared_ptr<CustomYieldInstruction> wait) noexcept {
    yielded = {};
    yielded.kind = wait ? YieldValue::Kind::Custom : YieldValue::Kind::NextFrame;
    yielded.custom = std::move(wait);
    return {this};
}

RoutinePromise::YieldAwaiter RoutinePromise::yield_value(const Coroutine& started) noexcept {
    yielded = {};
    yielded.kind = YieldValue::Kind::Wait;
    yielded.other = started.State();
    return {this};
}

} // namespace engine::detail
