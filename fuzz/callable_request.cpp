// The backend's reader of callable request bodies: whatever it accepts travels the wire again unchanged.
#include "FuzzSupport.h"
#include "platform/backend/CallableWire.h"

using platform::backend::CallableWire;
using platform::backend::FunctionsException;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    nlohmann::ordered_json value;
    try {
        value = CallableWire::DecodeRequest(fuzz::Text(data, size));
    } catch (const FunctionsException&) {
        return 0;
    }
    fuzz::Require(CallableWire::DecodeRequest(CallableWire::EncodeRequest(value)) == value,
                  "an accepted request survives the wire unchanged");
    return 0;
}
