/*
 * Runs the sign-in view together with a real credential handler on a scripted backend, drives its
 * controls as a player would, and checks the steps, labels, alerts and outgoing calls. The
 * provider adapters are scripted and record their calls as text, which lets a test tell a
 * hand-over to a provider from a mere change of step. Requests finish over several frames, so a
 * test settles the view's pending task or runs until a condition holds before it checks the
 * outcome. Preferences, the shown alert and the recorded messages last from one table row to the
 * next, so the loops clear what a row leaves behind or compare against a count taken before it.
 */
#include "sdk/Scripts/Account/AuthHandler.h"
#include "sdk/Scripts/Account/AccountTestSupport.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Account/AuthViewTemplate.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Account/FacebookAuth.h"
#include "sdk/Scripts/Account/GoogleAuth.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "engine/Time.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/UI/UIController.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Account {
namespace {

using platform::backend::AuthError;
using platform::backend::FirebaseAnalytics;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Meets all five password rules: 14 characters with a capital, lowercase letters, a digit, and
// both spaces and an exclamation mark as symbols. Tests that expect a submission to go through
// depend on that.
constexpr const char* kPassword = "Secret pass 1!";

using testing::ScriptedAuth;

// The view built from its template on a scripted backend, with the credential handler beside it and two
// scripted adapters; the wall clock is set by the test.
class AuthHandlerTest : public FirebaseScripts::backendtest::BackendTestFixture {
public:
    // The order matters: the manager is booted and the clock set before any component exists, and
    // the credential handler has its adapters before the view is built. The last line waits
    // because both components get their backend handles, and the view its Google adapter, some
    // frames after creation; a test that started sooner would act on null handles.
    void SetUp() override {
        BackendTestFixture::SetUp();
        manager = BootReady();
        engine::WallClock::SetUtcNow(start);
        // Keeps local time apart from UTC, so that a time stored in the wrong one of the two shows
        // up as a difference of 7,200,000 ms.
        engine::WallClock::SetLocalOffset(2h);
        auto* adapters = engine::GameObject::Create("Adapters");
        google = adapters->AddComponent<ScriptedAuth>();
        google->name = "Google";
        facebook = adapters->AddComponent<ScriptedAuth>();
        engine::GameObject::Create("UI Controller")->AddComponent<UI::UIController>();
        credentials = engine::GameObject::Create("Credential Handler")->AddComponent<CredentialHandler>();
        credentials->GoogleAuth = google;
        credentials->FacebookAuth = facebook;
        view = BuildAuthView(engine::GameObject::CreateUI("Canvas")->transform());
        ASSERT_TRUE(RunUntil([&] { return credentials->auth && view->auth && view->gAuth; }));
    }

