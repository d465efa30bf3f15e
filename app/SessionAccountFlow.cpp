// The development session's account flows, run through the dashboard's account view as a player runs
// them: an e-mail change confirmed with the codes mailed to both addresses, or the account's deletion.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/backend/FirebaseAuth.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Account/AccountDeletionHandler.h"
#include "sdk/Scripts/Account/AccountSettings.h"
#include "sdk/Scripts/Account/AccountViewTemplate.h"
#include "sdk/Scripts/Account/ChangeEmail.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Verification/VerificationHandler.h"

namespace app {

namespace {
using VantorSDK::Scripts::Account::AccountDeletionHandler;
using VantorSDK::Scripts::Account::AccountSettings;
using VantorSDK::Scripts::Account::ChangeEmail;
using VantorSDK::Scripts::Verification::VerificationHandler;
using namespace steps;

// Runs one account flow as a coroutine that presses named buttons, types into fields and waits a
// limited number of frames for the interface to answer. AccountStep reaches the account view and
// then takes either the e-mail change or the deletion, with ToPage for moves between pages and
// TypeMailedCode for the codes. Mail numbers are taken before a request is sent, so that an older
// code is not typed. A step that gets no proper answer throws, while a view found gone after a
// wait usually ends the flow quietly.
constexpr const char* kAccountView = "the account view";

// The signed-in player's address ("" without one).
std::string CurrentAddress() {
    // A missing manager, auth or user falls through as null and gives an empty address, for which
    // LatestMailNumber returns 0.
    auto* manager = VantorSDK::Scripts::FirebaseScripts::FirebaseManager::Instance();
    auto auth = manager ? manager->GetAuth() : nullptr;
    auto user = auth ? auth->CurrentUser() : nullptr;
    return user ? user->Email() : std::string();
}

// The interface controller has moved to that view.
bool Viewing(VantorSDK::Scripts::UI::UIController::View which) {
    auto* ui = VantorSDK::Scripts::UI::UIController::Instance();
    return ui && ui->GetCurrentView() == which;
}

// The pages are animator states: the view is on a page when layer 0 is in the state of that name.
// A missing view or animator counts as not there yet.
bool OnPage(const engine::Ref<AccountSettings>& account, const char* page) {
    return account && account->accountViewAnimator && account->accountViewAnimator->GetCurrentAnimatorStateInfo(0).IsName(page);
}

std::string ButtonOf(const std::shared_ptr<VantorSDK::Scripts::Popups::Alert>& alert) {
    return alert->PositiveButton ? alert->PositiveButton->Title : std::string("its button");
}

std::string AlertText(const std::shared_ptr<VantorSDK::Scripts::Popups::Alert>& alert) {
    return "\"" + alert->Title + "\" / \"" + alert->Message + "\"";
}
} // namespace

// Gives the mark a caller takes before it asks for a code; TypeMailedCode then looks for mail
// after it. With newest mail 7 the mark is 7, and a code in mail 8 is typed. No mailbox, no
// address or no mail gives 0.
std::int64_t DevelopmentSession::LatestMailNumber(const std::string& address) const {
    if (!latestMail || address.empty()) return 0;
    auto mail = latestMail(address, 0);
    return mail ? mail->Number : 0;
}

// Waits for a code mailed after the mark, then types it. The strings are taken by value because
// the coroutine runs on for many frames after the call. shownAs, when given, replaces the address
// in the closing line.
rt::BoundTask<> DevelopmentSession::TypeMailedCode(engine::Ref<DevelopmentSession> self, std::string address, std::int64_t after,
                                                  std::string shownAs) {
    if (!self->latestMail) throw rt::InvalidOperationException("the session has no mailbox to read the code from");
    std::optional<std::string> code;
    // The screen takes the code once its controller is bound, and the mail has come.
    std::function<bool()> ready = [self, address, after, &code] {
        // Screen and mail are looked up afresh on each poll, as either may come first. A mail
        // without a code leaves code empty, and the wait goes on.
        auto* screen = VerificationHandler::Instance();
        if (!self || !screen || !screen->Controller()) return false;
        auto mail = self->latestMail(address, after);
        if (mail && mail->Code) code = mail->Code;
        return code.has_value();
    };
    auto waiting = WaitFrames(std::move(ready), self->stepFrameLimit);
    bool came = co_await waiting;
    if (!came) throw rt::TimeoutException("no code came to " + address + " while the code screen showed");
    // One digit a frame, as the keyboard types.
    for (char digit : *code) {
        // The screen can go away between two frames, so the instance is fetched again for each
        // digit.
        auto* screen = VerificationHandler::Instance();
        if (!screen || !screen->FakeInputField) throw rt::InvalidOperationException("the code screen went away while typing");
        screen->FakeInputField->Type(std::string(1, digit));
        auto frame = rt::NextFrame();
        co_await frame;
    }
    self->Say("code screen: typed the code mailed to " + (shownAs.empty() ? address : shownAs));
}

// Presses the button and waits for the page, so that the next press meets the page it belongs to.
// If the view goes away it returns without an error: a caller that still needs the view has to
// test it again.
rt::BoundTask<> DevelopmentSession::ToPage(engine::Ref<DevelopmentSession> self, engine::Ref<AccountSettings> account,
                                          std::string button, std::string page) {
    PressUnder(account.Get(), button, kAccountView);
    // The lambda keeps its own copy of the page name, so c_str() stays valid for as long as the
    // wait polls it.
    std::function<bool()> reached = [account, page] { return !account || OnPage(account, page.c_str()); };
    auto moving = WaitFrames(std::move(reached), self->stepFrameLimit);
    bool there = co_await moving;
    if (!account) co_return;
    if (!there) throw rt::TimeoutException("the account view's " + button + " did not lead to the page '" + page + "'");
}

// Goes from the dashboard to the account details, then branches on accountFlow. ChangeEmail
// returns from its own branch; any other value runs on into the deletion, so a new flow needs its
// branch before that point.
rt::BoundTask<> DevelopmentSession::AccountStep(engine::Ref<DevelopmentSession> self) {
    using VantorSDK::Scripts::UI::UIController;
    // The sign-in view hands over to the dashboard once the dashboard has shown the player: the account
    // button is pressed on the dashboard itself.
    std::function<bool()> onDashboard = [] { return Viewing(UIController::View::Dashboard); };
    auto settling = WaitFrames(std::move(onDashboard), self->stepFrameLimit);
    bool settled = co_await settling;
    if (!settled) throw rt::TimeoutException("the dashboard did not come to the front");
    Press("Account Settings Button");
    self->Say("pressed the dashboard's account settings button");
    std::function<bool()> opened = [] {
        auto* account = AccountSettings::Instance();
        // The view's own task must have ended as well: a button pressed earlier could meet a view
        // that is still loading.
        return account && Viewing(UIController::View::Account) && account->pending.IsCompleted() && account->accountContainer &&
               account->accountContainer->activeSelf();
    };
    auto opening = WaitFrames(std::move(opened), self->stepFrameLimit);
    bool open = co_await opening;
    if (!open) throw rt::TimeoutException("the account view did not show the signed-in account");
    engine::Ref<AccountSettings> account(AccountSettings::Instance());
    PressUnder(account.Get(), "Account Details Button", kAccountView);
    // Read before either flow starts, because after a change CurrentAddress gives the new address
    // while the code for the old one is still looked up by this.
    const std::string current = CurrentAddress();

    if (self->accountFlow == AccountFlow::ChangeEmail) {
        PressUnder(account.Get(), "Change Email Button", kAccountView);
        engine::Ref<ChangeEmail> panel(account->changeEmailScript);
        if (!panel || !account->EmailSetupActive()) throw rt::InvalidOperationException("the change-e-mail panel did not open");
        self->Say("account view: opened the e-mail change from the account details");
        // The panel starts with the next frame; the player's next tap comes after it.
        std::function<bool()> started = [panel] { return !panel || panel->IsStarted(); };
        auto starting = WaitFrames(std::move(started), self->stepFrameLimit);
        co_await starting;
        auto frame = rt::NextFrame();
        co_await frame;
        if (!panel) co_return;
        // The backend's numbers of the mail before the change: each code is the first mail after them.
        const std::int64_t currentAfter = self->LatestMailNumber(current);
        // Each address has its own mark: mail up to number 12 at the current address and none at
        // the new one give 12 and 0.
        const std::int64_t newAfter = self->LatestMailNumber(self->newEmail);
        TypeInto(panel->emailField.Get(), self->newEmail);
        PressUnder(panel.Get(), "Submit Email Button", "the change-e-mail panel");
        // No wait lies between the press and this test, so the confirmation must show at once.
        // Otherwise the error carries the panel's own text, if it has one.
        if (ShownAlertTitle() != "Confirm your Email")
            throw rt::InvalidOperationException("the e-mail change was refused: " +
                                                (panel->emailError && !panel->emailError->text().empty() ? panel->emailError->text()
                                                                                                         : "no confirmation asked"));
        self->Say("e-mail change: confirming the new address " + self->newEmail);
        PressAlertButton();
        // The backend answers each step with an alert, or the panel with an error.
        for (;;) {
            // An alert, an error text, a finished task or a vanished panel ends the wait. A run
            // can go through "Verify Current Email", "Verify New Email" and "Email Setup
            // Complete", one alert a round; the loop does not insist on the order of the first
            // two.
            std::function<bool()> answered = [panel] {
                return !panel || !ShownAlertTitle().empty() || (panel->emailError && !panel->emailError->text().empty()) ||
                       panel->pending.IsCompleted();
            };
            auto answer = WaitFrames(std::move(answered), self->stepFrameLimit);
            bool came = co_await answer;
            if (!panel) co_return;
            auto alert = ShownAlert();
            if (!alert) {
                if (!came) throw rt::TimeoutException("the e-mail change got no answer");
                throw rt::InvalidOperationException("the e-mail change was refused: " +
                                                    (panel->emailError->text().empty() ? std::string("it ended without a word")
                                                                                       : panel->emailError->text()));
            }
            const std::string title = alert->Title;
            if (title == "Verify Current Email" || title == "Verify New Email") {
                const bool toCurrent = title == "Verify Current Email";
                self->Say("e-mail change: \"" + title + "\"; pressing " + ButtonOf(alert));
                PressAlertButton();
                // The title decides both mailbox and mark, which must go together: "Verify Current
                // Email" takes current with currentAfter, "Verify New Email" takes newEmail with
                // newAfter.
                auto typing = TypeMailedCode(self, toCurrent ? current : self->newEmail, toCurrent ? currentAfter : newAfter);
                co_await typing;
                if (!panel) co_return;
                continue;
            }
            if (title == "Email Setup Complete") {
                self->Say("e-mail change: \"" + title + "\"; pressing " + ButtonOf(alert));
                PressAlertButton();
                break;
            }
            // An alert not named above is taken as a failure, so a further step in the change
            // needs its title handled in this loop.
            throw rt::InvalidOperationException("the e-mail change failed: " + AlertText(alert));
        }
        // The panel signs in again with the account's new address.
        std::function<bool()> done = [panel] { return !panel || panel->pending.IsCompleted(); };
        auto finishing = WaitFrames(std::move(done), self->stepFrameLimit);
        bool finished = co_await finishing;
        if (!finished) throw rt::TimeoutException("the e-mail change did not finish");
        // The wait also ends when the panel goes away, so the signed-in address is what proves the
        // change.
        if (CurrentAddress() != self->newEmail)
            throw rt::InvalidOperationException("after the e-mail change the player is signed in as '" + CurrentAddress() + "'");
        self->Say("the account's address is now " + self->newEmail + "; TESSARY_DEV_USER_EMAIL=" + self->newEmail +
                  " signs in to it on later runs");
        // Without this return the flow would run on into the deletion below.
        co_return;
    }

    // The deletion: the warning, the typed challenge, the final confirmation, each page reached before
    // its button is pressed.
    namespace Pages = VantorSDK::Scripts::Account::AccountPages;
    engine::Ref<AccountDeletionHandler> deletion(account->GetComponent<AccountDeletionHandler>());
    if (!deletion) throw rt::InvalidOperationException("the account view has no deletion pages");
    auto toWarning = ToPage(self, account, "Delete Account Button", Pages::DeleteWarning);
    co_await toWarning;
    auto toChallenge = ToPage(self, account, "Start Delete Button", Pages::DeleteChallenge);
    co_await toChallenge;
    if (!account || !deletion) co_return;
    // Types the handler's own constant, so the text stays right if the challenge changes.
    TypeInto(deletion->deleteChallenge.Get(), AccountDeletionHandler::kUI_DELETE_CHALLENGE);
    self->Say(std::string("account deletion: typed the challenge \"") + AccountDeletionHandler::kUI_DELETE_CHALLENGE + "\"");
    auto toConfirm = ToPage(self, account, "Submit Challenge Button", Pages::DeleteConfirm);
    co_await toConfirm;
    if (!account) co_return;
    // Taken before Delete Forever, since that press can already lead to the code's mail.
    const std::int64_t after = self->LatestMailNumber(current);
    PressUnder(account.Get(), "Delete Forever Button", kAccountView);
    self->Say("account deletion: pressed Delete Forever");
    for (;;) {
        // The deletion may ask for a code or go straight to the closing page. A round with an
        // alert types the code and waits again; the closing page shows no alert, which leaves the
        // loop.
        std::function<bool()> answered = [account] {
            return !account || !ShownAlertTitle().empty() || OnPage(account, Pages::DeleteClosed);
        };
        auto answer = WaitFrames(std::move(answered), self->stepFrameLimit);
        bool came = co_await answer;
        if (!account) co_return;
        if (!came) throw rt::TimeoutException("the account deletion got no answer");
        auto alert = ShownAlert();
        if (!alert) break; // the closing page
        if (alert->Title != "Verify Vantor Email!") throw rt::InvalidOperationException("the account deletion failed: " + AlertText(alert));
        self->Say("account deletion: \"" + alert->Title + "\"; pressing " + ButtonOf(alert));
        PressAlertButton();
        auto typing = TypeMailedCode(self, current, after);
        co_await typing;
        if (!account) co_return;
    }
    self->Say("account deletion: the account is closed; pressing its button");
    PressUnder(account.Get(), "Account Closed Button", kAccountView);
    // The deletion counts as done when the player is signed out, not when the closing page shows.
    std::function<bool()> signedOut = [] { return !SignedIn(); };
    auto leaving = WaitFrames(std::move(signedOut), self->stepFrameLimit);
    bool out = co_await leaving;
    if (!out) throw rt::TimeoutException("the player was not signed out after the deletion");
    self->Say("the account is deleted and the player signed out: the next run signs up afresh");
}

} // namespace app
