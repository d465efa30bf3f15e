// Readers of id and custom tokens: the backend's checks and the client's payload reader.
#include "FuzzSupport.h"
#include "platform/backend/AuthUserStore.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/IdTokenSigner.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUserExtensions.h"

using namespace platform::backend;

namespace {
// A fixed clock, the same second that is passed to Verify below, so whether a token has expired
// depends on the input alone and a saved input replays alike.
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

// The store is built at the first call and kept for all later inputs. The seeding is a static of
// its own, set after the store, so the one account is created once.
AuthUserStore& Store() {
    static AuthUserStore store(IdTokenSigner("fuzz token key"), [] {
        AuthUserStore::Options options;
        options.Now = [] { return kNow; };
        return options;
    }());
    static const bool seeded = [] {
        store.CreateUser({"FuzzUid000000000000000000001", "fuzz@example.com", "fuzz password", "Fuzz", {}});
        return true;
    }();
    (void)seeded;
    return store;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string token = fuzz::Text(data, size);
    auto& store = Store();
    // This and the payload reader run outside any try with their results dropped: a malformed
    // token must come back as a result, since an exception here would end the run.
    IdTokenSigner("fuzz token key").Verify(token, 1'800'000'000);
    IdTokenSigner::DecodePayload(token);
    if (auto uid = store.VerifyIdToken(token))
        fuzz::Require(store.FindUser(*uid).has_value(), "a valid token names an account");
    // Each of the two remaining readers has its own try, so a refused custom token still reaches
    // the client's payload reader.
    try {
        store.SignInWithCustomToken(token);
    } catch (const FirebaseException&) {
    }
    try {
        VantorSDK::Scripts::Extensions::FirebaseUserExtensions::GetJwtPayload(token);
    } catch (const rt::Exception&) {
    }
    return 0;
}
