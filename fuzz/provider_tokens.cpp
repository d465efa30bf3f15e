// The identity service's reader of provider tokens (Google, Facebook, Apple with its raw nonce): the first
// byte chooses the provider, the rest is the token; nothing signs in unless the token is the provider's.
#include "FuzzSupport.h"
#include "platform/backend/AuthUserStore.h"
#include "platform/backend/FacebookAuthProvider.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/GoogleAuthProvider.h"
#include "platform/backend/IdTokenSigner.h"
#include "platform/backend/OAuthProvider.h"
#include "platform/backend/ProviderTokenVerifier.h"
#include "platform/signin/ProviderTokenMinter.h"

using namespace platform::backend;

namespace {
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
// The sign-in stand-ins' side, with a key of its own for the run.
const platform::signin::ProviderTokenMinter& Minter() {
    static const platform::signin::ProviderTokenMinter minter;
    return minter;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static AuthUserStore store(IdTokenSigner("fuzz token key"), [] {
        AuthUserStore::Options options;
        options.Now = [] { return kNow; };
        options.ProviderPublicKey = [] { return Minter().PublicKeyPem(); };
        return options;
    }());
    static const bool seeded = [] {
        store.CreateUser({"", "fuzz@example.com", "fuzz password", "Fuzz", {}});
        return true;
    }();
    (void)seeded;
    if (size < 1) return 0;
    const std::string token = fuzz::Text(data + 1, size - 1);
    Credential credential;
    switch (data[0] % 4) {
    case 0:
        credential = GoogleAuthProvider::GetCredential(token, "");
        break;
    case 1:
        credential = FacebookAuthProvider::GetCredential(token);
        break;
    case 2:
        credential = OAuthProvider::GetCredential("apple.com", token, "fuzz nonce", "");
        break;
    default:
        credential = OAuthProvider::GetCredential("apple.com", token, "", "");
        break;
    }
    try {
        auto account = store.SignInWithCredential(credential);
        // Only a token signed with the minter's key gets this far.
        fuzz::Require(ProviderTokenVerifier(Minter().PublicKeyPem()).Verify(token, 1'800'000'000).Status ==
                          IdTokenSigner::Check::Valid,
                      "only a verified provider token signs in");
    } catch (const FirebaseException&) {
    }
    return 0;
}