    // Runs until the view's last request has ended and what it started has come back.
    void Settle() {
        // The pending task covers just the view's own request. The extra frames let events and
        // continuations it set off reach the other components. A failed assertion here ends this
        // helper, not the calling test.
        ASSERT_TRUE(BackendTestFixture::Settle(view->pending));
        for (int i = 0; i < 3; ++i) fx.Frame();
    }
    void Press(const char* name) {
        // Finds the button by the name of its game object and clicks the first match, so the
        // control's binding in the template is tested along with the handler. A name that matches
        // nothing fails the test instead of passing silently.
        for (auto* button : view->GetComponentsInChildren<engine::Button>())
            if (button->gameObject()->name() == name) {
                button->Click();
                return;
            }
        FAIL() << "no button " << name;
    }
    void SubmitEmail(const std::string& email) {
        // Calls the handler directly instead of clicking, and returns once the lookup of the
        // address's sign-in methods has settled, so callers can check the step at once.
        view->emailField->SetText(email);
        view->OnSubmitEmailButtonPressed();
        Settle();
    }
    int Step() const { return view->anim->GetInteger("Step"); }
    std::shared_ptr<Popups::Alert> ShownAlert() {
        // Asks whether the manager exists before touching its instance; a test in which no alert
        // was raised simply gets null.
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    std::string AlertTitle() {
        auto alert = ShownAlert();
        // No alert reads as an empty title, which lets the tables write "" for rows that expect
        // none.
        return alert ? alert->Title : std::string();
    }
    void DismissAlert() {
        if (auto alert = ShownAlert()) {
            // Runs the positive button's handler by hand before dismissing, because effects such
            // as leaving for the dashboard hang on that handler. With no alert shown this only
            // runs a frame, so loops can call it after every row.
            if (alert->PositiveButton && alert->PositiveButton->Handler) alert->PositiveButton->Handler();
            alert->Dismiss();
        }
        fx.Frame();
    }
    std::vector<std::string> RegisterErrors() {
        std::vector<std::string> found;
        for (const auto& record : FirebaseAnalytics::Events())
            if (record.Name == "register_error") found.push_back(std::get<std::string>(record.Parameters.at(0).Value));
        return found;
    }
    // Moves the wall clock alone, without running a frame; the limiter's wait can pass while
    // animations and routines stand still.
    void Advance(std::chrono::seconds by) { engine::WallClock::SetUtcNow(engine::WallClock::UtcNow() + by); }
    // The defaults mirror a fresh device: with nothing stored there are 0 attempts, and CanAuth
    // below reads as allowed.
    int Attempts() { return engine::PlayerPrefs::GetInt(Constants::Prefs::NUM_AUTH_ATTEMPTS, 0); }
    bool CanAuth() { return engine::PlayerPrefs::GetInt(Constants::Prefs::CAN_AUTH, 1) == 1; }

    // 10:00 UTC, which is 12:00 local with the offset set in SetUp.
    std::chrono::system_clock::time_point start = std::chrono::sys_days(std::chrono::year{2026} / 12 / 27) + 10h;
    // Plain pointers to components that belong to their game objects; the fixture deletes none of
    // them.
    FirebaseScripts::FirebaseManager* manager = nullptr;
    ScriptedAuth* google = nullptr;
    ScriptedAuth* facebook = nullptr;
    CredentialHandler* credentials = nullptr;
    AuthHandler* view = nullptr;
};

TEST_F(AuthHandlerTest, TheAddressesSignInMethodsChooseTheNextStep) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> federated; // provider id, sub
        bool password;
        int step;
        bool signUp;
        const char* googleCall; // "" for none
    };
    // A password on the account wins over a linked provider: Google with a password goes to the
    // log-in step, while Google alone stays on step 1 and goes straight to the adapter with the
    // address as login hint. Facebook or Apple alone still lands on the log-in form, not on
    // sign-up, because the address is taken.
    const Case cases[] = {
        {"no account", {}, false, 2, true, ""},
        {"a password", {}, true, 2, false, ""},
        {"Google only", {{"google.com", "g1"}}, false, 1, false, "AuthButton(%)"},
        {"Google and a password", {{"google.com", "g2"}}, true, 2, false, ""},
        {"Facebook only", {{"facebook.com", "f1"}}, false, 2, false, ""},
        {"Apple only", {{"apple.com", "a1"}}, false, 2, false, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new address per row, c1 to c6, keeps an account created for one row from answering the
        // lookup of another.
        const std::string email = "c" + std::to_string(++n) + "@example.com";
        // The first row creates no user at all, which is what makes the lookup come back without
        // methods.
        if (c.password || !c.federated.empty()) {
            platform::backend::AuthUserStore::NewUser user;
            user.Email = email;
            if (c.password) user.Password = kPassword;
            for (const auto& [id, sub] : c.federated) user.Federated.push_back({id, sub, email, ""});
            backend->Users().CreateUser(user);
        }
        // The adapter's record and the step both outlive a row, so each is put back before the
        // address is submitted.
        google->calls.clear();
        view->ToStep(1);
        SubmitEmail(email);
        EXPECT_EQ(Step(), c.step);
        if (c.step == 2) {
            EXPECT_EQ(view->signUpButton->activeSelf(), c.signUp);
            EXPECT_EQ(view->requirements->activeSelf(), c.signUp);
            EXPECT_EQ(view->loginButton->activeSelf(), !c.signUp);
            EXPECT_EQ(view->passwordResetButton->activeSelf(), !c.signUp);
            EXPECT_EQ(view->passwordPrompt->text(),
                      rt::Format(c.signUp ? AuthHandler::CreatePasswordPrompt : AuthHandler::EnterPasswordPrompt, email));
        }
        const std::string expected = rt::Replace(c.googleCall, "%", email);
        EXPECT_EQ(google->calls, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
        // The loading cover stays up only when an adapter has taken over, since the sign-in is
        // then still under way. It is taken down by hand for the next row because the scripted
        // adapter reports no outcome.
        EXPECT_EQ(view->Loading->activeSelf(), !expected.empty());
        view->ToggleLoading(false);
    }
}

TEST_F(AuthHandlerTest, TheEmailStepRefusesEmptyAndMalformedAddressesOnItsErrorLine) {
    // The last address contains a valid one but wraps it in a display name, and is refused as
    // well: the whole text must be an address.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Email is required"}, {"not-an-address", "Invalid Email"}, {"John <john@example.com>", "Invalid Email"}};
    for (const auto& [text, error] : cases) {
        view->ToStep(1);
        view->emailField->SetText(text);
        view->OnSubmitEmailButtonPressed();
        EXPECT_EQ(view->emailError->text(), error);
        EXPECT_EQ(Step(), 1);
    }
    // Each shown error is also reported to analytics, repeats included, so two malformed addresses
    // give two entries.
    EXPECT_EQ(RegisterErrors(), (std::vector<std::string>{"Email is required", "Invalid Email", "Invalid Email"}));
    // The refusal comes before any lookup, so a bad address never costs a request.
    EXPECT_TRUE(backend->AuthCalls().empty());
}

TEST_F(AuthHandlerTest, PasswordRulesRecolourWhileTypingAndAlertOnlyOnSubmit) {
    struct Case {
        const char* password;
        bool length, symbol, digit, upper, lower;
    };
    // Each row but the valid ones breaks a rule while its neighbours hold, so a label that follows
    // the wrong rule is caught. The emoji row shows how length is counted: 4 characters, 16 bytes,
    // but 8 units, and 8 meets the minimum. When adding rows, mind that a \x escape swallows any
    // hex digit right after it.
    const Case cases[] = {
        {"Abcdefg1", true, false, true, true, true},           // no symbol: fails
        {"Abcdefg1!", true, true, true, true, true},
        {"Abcdefg 1", true, true, true, true, true},           // a space is a symbol
        {"\xC3\x89t\xC3\xA9 \xD9\xA3xyzw", true, true, true, true, true}, // non-ASCII letters and an Arabic-Indic digit
        {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6!1aB", true, true, true, true, true},
        {"Ab1!", false, true, true, true, true},
        {"abcdefgh!1", true, true, true, false, true},
        {"ABCDEFGH!1", true, true, true, true, false},
        {"Abcdefgh!x", true, true, false, true, true},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true, true, false, false, false}, // 4 emoji: 8 units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        // Typing recolours and never alerts.
        view->passwordField->SetText("");
        // No handler is called here; the recolouring has to come from the field's own change
        // binding.
        view->passwordField->Type(c.password);
        const std::pair<engine::TextLabel*, bool> labels[] = {{view->numCharacters.Get(), c.length},
                                                              {view->numSymbols.Get(), c.symbol},
                                                              {view->numDigits.Get(), c.digit},
                                                              {view->numUppercase.Get(), c.upper},
                                                              {view->numLowercase.Get(), c.lower}};
        for (const auto& [label, met] : labels)
            EXPECT_EQ(label->color(), met ? view->conditionFulfilled : view->conditionUnfulfilled) << label->name();
        EXPECT_FALSE(ShownAlert());
        const bool all = c.length && c.symbol && c.digit && c.upper && c.lower;
        // With submitting set, the same check also alerts. It must return true only if all five
        // rules hold, however many of the labels are green.
        EXPECT_EQ(view->IsValidPassword(c.password, true), all);
        if (!all) {
            EXPECT_EQ(AlertTitle(), "Password Strength: Weak");
            EXPECT_EQ(ShownAlert()->Message,
                      "Your password must contain at least 8 characters and include uppercase, lowercase, numbers, and symbols.");
            // Clears the alert so that the check below, which valid rows reach too, proves no
            // alert is left for the next row.
            DismissAlert();
        }
        EXPECT_FALSE(ShownAlert());
    }
}

TEST_F(AuthHandlerTest, SignUpThroughTheViewCreatesTheAccountAndLeavesForTheDashboardAfterTheDashboardSawIt) {
    // Records beside the credential handler's own subscription rather than replacing it, so the
    // sign-up is still carried out.
    std::vector<std::string> sent;
    *AuthHandler::OnSignUp += rt::Delegate<std::string, std::string>(
        [&](std::string email, std::string) { sent.push_back(email); }, "record");
    view->ToStep(1);
    SubmitEmail("fresh@example.com");
    ASSERT_EQ(Step(), 2);
    // Long enough at 8 characters but without a capital, digit or symbol. The view must refuse it
    // before raising the event, hence the empty record.
    view->passwordField->Type("weakpass");
    Press("Sign Up Button");
    EXPECT_TRUE(sent.empty());
    DismissAlert();
    view->passwordField->SetText(kPassword);
    Press("Sign Up Button");
    EXPECT_EQ(sent, std::vector<std::string>{"fresh@example.com"});
    EXPECT_TRUE(view->Loading->activeSelf());
    // The event is raised during the click, but the account is created over later frames. The
    // stored provider name marks the end of that work.
    ASSERT_TRUE(RunUntil([&] { return CredentialHandler::LastProviderSignedIn() == "Email"; }));
    EXPECT_EQ(manager->GetAuth()->CurrentUser()->Email(), "fresh@example.com");
    EXPECT_TRUE(view->Loading->activeSelf()); // until the view leaves
    // The dashboard tells the view once it has seen the sign-in; the view leaves 1.5 s later.
    platform::navigation::GameEventMessages::ClearRecord();
    // Raised by hand in place of the dashboard. The message record was cleared just before, so
    // whatever is found afterwards was sent by the view in answer to this event.
    Dashboard::DashboardManager::OnUserSignedIn->Raise();
    const float told = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return !platform::navigation::GameEventMessages::SentNames().empty(); }));
    // The upper bound leaves 0.1 s for the frame in which the delay runs out; the lower one proves
    // the view does not leave early.
    EXPECT_GE(engine::Time::time() - told, 1.5f);
    EXPECT_LT(engine::Time::time() - told, 1.6f);
    EXPECT_EQ(platform::navigation::GameEventMessages::SentNames(), std::vector<std::string>{"dashboard"});
    EXPECT_FALSE(view->Loading->activeSelf());
}

