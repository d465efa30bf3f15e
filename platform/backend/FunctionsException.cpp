/*
 * Translates between the error codes and their wire spelling through one table that both
 * directions search from the front. The constructor hands message and inner exception to the base
 * and keeps code and details itself.
 */
#include "platform/backend/FunctionsException.h"

#include <array>
#include <utility>

namespace platform::backend {

namespace {
// The size is fixed at 17: an extra row does not compile, but a missing one would leave a last row
// of OK with an empty name.
constexpr std::array<std::pair<FunctionsErrorCode, std::string_view>, 17> kStatusNames{{
    {FunctionsErrorCode::OK, "OK"},
    {FunctionsErrorCode::Cancelled, "CANCELLED"},
    {FunctionsErrorCode::Unknown, "UNKNOWN"},
    {FunctionsErrorCode::InvalidArgument, "INVALID_ARGUMENT"},
    {FunctionsErrorCode::DeadlineExceeded, "DEADLINE_EXCEEDED"},
    {FunctionsErrorCode::NotFound, "NOT_FOUND"},
    {FunctionsErrorCode::AlreadyExists, "ALREADY_EXISTS"},
    {FunctionsErrorCode::PermissionDenied, "PERMISSION_DENIED"},
    {FunctionsErrorCode::ResourceExhausted, "RESOURCE_EXHAUSTED"},
    {FunctionsErrorCode::FailedPrecondition, "FAILED_PRECONDITION"},
    {FunctionsErrorCode::Aborted, "ABORTED"},
    {FunctionsErrorCode::OutOfRange, "OUT_OF_RANGE"},
    {FunctionsErrorCode::Unimplemented, "UNIMPLEMENTED"},
    {FunctionsErrorCode::Internal, "INTERNAL"},
    {FunctionsErrorCode::Unavailable, "UNAVAILABLE"},
    {FunctionsErrorCode::DataLoss, "DATA_LOSS"},
    {FunctionsErrorCode::Unauthenticated, "UNAUTHENTICATED"},
}};
} // namespace

FunctionsException::FunctionsException(FunctionsErrorCode code, std::string message, nlohmann::ordered_json details,
                                       std::exception_ptr inner)
    : rt::Exception(std::move(message), std::move(inner)), _code(code), _details(std::move(details)) {}

// The view points to a string literal and stays valid for good. A value outside the table reads as
// "UNKNOWN".
std::string_view FunctionsException::StatusName(FunctionsErrorCode code) {
    for (const auto& [value, name] : kStatusNames)
        if (value == code) return name;
    return "UNKNOWN";
}

// The comparison is exact, so "not_found" yields nothing. The empty result lets a caller tell an
// unlisted status from a real "UNKNOWN".
std::optional<FunctionsErrorCode> FunctionsException::FromStatusName(std::string_view status) {
    for (const auto& [value, name] : kStatusNames)
        if (name == status) return value;
    return std::nullopt;
}

} // namespace platform::backend
