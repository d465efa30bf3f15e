/*
 * Opens the account screen on a scripted backend and checks its labels, alerts, provider calls and
 * navigation messages. The fixture builds the view under an inactive holder; a test first signs a
 * player in, where it needs one, and then calls Open, which enables the holder, raises the
 * dashboard's configured event and waits for the screen's pending task. Provider buttons end in
 * the call lists of the two scripted adapters, so no provider flow runs. Answers that would come
 * from the credential handler or the dashboard, such as an auth error, a finished unlink or the
 * signed-out layout, are raised by hand on their static events.
 */
#include "sdk/Scripts/Account/AccountSettings.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Account/AccountTestSupport.h"
#include "sdk/Scripts/Account/AccountViewTemplate.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/UI/SoundEffectsTestSupport.h"
#include "sdk/Scripts/UI/UIController.h"

namespace VantorSDK::Scripts::Account {
namespace {

using testing::ScriptedAuth;
using platform::navigation::GameEventMessages;

// The account view built from its template on a scripted backend, with the credential handler and two
// scripted adapters; the screen starts switched off so that each test chooses who is signed in first.
class AccountSettingsTest : public FirebaseScripts::backendtest::BackendTestFixture {
public:
    void SetUp() override {
        BackendTestFixture::SetUp();
        manager = BootReady();
        auto* adapters = engine::GameObject::Create("Adapters");
        google = adapters->AddComponent<ScriptedAuth>();
        // The second adapter needs no such line, since ScriptedAuth calls itself "Facebook" by
        // default.
        google->name = "Google";
        facebook = adapters->AddComponent<ScriptedAuth>();
        engine::GameObject::Create("UI Controller")->AddComponent<UI::UIController>();
        auto* credentials = engine::GameObject::Create("Credential Handler")->AddComponent<CredentialHandler>();
        credentials->GoogleAuth = google;
        credentials->FacebookAuth = facebook;
        holder = engine::GameObject::CreateUI("Account View");
        // BuildAccountView ends by activating the view's root. With the parent switched off first,
        // that does not yet enable the screen, and its set-up waits for Open.
        holder->SetActive(false);
        screen = BuildAccountView(holder->transform());
    }

