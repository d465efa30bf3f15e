#pragma once
// Mints the provider tokens that the sign-in stand-ins (Google, Facebook, Apple) hand to the identity
// service: three-part tokens signed ES256 with a private key that belongs to the stand-ins alone. The
// identity service verifies them with PublicKeyPem() and never sees the private key; no shipped setting
// holds it.
//
// The key is made on first use: in <keyFolder>/provider-key.pem (owner-only), written once through a
// unique name and linked into place, never replaced, so two programs on one folder share one key; in
// memory when there is no folder. A key file that cannot be read is a clear error naming it, and it is
// left as it is. Thread-safe.
#include "runtime/EcKeys.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace platform::signin {

class ProviderTokenMinter {
public:
    static constexpr const char* kKeyFileName = "provider-key.pem";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Options {
        std::string ProjectId = "tessary-dev"; // the tokens' audience
        Clock Now;                             // system clock when empty
        std::chrono::seconds Lifetime{3600};
    };

    // An empty folder keeps the key in memory, for this minter only.
    ProviderTokenMinter();
    explicit ProviderTokenMinter(std::filesystem::path keyFolder);
    ProviderTokenMinter(std::filesystem::path keyFolder, Options options);

    // The key the identity service verifies with (PEM).
    std::string PublicKeyPem() const;
    // A token of providerId ("google.com", "facebook.com", "apple.com") for its account sub, valid from
    // now for the lifetime; a raw nonce is carried as its lower-case hex SHA-256, as Apple's tokens do.
    std::string Mint(const std::string& providerId, const std::string& sub, const std::string& email,
                     const std::string& name, const std::string& rawNonce = {}) const;

private:
    const rt::EcPrivateKey& Key() const;
    rt::EcPrivateKey LoadOrCreate() const;

    std::filesystem::path _folder;
    Options _options;
    mutable std::mutex _mutex;
    mutable std::optional<rt::EcPrivateKey> _key; // under the mutex
};

} // namespace platform::signin
