/*
 * Drives the cash-out screen from outside, by raising the static events or pressing its controls,
 * and checks what the user would see: animator flags, texts, alerts and navigation messages. Each
 * test calls Open first, which boots the scripted backend, builds the view and fills the pointers
 * the helpers read. Event handlers are checked straight after the raise, while alerts, colours,
 * backend calls and the verified-code wait need frames to pass. The survey handler is tested here
 * too, since it lives in a container of this screen.
 */
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Cashout/CashOutViewTemplate.h"
#include "sdk/Scripts/Cashout/UI/OpinionSurveyHandler.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/Cashout/CashOutVerification.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace VantorSDK::Scripts;
using Cashout::CashOut;
using Cashout::UI::CashOutUI;
using Cashout::UI::OpinionSurveyHandler;
using Json = nlohmann::ordered_json;

namespace {

// The shipped cash-out view, its screen listening, over the scripted backend.
class CashOutUITest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The remote configuration has to be set before the boot that reads it. The message record is
    // cleared last, so Sent counts what the test itself causes and nothing from start-up.
    void Open(Json remoteConfig = Json::object()) {
        backend->SetRemoteConfig(std::move(remoteConfig));
        BootReady();
        view = Cashout::BuildCashOutView(nullptr);
        screen = view->gameObject()->GetComponent<CashOutUI>();
        survey = screen->OpinionSurveyContainer->GetComponent<OpinionSurveyHandler>();
        platform::navigation::GameEventMessages::ClearRecord();
    }
    long Sent(const char* name) {
        auto names = platform::navigation::GameEventMessages::SentNames();
        return std::count(names.begin(), names.end(), name);
    }
    // Runs one frame first so that a newly requested alert can become the current one; each call
    // therefore moves time on. An empty string stands for no alert.
    std::string AlertTitle() {
        fx.Frame();
        auto alert = Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
        return alert ? alert->Title : std::string();
    }
    bool Flag(const char* name) { return screen->UIAnimator->GetBool(name); }

    // Plain pointers that own nothing; null until Open has run.
    CashOut* view = nullptr;
    CashOutUI* screen = nullptr;
    OpinionSurveyHandler* survey = nullptr;
};

TEST_F(CashOutUITest, TheSubmitButtonLooksActiveOnceTheAddressHasAnAt) {
    Open();
    view->EmailInputField->SetText("jane");
    EXPECT_TRUE(screen->GreyCashOutButton->activeSelf());
    EXPECT_FALSE(screen->CashOutButton->activeSelf());
    // One "@" is enough for the active look, even with no domain after it; whether the address is
    // valid is settled elsewhere.
    view->EmailInputField->SetText("jane@");
    EXPECT_FALSE(screen->GreyCashOutButton->activeSelf());
    EXPECT_TRUE(screen->CashOutButton->activeSelf());
}

TEST_F(CashOutUITest, CashOutEventsSetTheViewsStates) {
    Open();
    const Cashout::CashoutPlatform coinbase{"Coinbase"};
    CashOut::OnCashoutBefore->Raise(true, coinbase);
    EXPECT_FALSE(Flag("Step 1"));
    EXPECT_TRUE(Flag("Step 2"));
    EXPECT_EQ(screen->CashoutPlaceholder->text(), std::string(CashOutUI::kEnvelopeGlyph) + " Coinbase Email");
    CashOut::OnCashoutBefore->Raise(false, coinbase);
    EXPECT_TRUE(Flag("Step 1"));
    EXPECT_EQ(screen->PreCashoutBody->text(), "Enter the email address you want to use as your Coinbase account.");

    CashOut::OnCashoutUnavailable->Raise(true, coinbase);
    EXPECT_TRUE(Flag("Unavailable"));
    CashOut::OnCashoutUnavailable->Raise(false, coinbase);
    EXPECT_FALSE(Flag("Unavailable"));

    // Too few points: the text names the minimum and the bar shows the share; no minimum fills it.
    CashOut::OnMinimumPoints->Raise(1000, 250);
    // This event carries no numbers, so OnMinimumPoints has to come before it: 250 / 1000 gives
    // the 0.25 expected below.
    CashOut::OnBelowMinimumPoints->Raise();
    EXPECT_TRUE(Flag("Not Enough Points"));
    EXPECT_EQ(screen->NotEnoughPointsText->text(), "You need to have at least <b><color=black>1000 Vantor Points</color></b> to cash out!");
    EXPECT_FLOAT_EQ(screen->Slider->fillAmount(), 0.25f);
    // Plain division would fail for both values: zero has no quotient and 250 / -5 is -50, so the
    // bar is expected full instead.
    for (int minimum : {0, -5}) {
        CashOut::OnMinimumPoints->Raise(minimum, 250);
        CashOut::OnBelowMinimumPoints->Raise();
        EXPECT_FLOAT_EQ(screen->Slider->fillAmount(), 1.0f) << minimum;
    }

    CashOut::OnTooSoon->Raise();
    EXPECT_TRUE(Flag("Too Soon"));
    CashOut::OnCashOutProcessed->Raise();
    EXPECT_TRUE(Flag("Complete"));
    CashOut::OnPendingLightning->Raise();
    EXPECT_TRUE(Flag("Pending Lightning"));
}

