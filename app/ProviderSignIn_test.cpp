// Provider sign-in against the development backend, as the program wires it: the sign-in stand-ins'
// tokens are verified with their public key, and an address that already has a password account is
// joined only through the password.
#include "app/DevelopmentSettings.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseUser.h"
#include "platform/signin/DevelopmentSocialLogin.h"
#include "platform/signin/SocialLogin.h"
#include "sdk/Scripts/Account/AuthViewTemplate.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Account/FacebookAuth.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include <gtest/gtest.h>

namespace {

using namespace VantorSDK::Scripts::Account;
constexpr const char* kAddress = "player@tessary.test";
constexpr const char* kPassword = "Provider-road-pass-1";

class ProviderSignInTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // One minter is shared: the backend options receive it here and the Facebook account
        // receives it below, so the backend can check the tokens that account presents.
        auto minter = std::make_shared<platform::signin::ProviderTokenMinter>();
        app::DevelopmentSettings settings;
        development = std::make_shared<platform::backend::DevelopmentBackend>(settings.BackendOptions(
            fx.DataPath() / "backend", *platform::deployment::DeploymentSettings::Current(), minter));
        // The Facebook account has the address of the player's password account.
        social = std::make_shared<platform::signin::DevelopmentSocialLogin>();
        social->SetAccount({"fb-road-1", kAddress, "Road Player", minter});
        platform::signin::SocialLogin::Install(social);
        platform::backend::FirebaseApp::Create(development);
        Boot(false);
        manager = VantorSDK::Scripts::FirebaseScripts::FirebaseManager::Instance();
        VantorSDK::Scripts::Data::UserDataManager::Instance();
        // The wait runs frames until the manager reports ready. A failed ASSERT here leaves SetUp
        // at once, so the objects below are not built on an unready manager.
        ASSERT_TRUE(RunUntil([&] { return manager->isReady; }));
        engine::GameObject::Create("UI Controller")->AddComponent<VantorSDK::Scripts::UI::UIController>();
        credentials = engine::GameObject::Create("Credential Handler")->AddComponent<CredentialHandler>();
        facebook = engine::GameObject::Create("Facebook Auth")->AddComponent<FacebookAuth>();
        // The handler's reference to the Facebook component is wired by hand, through the base
        // type Auth that the field holds.
        credentials->FacebookAuth = engine::Ref<Auth>(facebook);
        view = BuildAuthView(engine::GameObject::CreateUI("Canvas")->transform());
        // These references are not assigned here, so frames are run until they are filled in. The
        // test presses the view's buttons directly and needs them set by then.
        ASSERT_TRUE(RunUntil([&] { return credentials->auth && view->auth && view->fAuth; }));
        *CredentialHandler::OnLinkComplete += rt::Delegate<std::string>([this](std::string p) { events.push_back("linked " + p); }, "record");
        *CredentialHandler::OnUnlinkComplete += rt::Delegate<std::string>([this](std::string p) { events.push_back("unlinked " + p); }, "record");
    }
    void TearDown() override {
        platform::signin::SocialLogin::ResetForTesting();
        BackendTestFixture::TearDown();
    }
    // Asks the backend which sign-in methods the address has. The result is sorted so that
    // comparisons do not depend on the order of the answer: "facebook.com" comes before
    // "password".
    std::vector<std::string> Methods() {
        auto lookup = manager->GetAuth()->FetchProvidersForEmailAsync(kAddress);
        EXPECT_TRUE(Settle(lookup));
        auto methods = lookup.GetResult();
        std::sort(methods.begin(), methods.end());
        return methods;
    }
    // Gives null while no alert manager exists, so a RunUntil condition can poll it from the first
    // frame.
    std::shared_ptr<VantorSDK::Scripts::Popups::Alert> ShownAlert() {
        using VantorSDK::Scripts::Popups::AlertManager;
        return AlertManager::IsCreated() ? AlertManager::Instance()->CurrentAlert() : nullptr;
    }

    std::shared_ptr<platform::backend::DevelopmentBackend> development;
    std::shared_ptr<platform::signin::DevelopmentSocialLogin> social;
    VantorSDK::Scripts::FirebaseScripts::FirebaseManager* manager = nullptr;
    CredentialHandler* credentials = nullptr;
    FacebookAuth* facebook = nullptr;
    AuthHandler* view = nullptr;
    // Filled by the two delegates in SetUp, in the order the events fire. The test waits on its
    // size, so an extra or missing event shows up.
    std::vector<std::string> events;
};

TEST_F(ProviderSignInTest, FacebookOnAPasswordAddressLinksThroughThePasswordAndUnlinkingKeepsThePassword) {
    auto signUp = manager->GetAuth()->CreateUserWithEmailAndPasswordAsync(kAddress, kPassword);
    ASSERT_TRUE(Settle(signUp));
    // Kept to prove that linking and unlinking leave the player on this same account rather than a
    // new one.
    const std::string uid = signUp.GetResult()->UserId();
    // Signing out leaves the account in the backend but no current user, so the null check after
    // the refused Facebook sign-in shows that nobody was signed in by it.
    manager->GetAuth()->SignOut();

    // The Facebook sign-in is refused with code 6, and the view asks for the password (linking mode).
    view->OnAuthButtonPressed(facebook);
    ASSERT_TRUE(RunUntil([&] { return view->IsLinkingProvider(); }));
    ASSERT_TRUE(RunUntil([&] { return ShownAlert() != nullptr; }));
    EXPECT_EQ(ShownAlert()->Title, "Login to Vantor Account");
    EXPECT_EQ(manager->GetAuth()->CurrentUser(), nullptr);
    EXPECT_EQ(Methods(), std::vector<std::string>{"password"});

    // The password signs in and links the pending Facebook credential.
    view->passwordField->SetText("");
    // The field has just been emptied, so what is typed is its whole content.
    view->passwordField->Type(kPassword);
    view->OnLoginButtonPressed();
    // Waits for the link event rather than for a signed-in user, since the password sign-in comes
    // before the link and a user alone would not prove it.
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"linked Facebook"});
    ASSERT_NE(manager->GetAuth()->CurrentUser(), nullptr);
    EXPECT_EQ(manager->GetAuth()->CurrentUser()->UserId(), uid);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"facebook.com", "password"}));

    // Unlinking Facebook keeps the password account, which still signs in.
    facebook->OnUnlinkProviderButtonPressed();
    // The earlier "linked" entry is still in the list, so the unlink is its second entry.
    ASSERT_TRUE(RunUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events.back(), "unlinked Facebook");
    EXPECT_EQ(Methods(), std::vector<std::string>{"password"});
    manager->GetAuth()->SignOut();
    auto again = manager->GetAuth()->SignInWithEmailAndPasswordAsync(kAddress, kPassword);
    ASSERT_TRUE(Settle(again));
    EXPECT_EQ(again.GetResult()->UserId(), uid);
}

} // namespace
