#include "platform/backend/AuthUserStore.h"
#include "platform/backend/ProviderTokenVerifier.h"
#include "platform/signin/DevelopmentGoogleSignIn.h"
#include "platform/signin/DevelopmentSocialLogin.h"

#include <gtest/gtest.h>

namespace platform::signin {
namespace {

// The development Google plugin answers only a configured picker with an account, and its id token is
// one the identity service's verifier accepts for "google.com".
TEST(DevelopmentGoogleSignInTest, ThePickerNeedsAConfigurationAndAnAccountAndAnswersWhatWasAskedFor) {
    auto minter = std::make_shared<ProviderTokenMinter>();
    DevelopmentGoogleSignIn plugin;
    auto status = [](rt::Task<GoogleSignInUser> task) {
        try {
            task.Wait();
            task.GetResult();
        } catch (const rt::AggregateException& all) {
            try {
                std::rethrow_exception(all.InnerExceptions().at(0));
            } catch (const GoogleSignInException& e) {
                return e.Status();
            }
        }
        return 0;
    };
    EXPECT_EQ(status(plugin.SignIn()), GoogleSignInException::kDeveloperError);
    plugin.SetConfiguration({"client", false, false, false});
    EXPECT_EQ(status(plugin.SignIn()), GoogleSignInException::kSignInRequired);
    EXPECT_EQ(status(plugin.SignInSilently()), GoogleSignInException::kSignInRequired);
    plugin.SetAccount({"sub-1", "g@example.com", "Gee", minter});

    // Without the e-mail and id-token requests the account comes without them.
    auto bare = plugin.SignIn();
    bare.Wait();
    EXPECT_EQ(bare.GetResult().Email, "");
    EXPECT_EQ(bare.GetResult().IdToken, "");
    plugin.SetConfiguration({"client", true, true, false});
    auto full = plugin.SignInSilently();
    full.Wait();
    EXPECT_EQ(full.GetResult().Email, "g@example.com");
    backend::ProviderTokenVerifier verifier(minter->PublicKeyPem());
    auto check = verifier.Verify(full.GetResult().IdToken, std::chrono::duration_cast<std::chrono::seconds>(
                                                                  std::chrono::system_clock::now().time_since_epoch()).count());
    EXPECT_EQ(check.Status, backend::IdTokenSigner::Check::Valid);
    EXPECT_EQ(check.Claims.value("iss", ""), backend::AuthUserStore::ProviderIssuer("google.com"));
    plugin.SignOut();
    EXPECT_EQ(status(plugin.SignInSilently()), GoogleSignInException::kSignInRequired);
}

} // namespace
} // namespace platform::signin