TEST_F(CashOutUITest, ErrorsShowTheirTexts) {
    Open();
    // Holds a pointer to the static event itself, so one loop can raise each of them; alert also
    // tells which label should carry the text.
    struct Case {
        engine::RunStatic<CashOut::CashoutUnavailableEvent>* event;
        const char* text;
        bool alert;
    };
    const Case cases[] = {
        {&CashOut::OnEmailAlreadyUsed, "This email has reached the maximum number of Vantor Accounts", false},
        {&CashOut::OnEmailTooSoon, "This email has been used within the past 7 days", false},
        {&CashOut::OnEmailAccountClosed, "This email has already been used with a prior account", false},
        {&CashOut::OnNoAuth, "You need to be signed in to cash out!", true},
        {&CashOut::OnDefault, "Something went wrong! Please try again later.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Loading is switched on first, so finding it off afterwards proves that the error handler
        // ended it.
        view->ToggleLoading(true);
        (*c.event)->Raise();
        EXPECT_FALSE(view->Loading->activeSelf());
        EXPECT_EQ(c.alert ? screen->UnavailableCashoutReason->text() : screen->EmailErrorText->text(), c.text);
        EXPECT_EQ(AlertTitle(), c.alert ? "Oops" : "");
        // An alert left open would still be current in the next round and spoil its title check;
        // the extra frame lets the dismissal take effect.
        if (auto alert = Popups::AlertManager::Instance()->CurrentAlert()) alert->Dismiss();
        fx.Frame();
    }
}

TEST_F(CashOutUITest, TheConfirmationAlertNamesTheAddressAndItsOkAsksForTheRequest) {
    Open();
    int confirmed = 0;
    // The handler captures a local counter by reference, so the subscription must not outlive this
    // test body.
    auto sub = CashOutUI::OnConfirmCashout->Subscribe(rt::Delegate<>([&] { ++confirmed; }));
    view->EmailInputField->SetText("jane@example.com");
    CashOut::OnValidEmail->Raise(true, {"Coinbase"});
    EXPECT_EQ(AlertTitle(), "Cash Out Confirmation");
    auto alert = Popups::AlertManager::Instance()->CurrentAlert();
    EXPECT_EQ(alert->Message,
              "You are about to cash out to <color=#00B5D0><b>jane@example.com</b></color>, are you sure you want to do this?");
    // Calls the button's handler directly; the event is raised within that call, so no frame is
    // needed before counting.
    alert->PositiveButton->Handler();
    EXPECT_EQ(confirmed, 1);
}

TEST_F(CashOutUITest, TheCurrencyPanelsBackButtonGathersActionsOverAVisit) {
    Open();
    // Into the form with the own-account button, back with the back button, and in again.
    screen->OnOwnAccountButtonPressed();
    screen->BackButton->Click();
    EXPECT_TRUE(Flag("Step 1"));
    screen->OnOwnAccountButtonPressed();
    // BackButton holds a single action however often the form is entered and left, so a click does
    // one thing only.
    EXPECT_EQ(screen->BackButton->onClick.Count(), 1u);
    // Two returns to the account question and two to the dashboard: nothing took them off.
    EXPECT_EQ(screen->BackButtonCurrencyPanel->onClick.Count(), 4u);
    // One click runs all four gathered actions, and the two that lead to the dashboard each send
    // the message, hence 2.
    screen->BackButtonCurrencyPanel->Click();
    EXPECT_EQ(Sent("dashboard"), 2);
}

// An empty optional leaves the key out of the configuration altogether, which is a different case
// from a key with empty text.
struct SurveyGateCase {
    const char* name;
    std::optional<std::string> value;
    bool survey;
};

class CashOutSurveyGateTest : public CashOutUITest, public ::testing::WithParamInterface<SurveyGateCase> {};

TEST_P(CashOutSurveyGateTest, TheSurveyFollowsACashOutOnlyWhenTheSwitchReadsTrue) {
    const auto& c = GetParam();
    Json remote = Json::object();
    if (c.value) remote["opinion_survey_enabled"] = *c.value;
    Open(remote);
    auto* config = FirebaseScripts::RemoteConfig::Instance();
    // The configuration may arrive some frames after the boot; going on without the value would
    // test the gate against the wrong setting.
    ASSERT_TRUE(RunUntil([&] { return config->GetConfig("opinion_survey_enabled") == c.value.value_or(""); }));
    // Without a cash-out in this visit the view always leaves.
    screen->OnCashoutConfirmedButton();
    EXPECT_EQ(Sent("dashboard"), 1);
    CashOut::OnCashingOut->Raise(true, {"Coinbase"});
    screen->OnCashoutConfirmedButton();
    EXPECT_EQ(screen->OpinionSurveyContainer->activeSelf(), c.survey);
    // The first press already sent one message. With the survey shown the second press adds none,
    // so the count stays 1; otherwise it reaches 2.
    EXPECT_EQ(Sent("dashboard"), c.survey ? 1 : 2);
    EXPECT_FALSE(screen->CashingOut);
}

// "1" counts as off, so the switch is not read as a general truth value. The names become test
// name suffixes and must be unique, with letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Switch, CashOutSurveyGateTest,
                         ::testing::Values(SurveyGateCase{"Absent", std::nullopt, false}, SurveyGateCase{"Empty", "", false},
                                           SurveyGateCase{"One", "1", false}, SurveyGateCase{"True", "True", true}),
                         [](const ::testing::TestParamInfo<SurveyGateCase>& info) { return std::string(info.param.name); });

