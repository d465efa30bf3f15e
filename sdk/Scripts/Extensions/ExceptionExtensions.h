#pragma once
#include "runtime/TypeName.h"
#include "sdk/Scripts/Logging/FailureLookup.h"

#include <exception>
#include <string>

namespace VantorSDK::Scripts::Extensions {

class ExceptionExtensions {
public:
    ExceptionExtensions() = delete;

    // Finds a failure of type T: the failure itself, its inner failure, or the first T among the members
    // of an aggregate inner failure (Logging::FindFailure).
    template <class T>
    static bool TryGetException(const std::exception_ptr& e, const T*& fe) {
        return Logging::FindFailure(e, fe);
    }

    // Logs the failure (and reports it to the crash reporter); returns it, to log and rethrow at once.
    static std::exception_ptr LogThis(const std::exception_ptr& e, const std::string& source, bool fullStackTrace = true);
};

} // namespace VantorSDK::Scripts::Extensions

RT_TYPE_NAME(VantorSDK::Scripts::Extensions::ExceptionExtensions, "VantorSDK.Scripts.Extensions.ExceptionExtensions")
