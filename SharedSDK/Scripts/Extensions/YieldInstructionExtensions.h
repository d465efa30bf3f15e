/*
 * The three static overloads are picked by argument type and each hand back a task without a
 * value. A routine is passed by value and a wait object by shared pointer, and the deleted
 * constructor keeps the class from having instances.
 */
#pragma once
// Routines and engine wait objects as tasks (the same bridge as ThreadHelper::RunCoroutineAsTask).
#include "engine/Routine.h"
#include "engine/YieldInstruction.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

#include <memory>

namespace SharedSDK::Scripts::Extensions {

class YieldInstructionExtensions {
public:
    YieldInstructionExtensions() = delete;

    static rt::Task<> AsTaskAsync(engine::Routine cor);
    static rt::Task<> AsTaskAsync(std::shared_ptr<engine::YieldInstruction> yi);
    static rt::Task<> AsTaskAsync(std::shared_ptr<engine::CustomYieldInstruction> cyi);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::YieldInstructionExtensions,
             "SharedSDK.Scripts.Extensions.YieldInstructionExtensions")
