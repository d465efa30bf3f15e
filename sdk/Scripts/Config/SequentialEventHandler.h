#pragma once
// The base of the handler assets that stand in an event processor's chain: each answers whether it
// handled the event; true ends the chain, false passes the event to the next handler.
#include "engine/ScriptableObject.h"
#include "runtime/EventArgs.h"
#include "runtime/Task.h"

#include <memory>

namespace VantorSDK::Scripts::Config {

template <class TEvent>
class SequentialEventHandler : public engine::ScriptableObject {
public:
    using Args = std::shared_ptr<rt::EventArgs>;

    // args: whatever argument object the processor's caller passed (null: none).
    virtual rt::Task<bool> Handle(TEvent data, Args args) = 0;
};

} // namespace VantorSDK::Scripts::Config
