#pragma once
// A sign-in credential: e-mail and password, or a provider's tokens (Google id token, Facebook access
// token, Apple id token with its raw nonce). Made by the provider classes; it carries secrets, so it has
// no text form.
#include <string>

namespace platform::backend {

class Credential {
public:
    Credential() = default; // an empty credential, refused by every operation

    // "password", "google.com", "facebook.com", "apple.com", ...
    const std::string& Provider() const { return _provider; }
    bool IsValid() const;

    const std::string& Email() const { return _email; }
    const std::string& Password() const { return _password; }
    const std::string& IdToken() const { return _idToken; }
    const std::string& AccessToken() const { return _accessToken; }
    const std::string& RawNonce() const { return _rawNonce; }

    friend bool operator==(const Credential&, const Credential&) = default;

private:
    friend class EmailAuthProvider;
    friend class GoogleAuthProvider;
    friend class FacebookAuthProvider;
    friend class OAuthProvider;

    std::string _provider;
    std::string _email;
    std::string _password;
    std::string _idToken;
    std::string _accessToken;
    std::string _rawNonce;
};

} // namespace platform::backend
