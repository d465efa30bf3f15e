/*
 * Constructors that all end in the int one: an AuthError is cast to its number, so WrongPassword
 * is stored as 12.
 */
#include "platform/backend/FirebaseException.h"

namespace platform::backend {

FirebaseException::FirebaseException(int errorCode, std::string message, std::exception_ptr inner)
    : rt::Exception(std::move(message), std::move(inner)), _errorCode(errorCode) {}

FirebaseException::FirebaseException(AuthError errorCode, std::string message, std::exception_ptr inner)
    : FirebaseException(static_cast<int>(errorCode), std::move(message), std::move(inner)) {}

// Passes no inner failure on, so the base constructor's null default applies.
FirebaseAccountLinkException::FirebaseAccountLinkException(AuthError errorCode, std::string message,
                                                           Credential updatedCredential)
    : FirebaseException(errorCode, std::move(message)), _info{std::move(updatedCredential)} {}

} // namespace platform::backend
