/*
 * Defines an exception with a numeric code on top of rt::Exception, and a narrower one that also
 * carries a credential. The code is stored as a plain int whichever constructor was used, so a
 * handler compares ErrorCode() with an AuthError cast to int. Both classes override TypeFullName
 * with a fixed text, which lets code that knows just rt::Exception tell them apart. The table at
 * the end pairs each AuthError value with its name, so a new value needs an entry there too.
 */
#pragma once
// The SDK's general failure: a message and a numeric error code. Authentication failures carry an
// AuthError number; the callable-functions failure is a different type (FunctionsException).
#include "platform/backend/Credential.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

#include <string>

namespace platform::backend {

// The authentication error numbers.
enum class AuthError : int {
    None = 0,
    Failure = 1,
    InvalidCustomToken = 2,
    CustomTokenMismatch = 3,
    InvalidCredential = 4,
    UserDisabled = 5,
    AccountExistsWithDifferentCredentials = 6,
    OperationNotAllowed = 7,
    EmailAlreadyInUse = 8,
    RequiresRecentLogin = 9,
    CredentialAlreadyInUse = 10,
    InvalidEmail = 11,
    WrongPassword = 12,
    TooManyRequests = 13,
    UserNotFound = 14,
    ProviderAlreadyLinked = 15,
    NoSuchProvider = 16,
    InvalidUserToken = 17,
    UserTokenExpired = 18,
    NetworkRequestFailed = 19,
    // The numbering has gaps: 20, 21 and 24 to 36 have no enumerator, so an int cast to AuthError
    // may match no name.
    UserMismatch = 22,
    WeakPassword = 23,
    MissingEmail = 37,
    MissingPassword = 38,
};

class FirebaseException : public rt::Exception {
public:
    // Takes the number as it is, without checking that it belongs to AuthError.
    FirebaseException(int errorCode, std::string message, std::exception_ptr inner = nullptr);
    // A scoped enum does not convert to int by itself, so this overload lets callers pass
    // AuthError::Failure without a cast.
    FirebaseException(AuthError errorCode, std::string message, std::exception_ptr inner = nullptr);

    int ErrorCode() const { return _errorCode; }
    // A fixed text, not the C++ class name; FirebaseCrashlytics::LogException stores it as the
    // record's TypeName.
    std::string TypeFullName() const override { return "Firebase.FirebaseException"; }

private:
    int _errorCode;
};

// A link the service refused (the credential is in use elsewhere, say), with the credential it hands
// back to try again with; an empty one when it has none.
class FirebaseAccountLinkException : public FirebaseException {
public:
    struct Info {
        Credential UpdatedCredential;
    };
    FirebaseAccountLinkException(AuthError errorCode, std::string message, Credential updatedCredential);

    // The reference points into the exception object, so copy the Info if it must outlive the
    // catch block.
    const Info& UserInfo() const { return _info; }
    // Without this second override a refused link would report the base's type name.
    std::string TypeFullName() const override { return "Firebase.Auth.FirebaseAccountLinkException"; }

private:
    Info _info;
};

} // namespace platform::backend

// Stands outside the namespace, which is why the names are fully qualified.
RT_ENUM_NAMES(platform::backend::AuthError, {platform::backend::AuthError::None, "None"},
              {platform::backend::AuthError::Failure, "Failure"},
              {platform::backend::AuthError::InvalidCustomToken, "InvalidCustomToken"},
              {platform::backend::AuthError::CustomTokenMismatch, "CustomTokenMismatch"},
              {platform::backend::AuthError::InvalidCredential, "InvalidCredential"},
              {platform::backend::AuthError::UserDisabled, "UserDisabled"},
              {platform::backend::AuthError::AccountExistsWithDifferentCredentials,
               "AccountExistsWithDifferentCredentials"},
              {platform::backend::AuthError::OperationNotAllowed, "OperationNotAllowed"},
              {platform::backend::AuthError::EmailAlreadyInUse, "EmailAlreadyInUse"},
              {platform::backend::AuthError::RequiresRecentLogin, "RequiresRecentLogin"},
              {platform::backend::AuthError::CredentialAlreadyInUse, "CredentialAlreadyInUse"},
              {platform::backend::AuthError::InvalidEmail, "InvalidEmail"},
              {platform::backend::AuthError::WrongPassword, "WrongPassword"},
              {platform::backend::AuthError::TooManyRequests, "TooManyRequests"},
              {platform::backend::AuthError::UserNotFound, "UserNotFound"},
              {platform::backend::AuthError::ProviderAlreadyLinked, "ProviderAlreadyLinked"},
              {platform::backend::AuthError::NoSuchProvider, "NoSuchProvider"},
              {platform::backend::AuthError::InvalidUserToken, "InvalidUserToken"},
              {platform::backend::AuthError::UserTokenExpired, "UserTokenExpired"},
              {platform::backend::AuthError::NetworkRequestFailed, "NetworkRequestFailed"},
              {platform::backend::AuthError::UserMismatch, "UserMismatch"},
              {platform::backend::AuthError::WeakPassword, "WeakPassword"},
              {platform::backend::AuthError::MissingEmail, "MissingEmail"},
              {platform::backend::AuthError::MissingPassword, "MissingPassword"})