TEST_F(AuthHandlerTest, ThePasswordResetGoesToTheTypedAddress) {
    backend->Users().CreateUser({"", "reset@example.com", kPassword, "", {}});
    // The reset reads the address from the e-mail field, whatever step is showing, so no step has
    // to be entered first.
    view->emailField->SetText("reset@example.com");
    view->OnResetPasswordButtonPressed();
    Settle();
    EXPECT_EQ(backend->Users().PasswordResetEmailsSent(), std::vector<std::string>{"reset@example.com"});
    EXPECT_EQ(AlertTitle(), "Email sent");
    EXPECT_EQ(ShownAlert()->Message, "Password reset email sent to reset@example.com");
}

// The back button: from step 1 to step 0 counts 1; two more on step 0 leave for the dashboard; a visit
// to a later step starts the count again.
TEST_F(AuthHandlerTest, TheThirdRequestForTheProvidersInARowLeavesForTheDashboard) {
    // Hides the fixture's Press helper inside this test, so the back button is clicked directly
    // below.
    struct Press {
        int step; // requested through ToStep, or -1: the back button
        int count;
    };
    std::vector<std::string> messages;
    // The first run stops at 2 and the visit to step 2 wipes it. If the count survived that visit,
    // the sixth entry would already be the third request and leave too early; instead the count
    // climbs from 0 again and reaches 3 at the last entry.
    const Press presses[] = {{1, 0}, {-1, 1}, {-1, 2}, {2, 0}, {-1, 0}, {-1, 1}, {-1, 2}, {-1, 3}};
    for (const auto& press : presses) {
        if (press.step >= 0)
            view->ToStep(press.step);
        else
            view->backButton->Click();
        EXPECT_EQ(view->backButtonAttempts, press.count);
    }
    // From 2 back goes to 1 (count 0), then 0 three times: the third leaves.
    EXPECT_EQ(platform::navigation::GameEventMessages::SentNames(), std::vector<std::string>{"dashboard"});
}

