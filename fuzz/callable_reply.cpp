// The client's reader of callable reply bodies: every body gives a value or a FunctionsException.
#include "FuzzSupport.h"
#include "platform/backend/CallableWire.h"

using platform::backend::CallableWire;
using platform::backend::FunctionsException;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        auto value = CallableWire::DecodeReply(fuzz::Text(data, size));
        fuzz::Require(CallableWire::DecodeReply(CallableWire::EncodeResult(value)) == value,
                      "a result survives the wire unchanged");
    } catch (const FunctionsException&) {
    }
    return 0;
}
