#pragma once
#include "runtime/Exceptions.h"

// The failure of a disabled SDK. Nothing raises it: CheckAndThrow never throws.
class SdkDisabledException : public rt::NotImplementedException {
public:
    SdkDisabledException() : rt::NotImplementedException("the sdk has been disabled") {}
    std::string TypeFullName() const override { return "SdkDisabledException"; }
    static void CheckAndThrow() {}
};
