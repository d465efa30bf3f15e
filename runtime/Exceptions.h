#pragma once
// The failure kinds. Every failure of the system derives from rt::Exception: a message, an optional
// inner failure, the dotted type name that logs and crash reports show, and the stack where it was
// made.
#include "runtime/StackTrace.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class Exception : public std::exception {
public:
    explicit Exception(std::string message = "Exception of type 'System.Exception' was thrown.",
                       std::exception_ptr inner = nullptr);
    ~Exception() override = default;

    const char* what() const noexcept override { return _what.c_str(); }
    // The message as the failure carries it (argument failures add their parameter name).
    virtual std::string Message() const { return _message; }
    const std::exception_ptr& InnerException() const { return _inner; }
    // "System.InvalidOperationException" and the like.
    virtual std::string TypeFullName() const { return "System.Exception"; }
    std::string TypeSimpleName() const;
    // "<type>: <message>" followed by the inner failures, for logs.
    std::string ToString() const;
    // Where the failure was made (captured by its constructor; copies share it).
    const rt::StackTrace& StackTrace() const { return _stackTrace; }

protected:
    void RefreshWhat() { _what = Message(); }

    std::string _message;
    std::exception_ptr _inner;
    std::string _what;
    rt::StackTrace _stackTrace = rt::StackTrace::Capture();
};

#define RT_DECLARE_EXCEPTION(Name, Base, FullName, DefaultMessage)                                            \
    class Name : public Base {                                                                                \
    public:                                                                                                   \
        explicit Name(std::string message = DefaultMessage, std::exception_ptr inner = nullptr)               \
            : Base(std::move(message), std::move(inner)) {}                                                   \
        std::string TypeFullName() const override { return FullName; }                                       \
    };

RT_DECLARE_EXCEPTION(SystemException, Exception, "System.SystemException", "System error.")
RT_DECLARE_EXCEPTION(InvalidOperationException, SystemException, "System.InvalidOperationException",
                     "Operation is not valid due to the current state of the object.")
RT_DECLARE_EXCEPTION(InvalidCastException, SystemException, "System.InvalidCastException",
                     "Specified cast is not valid.")
RT_DECLARE_EXCEPTION(FormatException, SystemException, "System.FormatException",
                     "One of the identified items was in an invalid format.")
RT_DECLARE_EXCEPTION(NotImplementedException, SystemException, "System.NotImplementedException",
                     "The method or operation is not implemented.")
RT_DECLARE_EXCEPTION(NotSupportedException, SystemException, "System.NotSupportedException",
                     "Specified method is not supported.")
RT_DECLARE_EXCEPTION(KeyNotFoundException, SystemException, "System.Collections.Generic.KeyNotFoundException",
                     "The given key was not present in the dictionary.")
RT_DECLARE_EXCEPTION(TimeoutException, SystemException, "System.TimeoutException",
                     "The operation has timed out.")
RT_DECLARE_EXCEPTION(NullReferenceException, SystemException, "System.NullReferenceException",
                     "Object reference not set to an instance of an object.")
RT_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException, "System.IndexOutOfRangeException",
                     "Index was outside the bounds of the array.")
RT_DECLARE_EXCEPTION(IOException, SystemException, "System.IO.IOException", "I/O error occurred.")
RT_DECLARE_EXCEPTION(EndOfStreamException, IOException, "System.IO.EndOfStreamException",
                     "Unable to read beyond the end of the stream.")
RT_DECLARE_EXCEPTION(ArithmeticException, SystemException, "System.ArithmeticException",
                     "Overflow or underflow in the arithmetic operation.")
RT_DECLARE_EXCEPTION(OverflowException, ArithmeticException, "System.OverflowException",
                     "Arithmetic operation resulted in an overflow.")
RT_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException, "System.ObjectDisposedException",
                     "Cannot access a disposed object.")

class FileNotFoundException : public IOException {
public:
    explicit FileNotFoundException(std::string message = "Unable to find the specified file.",
                                   std::string fileName = {}, std::exception_ptr inner = nullptr)
        : IOException(std::move(message), std::move(inner)), _fileName(std::move(fileName)) {}
    std::string TypeFullName() const override { return "System.IO.FileNotFoundException"; }
    const std::string& FileName() const { return _fileName; }

private:
    std::string _fileName;
};

class OperationCanceledException : public SystemException {
public:
    explicit OperationCanceledException(std::string message = "The operation was canceled.",
                                        std::exception_ptr inner = nullptr)
        : SystemException(std::move(message), std::move(inner)) {}
    std::string TypeFullName() const override { return "System.OperationCanceledException"; }
};

class TaskCanceledException : public OperationCanceledException {
public:
    explicit TaskCanceledException(std::string message = "A task was canceled.", std::exception_ptr inner = nullptr)
        : OperationCanceledException(std::move(message), std::move(inner)) {}
    std::string TypeFullName() const override { return "System.Threading.Tasks.TaskCanceledException"; }
};

// Argument failures name the parameter; their message ends with " (Parameter 'name')" when one is given.
class ArgumentException : public SystemException {
public:
    ArgumentException(std::string message, std::string paramName = {}, std::exception_ptr inner = nullptr);
    std::string TypeFullName() const override { return "System.ArgumentException"; }
    std::string Message() const override;
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName, std::string message = "Value cannot be null.")
        : ArgumentException(std::move(message), std::move(paramName)) {
        RefreshWhat();
    }
    std::string TypeFullName() const override { return "System.ArgumentNullException"; }
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName,
                                         std::string message = "Specified argument was out of the range of valid values.")
        : ArgumentException(std::move(message), std::move(paramName)) {
        RefreshWhat();
    }
    std::string TypeFullName() const override { return "System.ArgumentOutOfRangeException"; }
};

// Several failures in order; the first one is also the inner failure.
class AggregateException : public Exception {
public:
    explicit AggregateException(std::vector<std::exception_ptr> inner,
                                std::string message = "One or more errors occurred.");
    std::string TypeFullName() const override { return "System.AggregateException"; }
    std::string Message() const override;
    const std::vector<std::exception_ptr>& InnerExceptions() const { return _inner_list; }
    // Nested aggregates taken apart into one flat list.
    AggregateException Flatten() const;

private:
    std::vector<std::exception_ptr> _inner_list;
};

// Helpers on exception_ptr.
std::string ExceptionMessage(const std::exception_ptr& error);
std::string ExceptionTypeName(const std::exception_ptr& error); // dotted full name
std::string ExceptionToString(const std::exception_ptr& error);
// The stack where the failure was made, every frame; "" for a failure that captured none (one that is
// not an rt::Exception).
std::string ExceptionStackTrace(const std::exception_ptr& error);

// The rt::Exception behind an exception_ptr, or nullptr for foreign failures.
const Exception* AsException(const std::exception_ptr& error);

template <class E>
const E* ExceptionAs(const std::exception_ptr& error) {
    if (!error) return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const E& e) {
        return &e; // the exception object lives as long as the exception_ptr
    } catch (...) {
        return nullptr;
    }
}

} // namespace rt
