#pragma once
// Signs and checks the three-part tokens that the backend side issues (id tokens, custom tokens):
// base64url(header) "." base64url(payload) "." base64url(HMAC-SHA256 over the first two parts).
// The key stays on the backend side; a client only ever reads a token's payload.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace platform::backend {

class IdTokenSigner {
public:
    enum class Check { Valid, Malformed, BadSignature, Expired };
    struct Verification {
        Check Status = Check::Malformed;
        nlohmann::ordered_json Claims; // the payload, when the token could be decoded
    };

    // key: the signing secret (any bytes; at least 32 are advisable). Empty keys are refused.
    explicit IdTokenSigner(std::string key);
    // A fresh signer with a random key (for backends that live only as long as the process).
    static IdTokenSigner WithRandomKey();

    std::string Sign(const nlohmann::ordered_json& claims) const;
    // Checks the signature, then the "exp" claim (seconds since 1970) against nowSeconds.
    Verification Verify(const std::string& token, long long nowSeconds) const;

    // The payload of any three-part token, unchecked; nothing when it is not one.
    static std::optional<nlohmann::ordered_json> DecodePayload(const std::string& token);

    // A three-part token taken apart: its header and payload objects, what was signed and the signature.
    struct Parts {
        nlohmann::ordered_json Header;
        nlohmann::ordered_json Claims;
        std::string SigningInput;
        std::string Signature;
    };
    static std::optional<Parts> Split(const std::string& token);
    // The verification of a token whose signature was checked: "exp" (seconds since 1970) after nowSeconds.
    static Verification Checked(Parts parts, bool signatureValid, long long nowSeconds);

private:
    std::string Mac(const std::string& signingInput) const;

    std::string _key;
};

} // namespace platform::backend