TEST_F(AuthHandlerTest, TheLimiterBlocksAfterTheFifthWrongPasswordUntilTheWaitHasPassed) {
    backend->Users().CreateUser({"", "pat@example.com", kPassword, "", {}});
    view->emailField->SetText("pat@example.com");
    // Puts the password step in log-in mode, which the Login Button used below needs.
    view->ToggleSignUp(false, "");
    // Arms a single backend failure, then logs in through the button. The loading cover going down
    // marks the point where the failure has been handled and counted; checking the stored count
    // earlier would read the old value.
    auto wrongPassword = [&] {
        backend->FailNextAuth(AuthError::WrongPassword);
        view->passwordField->SetText("wrong");
        Press("Login Button");
        ASSERT_TRUE(RunUntil([&] { return !view->Loading->activeSelf(); }));
    };
    // The defaults: 5 attempts, a wait of 2 minutes.
    ASSERT_TRUE(RunUntil([&] { return view->waitTimeMinutes == 2.0f; }));
    // The attempts lie 10 s apart, well inside the 2 minute wait. A gap longer than the wait would
    // restart the count and the fifth attempt would not block.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        Advance(10s);
        wrongPassword();
        EXPECT_EQ(Attempts(), attempt);
        EXPECT_TRUE(CanAuth());
        EXPECT_EQ(view->passwordError->text(), "Wrong Password.");
        EXPECT_EQ(view->emailError->text(), "");
    }
    Advance(10s);
    wrongPassword();
    EXPECT_FALSE(CanAuth());
    // Within the wait nothing is sent.
    const size_t sentBefore = backend->AuthCalls().size();
    // The wait runs from the last counted attempt, so 119 s later the block still holds, and the
    // further second below brings it to exactly 120 s, which counts as past.
    Advance(119s);
    Press("Login Button");
    EXPECT_EQ(AlertTitle(), "Too Many Attempts!");
    EXPECT_EQ(ShownAlert()->Message, "You're making too many requests. Please wait a little before trying again.");
    DismissAlert();
    view->OnSignUpButtonPressed();
    EXPECT_EQ(AlertTitle(), "Password Strength: Weak"); // the rules come first
    DismissAlert();
    view->passwordField->SetText(kPassword);
    view->OnSignUpButtonPressed();
    EXPECT_EQ(AlertTitle(), "Too Many Attempts!");
    DismissAlert();
    fx.Frame();
    // Neither the log-in nor the two sign-up tries reached the backend: the limiter and the
    // password rules both stop a submission on the device.
    EXPECT_EQ(backend->AuthCalls().size(), sentBefore);
    // After the wait: allowed, the count back at 0.
    Advance(1s);
    // This is no plain query: once the wait is over it also lifts the stored block and sets the
    // count back to 0, as the next two lines check.
    EXPECT_TRUE(view->CanSubmitPassword());
    EXPECT_TRUE(CanAuth());
    EXPECT_EQ(Attempts(), 0);
    // A wrong password counts again; one after a longer gap restarts at 1.
    wrongPassword();
    wrongPassword();
    EXPECT_EQ(Attempts(), 2);
    Advance(3min);
    // The gap is now 180 s against a wait of 120 s, so the count of 2 is dropped and this attempt
    // becomes the first of a new series.
    wrongPassword();
    EXPECT_EQ(Attempts(), 1);
}

