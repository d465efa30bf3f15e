#pragma once
// ECDSA keys on the P-256 curve for ES256 signatures: SHA-256 of the data, the signature as r || s
// (32 bytes each, big-endian), as three-part tokens carry it. Keys travel as PEM text: the private key
// as PKCS#8, the public key as SubjectPublicKeyInfo. Keys are immutable once made; any thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class EcPublicKey {
public:
    // Nothing when the text is not a P-256 public key.
    static std::optional<EcPublicKey> FromPem(std::string_view pem);
    // True only for data's signature under this key; false for any other input, never a failure.
    bool VerifyEs256(std::string_view data, std::string_view signature) const;
    std::string Pem() const;

private:
    friend class EcPrivateKey;
    std::shared_ptr<void> _key; // EVP_PKEY
};

class EcPrivateKey {
public:
    static constexpr std::size_t kSignatureSize = 64;

    // A fresh key from the system's random source.
    static EcPrivateKey Generate();
    // Nothing when the text is not a P-256 private key; a passphrase-protected one is refused unread.
    static std::optional<EcPrivateKey> FromPem(std::string_view pem);
    std::string Pem() const;
    EcPublicKey PublicKey() const;
    std::string SignEs256(std::string_view data) const;

private:
    std::shared_ptr<void> _key; // EVP_PKEY
};

} // namespace rt