    // Signs in an account with the given federated providers, and a password unless told otherwise.
    void SignInWith(std::vector<const char*> federated, bool password = true) {
        const std::string email = "player@example.com";
        platform::backend::AuthUserStore::NewUser user;
        user.Email = email;
        if (password) user.Password = "correct horse 1";
        // The provider id also makes the subject, for example "google.com-sub", so two providers
        // on one account get different subjects while sharing its e-mail.
        for (const char* id : federated) user.Federated.push_back({id, std::string(id) + "-sub", email, ""});
        const std::string uid = backend->Users().CreateUser(user);
        // A custom token needs nothing but the uid, so this sign-in works alike for accounts with
        // and without a password.
        auto signIn = manager->GetAuth()->SignInWithCustomTokenAsync(backend->Users().CreateCustomToken(uid));
        // A failed ASSERT leaves just this helper, which therefore has to return void; the calling
        // test carries on with the failure recorded.
        ASSERT_TRUE(Settle(signIn));
        // The user data manager has heard of the sign-in before the screen opens.
        ASSERT_TRUE(RunUntil([&] { return fx.HasLine(engine::LogType::Log, "UserDataManager: AuthStateChanged - signed in as " + uid); }));
        fx.Frames(3);
    }
    // Opens the screen and runs its set-up to the end (a signed-in player's waits for the dashboard).
    void Open() {
        holder->SetActive(true);
        // Comes after the holder is enabled, because enabling starts the set-up that waits for
        // this event, and before Settle, which would otherwise wait on a signed-in player's set-up
        // without end.
        Dashboard::DashboardManager::OnUIConfigured->Raise();
        ASSERT_TRUE(Settle(screen->pending));
    }
    std::shared_ptr<Popups::Alert> Alert() {
        // IsCreated is asked before Instance, so that looking for an alert gives null when there
        // is no manager yet.
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    // Counts the alerts with this title by dismissing one after another, with a frame after each
    // so that the next in the queue can become current. It uses up the alerts it passes, whatever
    // their title, so a test has to read a message before calling it. The limit of five ends the
    // loop should alerts keep coming.
    int AlertsTitled(const std::string& title) {
        int n = 0;
        for (int i = 0; i < 5; ++i) {
            auto alert = Alert();
            if (!alert) break;
            if (alert->Title == title) ++n;
            alert->Dismiss();
            fx.Frame();
        }
        return n;
    }
    engine::Button* Row(const char* name) {
        // Names other than "Google" give the Facebook button. Wrapping the literal in std::string
        // makes == compare the characters and not the pointers.
        return name == std::string("Google") ? screen->googleButton.Get() : screen->facebookButton.Get();
    }

    FirebaseScripts::FirebaseManager* manager = nullptr;
    ScriptedAuth* google = nullptr;
    ScriptedAuth* facebook = nullptr;
    engine::GameObject* holder = nullptr;
    AccountSettings* screen = nullptr;
};

TEST_F(AccountSettingsTest, TheOverviewShowsWhoIsSignedInAndTheirBalance) {
    struct Case {
        const char* name;
        bool signedIn;
        std::optional<int> points; // the reward configuration's balance; none: not fetched
        const char* email;
        const char* pointsText;
    };
    const Case cases[] = {
        {"signed out", false, std::nullopt, "Not logged in", "0 Points"},
        {"signed in, no configuration yet", true, std::nullopt, "player@example.com", "?? Points"},
        {"signed in with a balance", true, 12345, "player@example.com", "12 345 Points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Switching off between cases lets Open enable the screen afresh, so that its labels are
        // filled again for the new state.
        holder->SetActive(false);
        if (c.signedIn && !manager->GetAuth()->CurrentUser()) SignInWith({});
        if (c.points) {
            // The reply is set before the fetch and the fetch finished before Open, so the balance
            // is already known when the labels are filled.
            backend->SetReply("vantorsdk-userRewardConfig", Data::testing::UrcReply(*c.points));
            auto fetch = Data::UserDataManager::Instance()->GetUserRewardConfig(true, nullptr);
            ASSERT_TRUE(Settle(fetch));
        }
        Open();
        for (const auto& label : screen->emailLabels) EXPECT_EQ(label->text(), c.email);
        for (const auto& label : screen->pointLabels) EXPECT_EQ(label->text(), c.pointsText);
        EXPECT_EQ(screen->signInContainer->activeSelf(), !c.signedIn);
        for (auto* shown : {screen->logOutContainer.Get(), screen->accountContainer.Get(), screen->deleteAccountContainer.Get(),
                            screen->changeEmailIcon.Get(), screen->googleContainer.Get(), screen->facebookContainer.Get()})
            EXPECT_EQ(shown->activeSelf(), c.signedIn) << shown->name();
        EXPECT_EQ(screen->gameVersion->text(), "Version: " + engine::Application::version() + "(7) SDK: 9.8.7");
    }
}

TEST_F(AccountSettingsTest, ProviderRowsFollowTheLinksWithOneClickListenerEach) {
    SignInWith({"google.com"});
    Open();
    EXPECT_EQ(screen->googleButtonLabel->text(), "Connected");
    EXPECT_EQ(screen->facebookButtonLabel->text(), "Not Connected");
    // A second set-up stacks no listener on the rows, the change-e-mail icon or its close button.
    holder->SetActive(false);
    Open();
    for (auto* button : {screen->googleButton.Get(), screen->facebookButton.Get(), screen->changeEmailCloseButton.Get(),
                         screen->changeEmailIcon->GetComponent<engine::Button>()})
        EXPECT_EQ(button->onClick.Count(), 1u) << button->gameObject()->name();
    // Facebook is not linked, so its row asks the adapter for a link. A doubled listener would
    // show up as two "Link" entries.
    Row("Facebook")->Click();
    EXPECT_EQ(facebook->calls, std::vector<std::string>{"Link"});
    screen->changeEmailIcon->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(screen->EmailSetupActive());
}

// Google is the account's sole sign-in method, as it has no password. The click merely opens a
// confirmation; the refusal follows once that is accepted, and the empty call list shows that the
// adapter was not asked to unlink.
TEST_F(AccountSettingsTest, TheLastSignInMethodCannotBeUnlinked) {
    SignInWith({"google.com"}, false);
    Open();
    Row("Google")->Click();
    ASSERT_EQ(Alert()->Title, "Unlink Google?");
    // Running the handler and then dismissing amounts to pressing the dialog's positive button.
    // The refusal is looked for a frame later, when the first alert has made room for it.
    Alert()->PositiveButton->Handler();
    Alert()->Dismiss();
    fx.Frame();
    ASSERT_NE(Alert(), nullptr);
    EXPECT_EQ(Alert()->Title, "Can't Unlink");
    EXPECT_EQ(Alert()->Message, "There must be at least one sign in method set up for the account.");
    EXPECT_TRUE(google->calls.empty());
}

// The first unlink ends in an error, the second in success. A completion listener left behind by
// the first would hear the single OnUnlinkComplete too, and the count at the end would be 2.
TEST_F(AccountSettingsTest, AfterAFailedUnlinkTheNextIsAnnouncedOnce) {
    SignInWith({"google.com", "facebook.com"});
    Open();
    // Called directly, which passes by the confirmation dialog that a click on the row opens.
    screen->UnlinkGoogle();
    CredentialHandler::OnAuthError0->Raise();
    screen->UnlinkGoogle();
    EXPECT_EQ(google->calls, (std::vector<std::string>{"Unlink", "Unlink"}));
    CredentialHandler::OnUnlinkComplete->Raise("Google");
    fx.Frame();
    // Read before AlertsTitled, which dismisses the alerts it counts.
    EXPECT_EQ(Alert()->Message, "You have successfully unlinked your account from Google.");
    EXPECT_EQ(AlertsTitled("Account Unlinked"), 1);
}

TEST_F(AccountSettingsTest, SignOutLandsOnTheDashboardOnlyOnceItsSignedOutLayoutIsReady) {
    SignInWith({});
    Open();
    // Drops the messages sent while signing in and opening, so the lists below hold just those of
    // the sign-out.
    GameEventMessages::ClearRecord();
    screen->OnSignOutButtonPressed();
    // The user is gone after these frames, and a "dashboard" message sent too early would have had
    // time to appear in the empty list checked below.
    fx.Frames(5);
    EXPECT_EQ(manager->GetAuth()->CurrentUser(), nullptr);
    EXPECT_EQ(GameEventMessages::SentNames(), std::vector<std::string>{});
    Dashboard::DashboardManager::OnSetupUnauth->Raise();
    EXPECT_EQ(GameEventMessages::SentNames(), std::vector<std::string>{"dashboard"});
    // The subscription went with it.
    Dashboard::DashboardManager::OnSetupUnauth->Raise();
    EXPECT_EQ(GameEventMessages::SentNames(), std::vector<std::string>{"dashboard"});
    EXPECT_TRUE(screen->accountViewAnimator->GetCurrentAnimatorStateInfo(0).IsName(AccountPages::Overview));
}

TEST_F(AccountSettingsTest, AccountDetailsOpenOnlyForASignedInPlayer) {
    Open();
    screen->OnAccountDetailsClicked();
    // Gives the animator a frame to act on a trigger, so that still being on the overview means
    // none was fired.
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "can't go to account details; not signed in"));
    EXPECT_TRUE(screen->accountViewAnimator->GetCurrentAnimatorStateInfo(0).IsName(AccountPages::Overview));
}

// The number of played clips goes 1, 1, 2: opening the panel plays one, closing it through the
// disabled holder adds none, and opening it again adds another, even with the holder still off.
TEST_F(AccountSettingsTest, ClosingThePanelBecauseTheScreenIsDisabledMakesNoSound) {
    auto* sounds = UI::testing::AddSoundEffects();
    Open();
    screen->ToggleEmailSetup(true, true);
    EXPECT_EQ(UI::testing::PlayedClips(sounds).size(), 1u);
    holder->SetActive(false);
    EXPECT_FALSE(screen->EmailSetupActive());
    EXPECT_EQ(UI::testing::PlayedClips(sounds).size(), 1u);
    // The second argument decides about the close button: with false the panel opens without one.
    screen->ToggleEmailSetup(true, false);
    EXPECT_EQ(UI::testing::PlayedClips(sounds).size(), 2u);
    EXPECT_FALSE(screen->changeEmailCloseButton->gameObject()->activeSelf());
}

} // namespace
} // namespace VantorSDK::Scripts::Account