TEST_F(AuthHandlerTest, RemoteLimitsApplyOnlyWhenBothAreIntegers) {
    struct Case {
        Json values;
        int attempts;
        float wait;
    };
    // The rows build on each other. The attempts are applied before the wait is parsed: in the
    // second row 4 takes effect although "1.5" is refused and the wait stays 10. In the third,
    // "many" stops the reading at once, so the valid 7 is not applied either.
    const Case cases[] = {
        {{{"max_auth_attempts", "3"}, {"auth_wait_time_minutes", "10"}}, 3, 10.0f},
        {{{"max_auth_attempts", "4"}, {"auth_wait_time_minutes", "1.5"}}, 4, 10.0f}, // the wait stays
        {{{"max_auth_attempts", "many"}, {"auth_wait_time_minutes", "7"}}, 4, 10.0f},
    };
    // The field starts at 1 minute, so seeing 2 shows that the first reading of the limits is over
    // and cannot overwrite a row's values later.
    ASSERT_TRUE(RunUntil([&] { return view->waitTimeMinutes == 2.0f; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.dump());
        backend->SetRemoteConfig(c.values);
        auto* config = FirebaseScripts::RemoteConfig::Instance();
        // As after an update of the app: the server's values whatever is cached.
        engine::PlayerPrefs::DeleteKey(FirebaseScripts::RemoteConfig::kLAST_APPLICATION_VERSION_PREF);
        auto fetch = config->FetchDataAsync();
        ASSERT_TRUE(BackendTestFixture::Settle(fetch));
        // The fetched value must be in place before the view is switched on again, or the view
        // would read the previous row's limits.
        ASSERT_TRUE(RunUntil([&] { return config->GetConfig("max_auth_attempts") == c.values["max_auth_attempts"].get<std::string>(); }));
        // Enabling the view makes it read the limits again; a new remote value does not reach a
        // view that stays enabled.
        view->gameObject()->SetActive(false);
        view->gameObject()->SetActive(true);
        ASSERT_TRUE(RunUntil([&] { return view->maxAttempts == c.attempts && view->waitTimeMinutes == c.wait; }));
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "AuthHandler - SetConfigs(): unable to parse auth wait time from '1.5'"));
}

