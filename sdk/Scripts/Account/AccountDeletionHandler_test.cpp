/*
 * Drives the account deletion flow on real account screens, mostly against scripted backend
 * replies and once against the development backend. A test opens the screens, jumps to the
 * confirmation page and calls the handler's button methods directly. Where a request is sent, the
 * test waits for the handler's pending task, runs one more frame and then looks at the page, the
 * alert or the stored state.
 */
#include "sdk/Scripts/Account/AccountDeletionHandler.h"

#include "platform/notifications/LocalNotifications.h"
#include "sdk/Scripts/Account/AccountScreensTestSupport.h"
#include "sdk/Scripts/Constants/Prefs.h"

namespace VantorSDK::Scripts::Account {
namespace {

class AccountDeletionTest : public testing::AccountScreensTest {
public:
    void OpenDeletion(bool development = false) {
        Open(development);
        deletion = account->GetComponent<AccountDeletionHandler>();
        // Open() leaves the change-e-mail panel showing, so it is closed before the deletion pages
        // are used.
        account->ToggleEmailSetup(false, true);
        account->accountViewAnimator->Play(AccountPages::DeleteConfirm);
    }
    bool OnPage(const char* page) { return account->accountViewAnimator->GetCurrentAnimatorStateInfo(0).IsName(page); }
    // A failed ASSERT here leaves only this helper, not the calling test. The extra frame runs
    // after the task has finished, before the caller inspects pages or alerts.
    void ConfirmAndSettle() {
        deletion->OnConfirmDeleteForever();
        ASSERT_TRUE(Settle(deletion->pending));
        fx.Frame();
    }
    AccountDeletionHandler* deletion = nullptr;
};

TEST_F(AccountDeletionTest, OnlyTheExactChallengeEnablesItsSubmitButton) {
    OpenDeletion();
    deletion->OnStartDeleteAccountSequence();
    // The near misses show that the comparison neither ignores case nor trims: a lower-case first
    // letter or one trailing space keeps the button disabled.
    const std::pair<const char*, bool> cases[] = {
        {"Delete-my-account", true}, {"delete-my-account", false}, {"Delete-my-account ", false}, {"", false}};
    for (const auto& [text, enabled] : cases) {
        // Each case starts from the same wrong text, so the result does not depend on what the
        // previous case typed.
        deletion->deleteChallenge->SetText("x");
        deletion->deleteChallenge->SetText(text);
        EXPECT_EQ(deletion->submitDeleteChallenge->interactable(), enabled) << text;
    }
}

TEST_F(AccountDeletionTest, ADirectDeletionReachesTheClosingPageAndItsButtonForgetsNotifiesAndSignsOut) {
    OpenDeletion();
    backend->SetReply(AccountDeletionHandler::kDELETE_ACCOUNT_FUNC, {{"action", "accountDeleted"}});
    // The remembered address and the scheduled notification give the closing button something to
    // remove; otherwise the emptiness checks at the end could pass without any work being done.
    CredentialHandler::SetLastEmailSignedIn("jane@example.com");
    platform::notifications::LocalNotifications::RegisterChannel({"timer_channel0", "Timers", ""});
    platform::notifications::LocalNotifications::Schedule({.id = 1, .channelId = "timer_channel0", .title = "Come play", .body = "Again", .fireTimeLocal = engine::WallClock::LocalNow()});
    ConfirmAndSettle();
    EXPECT_TRUE(OnPage(AccountPages::DeleteClosed));
    EXPECT_EQ(code->Controller(), nullptr);
    EXPECT_FALSE(deletion->loading->activeSelf());
    // Drops what the deletion itself logged, so that only the closing button's steps are
    // collected.
    fx.ClearLines();
    deletion->OnUserAccountClosed();
    std::vector<std::string> steps;
    // The outer loop follows the log, so the list keeps the order in which steps ran. A step
    // logged twice would appear twice and fail the comparison.
    for (const auto& line : fx.Messages())
        for (const char* step : {"clearing last email used", "canceling all notifications", "signing user out"})
            if (line.find(step) != std::string::npos) steps.push_back(step);
    EXPECT_EQ(steps, (std::vector<std::string>{"clearing last email used", "canceling all notifications", "signing user out"}));
    EXPECT_EQ(CredentialHandler::LastEmailSignedIn(), "");
    EXPECT_TRUE(platform::notifications::LocalNotifications::Pending().empty());
    EXPECT_EQ(manager->GetAuth()->CurrentUser(), nullptr);
}

TEST_F(AccountDeletionTest, OnTheDevelopmentBackendTheCodeDeletesTheAccount) {
    OpenDeletion(true);
    deletion->OnConfirmDeleteForever();
    ASSERT_TRUE(CloseAlert("Verify Vantor Email!"));
    EXPECT_EQ(code->Top->text(), "Verify Vantor Email");
    TypeCode(MailedCode("jane@example.com"));
    ASSERT_TRUE(Settle(deletion->pending));
    fx.Frame();
    EXPECT_TRUE(OnPage(AccountPages::DeleteClosed));
    // The fixture still holds the user object, so its id can be read after the stored account is
    // gone.
    EXPECT_FALSE(developmentBackend->Store().LoadUser(user->UserId()));
    EXPECT_TRUE(ui->Account->IsVisible() || ui->Account->IsShowing());
}

TEST_F(AccountDeletionTest, FailuresShowTheirErrorCodeAndHideTheBusyIndicator) {
    OpenDeletion();
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* title;
    };
    const Case cases[] = {
        {"network failure", [this] { backend->SetOffline(true); }, "Error Code: 17"},
        {"another action", [this] { backend->SetReply(AccountDeletionHandler::kDELETE_ACCOUNT_FUNC, {{"action", "unavailable"}}); }, "Error Code: 17"},
        {"a wrong code outside the code screen",
         [this] { backend->SetReply(AccountDeletionHandler::kDELETE_ACCOUNT_FUNC, {{"action", "codeWrongRetry"}}); }, "Error Code: 21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the first case's offline state; the later cases need the backend to answer with
        // their scripted replies.
        backend->SetOffline(false);
        c.script();
        ConfirmAndSettle();
        ASSERT_TRUE(RunUntil([&] { return !AlertTitle().empty(); }));
        EXPECT_EQ(AlertTitle(), c.title);
        EXPECT_EQ(Alert()->Message, "Something went wrong. Please try again later.");
        EXPECT_FALSE(deletion->loading->activeSelf());
        Alert()->PositiveButton->Handler();
        Alert()->Dismiss();
        fx.Frame();
        EXPECT_TRUE(OnPage(AccountPages::Details));
        // Closing the alert led to the details page, so the next case has to be put back on the
        // confirmation page.
        account->accountViewAnimator->Play(AccountPages::DeleteConfirm);
    }
}

} // namespace
} // namespace VantorSDK::Scripts::Account
