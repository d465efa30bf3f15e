#pragma once
// Lets native code call back into the system: a proxy implementing com.vantor.util.ICallback whose
// Call() runs the action.
#include "runtime/Exceptions.h"

#include <functional>
#include <utility>

namespace VantorSDK::Scripts::Android {

class AndroidCallback {
public:
    static constexpr const char* kInterfaceName = "com.vantor.util.ICallback";

    // A missing action: ArgumentNullException "callback".
    explicit AndroidCallback(std::function<void()> callback) : _callback(std::move(callback)) {
        if (!_callback) throw rt::ArgumentNullException("callback");
    }
    const char* InterfaceName() const { return kInterfaceName; }
    void Call() { _callback(); }

private:
    std::function<void()> _callback;
};

} // namespace VantorSDK::Scripts::Android
