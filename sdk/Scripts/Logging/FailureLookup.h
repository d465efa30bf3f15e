#pragma once
// Finding a failure of one kind inside another: what the facade needs to log a backend failure by its
// code, kept here so that logging reads nothing above it (the extensions answer with it).
#include "runtime/Exceptions.h"

#include <exception>

namespace VantorSDK::Scripts::Logging {

// Finds a failure of type T: the failure itself, its inner failure, or the first T among the members of
// an aggregate inner failure. An aggregate itself is looked into only through its first member.
template <class T>
bool FindFailure(const std::exception_ptr& e, const T*& fe) {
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

} // namespace VantorSDK::Scripts::Logging