TEST_F(AuthHandlerTest, AnUnreadableLastAttemptCountsAsPastTheWaitAndIsRewritten) {
    ASSERT_TRUE(RunUntil([&] { return view->waitTimeMinutes == 2.0f; }));
    // Local number formats, and numbers past what the clock holds, read as no time.
    for (const char* text : {"1e15", "-5e14", "9.3e12", "inf", "nan", ""}) {
        // Text that parses as a number can still be no time. A 64-bit clock in nanoseconds ends
        // near 9.22e12 ms, so 9.3e12 falls just outside, and converting it unchecked would
        // overflow.
        engine::PlayerPrefs::SetString(Constants::Prefs::LAST_AUTH_ATTEMPT, text);
        EXPECT_FALSE(view->GetLastAuthAttempt()) << text;
    }
    engine::PlayerPrefs::SetString(Constants::Prefs::LAST_AUTH_ATTEMPT, "1,7669E+12");
    // Blocked and with the count at the limit: if an unreadable time counted as still within the
    // wait, this player could never submit again.
    engine::PlayerPrefs::SetInt(Constants::Prefs::CAN_AUTH, 0);
    engine::PlayerPrefs::SetInt(Constants::Prefs::NUM_AUTH_ATTEMPTS, 5);
    EXPECT_FALSE(view->GetLastAuthAttempt());
    EXPECT_TRUE(view->PastTimeLimit());
    EXPECT_TRUE(view->CanSubmitPassword());
    // Counts from the 0 left by CanSubmitPassword and replaces the unreadable text with the
    // current time, so the limiter works normally from here on.
    view->PostPasswordSubmit();
    EXPECT_EQ(Attempts(), 1);
    auto stored = view->GetLastAuthAttempt();
    ASSERT_TRUE(stored);
    // The stored text holds whole milliseconds, so the clock's finer ticks are cut off before
    // comparing. Equality is exact because the wall clock stands still between the two readings.
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(engine::WallClock::LocalNow());
    EXPECT_EQ(*stored, now);
    // Invariant number text of local milliseconds.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Constants::Prefs::LAST_AUTH_ATTEMPT, ""),
              std::to_string(now.time_since_epoch().count()));
}

