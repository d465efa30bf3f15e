/*
 * Turns failures into text for messages and logs, whether they are rt::Exception objects or
 * anything else an exception_ptr can hold. The free functions rethrow the pointer and sort it by
 * catch clause, or go through AsException. ToString and ExceptionToString call each other, so a
 * chain of inner failures is written out to its end. what() returns a stored copy of the text, so
 * a class whose Message() adds to it must refresh that copy once its own fields are set.
 */
#include "runtime/Exceptions.h"

#include "runtime/TypeName.h"

namespace rt {

Exception::Exception(std::string message, std::exception_ptr inner)
    : _message(std::move(message)), _inner(std::move(inner)), _what(_message) {}

std::string Exception::TypeSimpleName() const { return SimpleName(TypeFullName()); }

std::string Exception::ToString() const {
    std::string text = TypeFullName() + ": " + Message();
    if (_inner) text += " ---> " + ExceptionToString(_inner);
    return text;
}

ArgumentException::ArgumentException(std::string message, std::string paramName, std::exception_ptr inner)
    : SystemException(std::move(message), std::move(inner)), _paramName(std::move(paramName)) {
    // The base constructors stored the bare message, before _paramName existed; now "Bad" with "x"
    // makes what() return "Bad (Parameter 'x')".
    RefreshWhat();
}

std::string ArgumentException::Message() const {
    if (_paramName.empty()) return _message;
    return _message + " (Parameter '" + _paramName + "')";
}

// The base is initialised before _inner_list, so front() is read before the vector is moved away.
AggregateException::AggregateException(std::vector<std::exception_ptr> inner, std::string message)
    : Exception(std::move(message), inner.empty() ? nullptr : inner.front()), _inner_list(std::move(inner)) {
    RefreshWhat();
}

std::string AggregateException::Message() const {
    std::string text = _message;
    for (const auto& e : _inner_list) text += " (" + ExceptionMessage(e) + ")";
    return text;
}

AggregateException AggregateException::Flatten() const {
    std::vector<std::exception_ptr> flat;
    // The lambda receives itself as an argument in order to recurse. Depth-first order keeps the
    // sequence: A, (B, C), D becomes A, B, C, D, and the messages of nested aggregates are
    // dropped.
    auto add = [&](auto& self, const std::vector<std::exception_ptr>& list) -> void {
        for (const auto& e : list) {
            if (auto* agg = ExceptionAs<AggregateException>(e))
                self(self, agg->InnerExceptions());
            else
                flat.push_back(e);
        }
    };
    add(add, _inner_list);
    return AggregateException(std::move(flat), _message);
}

const Exception* AsException(const std::exception_ptr& error) { return ExceptionAs<Exception>(error); }

std::string ExceptionStackTrace(const std::exception_ptr& error) {
    const Exception* failure = AsException(error);
    return failure ? failure->StackTrace().ToString() : std::string();
}

std::string ExceptionMessage(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        // Exception derives from std::exception, so its clause has to come first.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown failure";
    }
}

std::string ExceptionTypeName(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.TypeFullName();
    } catch (const std::exception& e) {
        return TypeNameOf(typeid(e)).FullName;
    } catch (...) {
        return "System.Exception";
    }
}

std::string ExceptionToString(const std::exception_ptr& error) {
    if (!error) return {};
    if (auto* e = AsException(error)) return e->ToString();
    return ExceptionTypeName(error) + ": " + ExceptionMessage(error);
}

} // namespace rt
