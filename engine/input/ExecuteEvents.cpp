/*
 * Logs the exception being handled against its component; call it inside a catch block.
 */
#include "engine/input/ExecuteEvents.h"

#include "engine/Console.h"

namespace engine::detail {

void ReportHandlerFailure(Component* component) {
    Console::LogException(std::current_exception(), component, "event handler");
}

} // namespace engine::detail