TEST_F(CashOutUITest, ASubmitWithoutAFaceFlashesThePanelAndSendsNothing) {
    Open();
    screen->OpinionSurveyContainer->SetActive(true);
    fx.Frame();
    survey->SubmitButton->Click();
    // The first sample is taken before any frame runs, so it catches the colour the click itself
    // sets.
    std::vector<engine::Color> colours{survey->EmojiFlashPanel->color()};
    for (int i = 0; i < engine::testing::FramesFor(0.5) + 2; ++i) {
        fx.Frame();
        colours.push_back(survey->EmojiFlashPanel->color());
    }
    // From transparent yellow through yellow and red back to transparent yellow, within the half second.
    auto at = [&](engine::Color c) { return std::find(colours.begin(), colours.end(), c) - colours.begin(); };
    EXPECT_EQ(colours.front(), OpinionSurveyHandler::kClearYellow);
    // at gives the index of the first match, or the size of the list if there is none. The next
    // check shows red was found, which makes this one prove that yellow was found as well, and
    // earlier.
    EXPECT_LT(at(OpinionSurveyHandler::kYellow), at(OpinionSurveyHandler::kRed));
    EXPECT_LT(at(OpinionSurveyHandler::kRed), static_cast<long>(colours.size()));
    EXPECT_EQ(colours.back(), OpinionSurveyHandler::kClearYellow);
    fx.Frame();
    EXPECT_EQ(survey->EmojiFlashPanel->color(), OpinionSurveyHandler::kClearYellow);
    EXPECT_TRUE(backend->CallsTo("recordFeedback").empty());
    EXPECT_TRUE(screen->OpinionSurveyContainer->activeSelf());
    EXPECT_EQ(Sent("dashboard"), 0);
}

TEST_F(CashOutUITest, AChosenFaceIsSentWithTheCommentAndSkipSendsNothing) {
    Open();
    screen->OpinionSurveyContainer->SetActive(true);
    fx.Frame();
    // Two faces are pressed in turn to show that the later choice replaces the earlier one and
    // takes the outline with it.
    survey->Emojis[1].Button->Click();
    survey->Emojis[3].Button->Click();
    EXPECT_FALSE(survey->Emojis[1].Outline->activeSelf());
    EXPECT_TRUE(survey->Emojis[3].Outline->activeSelf());
    survey->SubmitButton->Click();
    ASSERT_TRUE(RunUntil([&] { return backend->CallsTo("recordFeedback").size() == 1; }));
    auto call = backend->CallsTo("recordFeedback")[0];
    // Stars count from one and the list from zero, so the face at index 3 is sent as 4.
    EXPECT_EQ(call.Data["stars"], 4);
    EXPECT_EQ(call.Data["text"], "");
    EXPECT_EQ(Sent("dashboard"), 1);

    // The counts run on from the submit above: still one feedback call, but a second dashboard
    // message.
    survey->SkipButton->Click();
    fx.Frame();
    EXPECT_EQ(backend->CallsTo("recordFeedback").size(), 1u);
    EXPECT_EQ(Sent("dashboard"), 2);
}

TEST_F(CashOutUITest, AVerifiedCodeShowsProcessingAfterTwoSecondsAndAnnouncesItOnce) {
    Open();
    int verified = 0;
    auto sub = CashOutUI::OnVerified->Subscribe(rt::Delegate<>([&] { ++verified; }));
    Verification::CashOutVerification::OnVerified->Raise();
    EXPECT_TRUE(view->Loading->activeSelf());
    // Stops five frames short of the two seconds to show that nothing is announced early.
    fx.Frames(engine::testing::FramesFor(2.0) - 5);
    EXPECT_EQ(verified, 0);
    ASSERT_TRUE(RunUntil([&] { return verified > 0; }, 20));
    // A few more frames give a repeated announcement the chance to show up.
    fx.Frames(5);
    EXPECT_EQ(verified, 1);
    // This path sets the flag without OnCashingOut, so the survey can follow a verified code too.
    EXPECT_TRUE(screen->CashingOut);
}

} // namespace
