#pragma once
#include "runtime/Exceptions.h"
#include "runtime/TypeName.h"

#include <exception>
#include <string>

namespace VantorSDK::Scripts::Extensions {

class ExceptionExtensions {
public:
    ExceptionExtensions() = delete;

    // Finds a failure of type T: the failure itself, its inner failure, or the first T among the members
    // of an aggregate inner failure. An aggregate itself is looked into only through its first member.
    template <class T>
    static bool TryGetException(const std::exception_ptr& e, const T*& fe) {
        fe = nullptr;
        if (!e) return false;
        if ((fe = rt::ExceptionAs<T>(e))) return true;
        const auto* outer = rt::AsException(e);
        if (!outer || !outer->InnerException()) return false;
        const auto& inner = outer->InnerException();
        if ((fe = rt::ExceptionAs<T>(inner))) return true;
        if (const auto* aggregate = rt::ExceptionAs<rt::AggregateException>(inner)) {
            for (const auto& member : aggregate->InnerExceptions())
                if ((fe = rt::ExceptionAs<T>(member))) return true;
        }
        return false;
    }

    // Logs the failure (and reports it to the crash reporter); returns it, to log and rethrow at once.
    static std::exception_ptr LogThis(const std::exception_ptr& e, const std::string& source, bool fullStackTrace = true);
};

} // namespace VantorSDK::Scripts::Extensions

RT_TYPE_NAME(VantorSDK::Scripts::Extensions::ExceptionExtensions, "VantorSDK.Scripts.Extensions.ExceptionExtensions")
