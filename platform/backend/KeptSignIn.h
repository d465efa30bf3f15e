#pragma once
// The signed-in account an app keeps from one run to the next, as a device keeps it in the app's private
// storage: the profile and the refresh token (never the id token or a password), as JSON in one file that
// only its owner may read and that is always written whole. The next run starts signed in as that account
// and trades the refresh token for its first id token.
#include "platform/backend/IBackendTransport.h"

#include <filesystem>
#include <optional>

namespace platform::backend {

class KeptSignIn {
public:
    using Account = IBackendTransport::Account;

    // An empty path keeps nothing.
    explicit KeptSignIn(std::filesystem::path file = {}) : _file(std::move(file)) {}

    const std::filesystem::path& File() const { return _file; }
    // The kept account (its id token empty), or nothing: no file, or one that cannot be read, which is a
    // warning and is left as it is.
    std::optional<Account> Read() const;
    // Keeps the account's profile and refresh token in place of what was kept; a failure is a warning.
    void Write(const Account& account) const;
    // Nothing is kept any more.
    void Clear() const;

private:
    std::filesystem::path _file;
};

} // namespace platform::backend
