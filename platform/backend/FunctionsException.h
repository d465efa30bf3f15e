/*
 * Declares the error type that callable functions throw, together with its codes and two separate
 * spellings of them. The wire spelling, such as "NOT_FOUND", comes from the static lookups; the
 * enumerator spelling, such as "NotFound", is registered for the runtime's enum functions at the
 * end. A new code therefore needs an enumerator, a row in the registration and a row in the table
 * behind the lookups.
 */
#pragma once
// The failure of a callable function: one of the 17 standard codes, a message and optional details.
// It is not a FirebaseException: lookups for the general failure do not find it.
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform::backend {

// The numbers are those of the standard gRPC status codes, so they must not be renumbered or
// reordered.
enum class FunctionsErrorCode : int {
    OK = 0,
    Cancelled = 1,
    Unknown = 2,
    InvalidArgument = 3,
    DeadlineExceeded = 4,
    NotFound = 5,
    AlreadyExists = 6,
    PermissionDenied = 7,
    ResourceExhausted = 8,
    FailedPrecondition = 9,
    Aborted = 10,
    OutOfRange = 11,
    Unimplemented = 12,
    Internal = 13,
    Unavailable = 14,
    DataLoss = 15,
    Unauthenticated = 16,
};

class FunctionsException : public rt::Exception {
public:
    // Details default to a JSON null and the inner exception to none, so a failure raised on the
    // client needs only a code and a message.
    FunctionsException(FunctionsErrorCode code, std::string message,
                       nlohmann::ordered_json details = nullptr, std::exception_ptr inner = nullptr);

    FunctionsErrorCode ErrorCode() const { return _code; }
    // Null when the backend sent none.
    const nlohmann::ordered_json& Details() const { return _details; }
    // Gives a fixed dotted name that does not follow the C++ namespace.
    std::string TypeFullName() const override { return "Firebase.Functions.FunctionsException"; }

    // "NOT_FOUND" and the like, as the wire spells the codes.
    static std::string_view StatusName(FunctionsErrorCode code);
    // Nothing when the text matches no code exactly; choosing a fallback is left to the caller.
    static std::optional<FunctionsErrorCode> FromStatusName(std::string_view status);

private:
    FunctionsErrorCode _code;
    // Held by value and handed out by reference, so a caller that needs the details after the
    // exception is gone must copy them. The ordered type keeps the keys in the order they were
    // inserted.
    nlohmann::ordered_json _details;
};

} // namespace platform::backend

// Stands outside the namespace, hence the full qualification. These names appear where a code is
// turned into text with EnumToString, as in the log of a failed call.
RT_ENUM_NAMES(platform::backend::FunctionsErrorCode, {platform::backend::FunctionsErrorCode::OK, "OK"},
              {platform::backend::FunctionsErrorCode::Cancelled, "Cancelled"},
              {platform::backend::FunctionsErrorCode::Unknown, "Unknown"},
              {platform::backend::FunctionsErrorCode::InvalidArgument, "InvalidArgument"},
              {platform::backend::FunctionsErrorCode::DeadlineExceeded, "DeadlineExceeded"},
              {platform::backend::FunctionsErrorCode::NotFound, "NotFound"},
              {platform::backend::FunctionsErrorCode::AlreadyExists, "AlreadyExists"},
              {platform::backend::FunctionsErrorCode::PermissionDenied, "PermissionDenied"},
              {platform::backend::FunctionsErrorCode::ResourceExhausted, "ResourceExhausted"},
              {platform::backend::FunctionsErrorCode::FailedPrecondition, "FailedPrecondition"},
              {platform::backend::FunctionsErrorCode::Aborted, "Aborted"},
              {platform::backend::FunctionsErrorCode::OutOfRange, "OutOfRange"},
              {platform::backend::FunctionsErrorCode::Unimplemented, "Unimplemented"},
              {platform::backend::FunctionsErrorCode::Internal, "Internal"},
              {platform::backend::FunctionsErrorCode::Unavailable, "Unavailable"},
              {platform::backend::FunctionsErrorCode::DataLoss, "DataLoss"},
              {platform::backend::FunctionsErrorCode::Unauthenticated, "Unauthenticated"})