TEST_F(AuthHandlerTest, TheServicesErrorsShowOnTheErrorLinesOrInAlerts) {
    struct Case {
        AuthError code;
        const char* emailLine;
        const char* passwordLine;
        const char* title; // "" for none
        bool toDashboard;
    };
    // Codes with a text of their own write it to one or both lines. A wrong or missing password
    // marks the password line alone, as the address is not at fault. Codes without one, such as
    // the last two, fall back to an alert with the number, and dismissing it leads to the
    // dashboard.
    const Case cases[] = {
        {AuthError::UserDisabled, "The account associated with this email is closed.", "The account associated with this email is closed.", "Account Closed", false},
        {AuthError::EmailAlreadyInUse, "This email is being used. Please sign in instead.", "This email is being used. Please sign in instead.", "", false},
        {AuthError::RequiresRecentLogin, "", "", "Request Timed Out", true},
        {AuthError::InvalidEmail, "Invalid Email", "Invalid Email", "", false},
        {AuthError::WrongPassword, "", "Wrong Password.", "", false},
        {AuthError::TooManyRequests, "Too many requests sent. Please check back again later!", "Too many requests sent. Please check back again later!", "", false},
        {AuthError::UserNotFound, "Invalid Email.", "Invalid Email.", "", false},
        {AuthError::MissingPassword, "", "Password is required", "", false},
        {AuthError::NetworkRequestFailed, "", "", "Error Code: 19", true},
        {AuthError::InvalidCredential, "", "", "Error Code: 4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // Needed because a row may leave a line untouched: without it the e-mail text of an
        // earlier row would still stand when the wrong password row expects it empty.
        view->ResetErrors();
        FirebaseAnalytics::ResetForTesting();
        const size_t messagesBefore = platform::navigation::GameEventMessages::SentNames().size();
        view->HandleFirebaseErrorCode(c.code);
        EXPECT_EQ(view->emailError->text(), c.emailLine);
        EXPECT_EQ(view->passwordError->text(), c.passwordLine);
        // An error shown on both lines is reported twice, the e-mail line first.
        std::vector<std::string> expected;
        if (*c.emailLine) expected.push_back(c.emailLine);
        if (*c.passwordLine) expected.push_back(c.passwordLine);
        EXPECT_EQ(RegisterErrors(), expected);
        EXPECT_EQ(AlertTitle(), c.title);
        DismissAlert();
        // Messages pile up over the rows, so leaving is seen as growth since the row began. It is
        // read after the dismissal because the alert's button does the leaving.
        const bool left = platform::navigation::GameEventMessages::SentNames().size() > messagesBefore;
        EXPECT_EQ(left, c.toDashboard);
    }
}

TEST_F(AuthHandlerTest, LinkingModeStartsAtErrorSixAndSurvivesOnlyAWrongPassword) {
    struct Case {
        const char* name;
        std::function<void(AuthHandlerTest&)> then;
        bool linking;
    };
    // A wrong password keeps the mode so the player can try again; the other ways out end it,
    // because the provider's pending sign-in is then given up or already linked.
    const Case cases[] = {
        {"a wrong password", [](auto&) { CredentialHandler::OnAuthError1->Raise(AuthError::WrongPassword); }, true},
        {"another error", [](auto&) { CredentialHandler::OnAuthError1->Raise(AuthError::UserNotFound); }, false},
        {"an error shown by the handler", [](auto&) { CredentialHandler::OnAuthError0->Raise(); }, false},
        {"a cancel", [](auto&) { FacebookAuth::OnCancel->Raise(); }, false},
        {"the back button", [](auto& t) { t.view->backButton->Click(); }, false},
        {"the link", [](auto&) { CredentialHandler::OnLinkComplete->Raise("Facebook"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->ToStep(0);
        // The press has to come first: it makes this adapter the current one and starts the
        // listening through which the error raised next reaches the view.
        view->OnAuthButtonPressed(facebook);
        EXPECT_EQ(facebook->calls.back(), "AuthButton()");
        CredentialHandler::OnAuthError1->Raise(AuthError::AccountExistsWithDifferentCredentials);
        ASSERT_TRUE(view->IsLinkingProvider());
        EXPECT_EQ(Step(), 2);
        // The test types no address; the view fills the field itself so the player only has to
        // enter a password.
        EXPECT_EQ(view->emailField->text(), "fb@example.com");
        EXPECT_TRUE(view->loginButton->activeSelf());
        EXPECT_EQ(AlertTitle(), "Login to Vantor Account");
        EXPECT_EQ(ShownAlert()->Message, "Login with your Vantor account registered under fb@example.com to link your Facebook.");
        DismissAlert();
        c.then(*this);
        EXPECT_EQ(view->IsLinkingProvider(), c.linking);
        DismissAlert();
        // Undoes what the row leaves. The wrong password row ends with linking still on, and
        // leftover listening would let the next row's events arrive twice.
        view->SetIsLinkingProvider(false);
        view->ListenToEvents(false);
    }
    // In linking mode the log-in button hands the password to the adapter.
    view->OnAuthButtonPressed(facebook);
    CredentialHandler::OnAuthError1->Raise(AuthError::AccountExistsWithDifferentCredentials);
    DismissAlert();
    view->passwordField->SetText(kPassword);
    Press("Login Button");
    // The view calls the current adapter here instead of raising the log-in event, since the
    // adapter must join its provider to the account after the log-in.
    EXPECT_EQ(facebook->calls.back(), "LoginAndLink");
}

TEST_F(AuthHandlerTest, ContinueAsNeedsTheStoredProvidersMethodAndSkipsUnknownOnes) {
    platform::backend::AuthUserStore::NewUser user;
    user.Email = "back@example.com";
    user.Password = kPassword;
    // The account has a password and Facebook but no Google. The Google row below is therefore
    // refused for its missing method although the address is known.
    user.Federated.push_back({"facebook.com", "f9", "back@example.com", ""});
    backend->Users().CreateUser(user);
    struct Case {
        const char* lastEmail;
        const char* lastProvider;
        bool shown;
        const char* icon;
    };
    const Case cases[] = {
        {"back@example.com", "Email", true, "Email Icon"},
        {"back@example.com", "Facebook", true, "Facebook Icon"},
        {"back@example.com", "Google", false, ""},
        {"back@example.com", "", false, ""},
        {"back@example.com", "Myspace", false, ""},
        {"", "Email", false, ""},
        {"nobody@example.com", "Email", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lastEmail) + " / " + c.lastProvider);
        view->continuePopup->SetActive(false);
        view->skipEmail = false;
        engine::PlayerPrefs::SetString(Constants::Prefs::LAST_EMAIL_SIGNED_IN, c.lastEmail);
        engine::PlayerPrefs::SetString(Constants::Prefs::LAST_PROVIDER_SIGNED_IN, c.lastProvider);
        // Rows without a usable address or provider may start no lookup; a finished task gives
        // Settle something to wait on other than the previous row's request.
        view->pending = rt::CompletedTask();
        view->CheckLastLogin();
        Settle();
        EXPECT_EQ(view->continuePopup->activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(view->continueAsText->text(), std::string("Continue as ") + c.lastEmail);
        EXPECT_TRUE(view->continuePopup->transform()->Find(c.icon)->gameObject()->activeSelf()) << c.icon;
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "last provider 'Myspace' not recognized"));

    // Continue as an e-mail account: step 2 in log-in mode with the address; back goes to step 1.
    engine::PlayerPrefs::SetString(Constants::Prefs::LAST_EMAIL_SIGNED_IN, "back@example.com");
    engine::PlayerPrefs::SetString(Constants::Prefs::LAST_PROVIDER_SIGNED_IN, "Email");
    view->CheckLastLogin();
    Settle();
    // Takes the shortcut past the address step, so the view must set the field, the step and the
    // log-in mode that submitting an address would have set.
    view->continueButton->Click();
    EXPECT_FALSE(view->continuePopup->activeSelf());
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(view->emailField->text(), "back@example.com");
    EXPECT_TRUE(view->loginButton->activeSelf());
    view->backButton->Click();
    EXPECT_EQ(Step(), 1);
}

}  // namespace
}  // namespace VantorSDK::Scripts::Account
