/*
 * Drives the code screen through a simulated UI and backend, with a controller that records each
 * call and answers as the test tells it. SetUp builds the scene, ShowReady binds a fresh
 * controller, and TypeDigits feeds the hidden field frame by frame. The tests then compare the
 * recorded calls with the boxes, colours, alerts and binding. Together they cover showing, typing,
 * submitting, each outcome and the constructor's null check.
 */
#include "sdk/Scripts/Verification/VerificationHandler.h"

#include "engine/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/navigation/GameEventMessage.h"
#include "platform/navigation/View.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Verification/VerificationViewTemplate.h"

namespace VantorSDK::Scripts::Verification {
namespace {

using platform::navigation::GameEventMessages;

// A controller that records what the screen asks of it and answers each code as the test says.
class RecordingController : public VerificationController {
public:
    explicit RecordingController(IVerificationHandler* handler) : VerificationController(handler, "RecordingController") {}
    void AboutToShowVerificationView() override {
        calls.push_back("AboutToShow");
        Handler()->SetTopText("Verify Test");
    }
    void Verify(std::string verificationCode) override {
        calls.push_back("Verify(" + verificationCode + ")");
        // The answer runs inside Verify, so the screen gets its outcome while it is still handling
        // the last keystroke. With no answer set, the check stays open like a pending request.
        if (answer) answer(*Handler());
    }
    void UserWantsToCancel() override {
        calls.push_back("Cancel");
        // Finishing is what unbinds the controller; the tests see it as Controller() turning null.
        Handler()->SetFinished();
    }
    void UserHasVerified() override {
        calls.push_back("Verified");
        Handler()->SetFinished();
    }
    std::vector<std::string> calls;
    std::function<void(IVerificationHandler&)> answer;
};

class VerificationHandlerTest : public FirebaseScripts::backendtest::BackendTestFixture {
public:
    void SetUp() override {
        BackendTestFixture::SetUp();
        Boot();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        ui = engine::GameObject::Create("UI Controller")->AddComponent<UI::UIController>();
        ui->Verification = engine::GameObject::CreateUI("Verification View")->AddComponent<platform::navigation::View>();
        // This is the message ShowAsync sends last, so the real show path brings the view up.
        ui->Verification->showOnMessage = "verification";
        screen = BuildVerificationView(ui->Verification->transform());
    }

    // Shows the screen with a fresh recording controller once the backend is ready.
    std::shared_ptr<RecordingController> ShowReady() {
        EXPECT_TRUE(RunUntil([] { return FirebaseScripts::FirebaseManager::Instance()->isReady; }));
        auto controller = std::make_shared<RecordingController>(screen);
        screen->Show(controller);
        fx.Frame();
        return controller;
    }
    // One keystroke per frame, as a player types: the screen sees the caret between keystrokes.
    void TypeDigits(const std::string& digits) {
        for (char digit : digits) {
            screen->FakeInputField->Type(std::string(1, digit));
            // Without the frame the stored caret would lag behind: after "1" it would still be 0,
            // and typing 2 would give "12", whose index 1 the overwrite rule erases.
            fx.Frame();
        }
    }
    std::string Boxes() const {
        std::string joined;
        // Empty boxes show as "_", so a gap or a short code stays visible in the comparison.
        for (const auto& box : screen->CodeInputField) joined += box->text().empty() ? "_" : box->text();
        return joined;
    }
    bool AllUnfilled() const {
        for (const auto& box : screen->CodeInputField)
            if (box->targetGraphic()->color() != screen->Unfilled) return false;
        return true;
    }
    std::string AlertTitle() {
        // Gives an empty title both when no alert manager exists yet and when no alert is current.
        auto alert = Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
        return alert ? alert->Title : std::string();
    }
    void DismissAlert() {
        if (auto alert = Popups::AlertManager::Instance()->CurrentAlert()) alert->Dismiss();
        fx.Frame();
    }
    size_t VerificationMessages() const {
        auto names = GameEventMessages::SentNames();
        // Counts every recorded send, not just the latest, so a test can tell one show from two.
        return static_cast<size_t>(std::count(names.begin(), names.end(), "verification"));
    }

    UI::UIController* ui = nullptr;
    VerificationHandler* screen = nullptr;
};

TEST_F(VerificationHandlerTest, ShowWaitsForTheBackendThenResetsBindsAndBringsTheViewUp) {
    auto controller = std::make_shared<RecordingController>(screen);
    // A leftover text, there to prove that showing the screen resets it.
    screen->ErrorText->SetText("old error");
    screen->Show(controller);
    EXPECT_FALSE(FirebaseScripts::FirebaseManager::Instance()->isReady);
    // Show has returned but its task still waits for the backend, so nothing is bound and no
    // message has gone out.
    EXPECT_EQ(screen->Controller(), nullptr);
    EXPECT_EQ(VerificationMessages(), 0u);
    ASSERT_TRUE(RunUntil([&] { return VerificationMessages() == 1; }));
    EXPECT_EQ(screen->Controller(), controller);
    EXPECT_EQ(controller->calls, std::vector<std::string>{"AboutToShow"});
    EXPECT_EQ(screen->Top->text(), "Verify Test");
    EXPECT_EQ(screen->ErrorText->text(), "");
    EXPECT_FALSE(screen->Loading->activeSelf());
}

TEST_F(VerificationHandlerTest, SixDigitsSubmitOnceAndFiveNever) {
    auto controller = ShowReady();
    TypeDigits("12345");
    EXPECT_EQ(Boxes(), "12345_");
    // Five box changes bring currIndex to 5, one short of a submit.
    EXPECT_EQ(controller->calls, std::vector<std::string>{"AboutToShow"});
    EXPECT_FALSE(screen->Loading->activeSelf());
    TypeDigits("6");
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"AboutToShow", "Verify(123456)"}));
    EXPECT_TRUE(screen->Loading->activeSelf());
    // Submitting closed the keyboard.
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), nullptr);
    // The typed code reaches no log line, only its length and the caret.
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("12345"), std::string::npos) << line;
    // The caret is 4, not 5, because the line reports the position stored before the fifth digit
    // was typed.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "VerificationHandler: input changed (length 5, caret 4)"));
}

TEST_F(VerificationHandlerTest, ADigitTypedBeforeAnotherReplacesIt) {
    auto controller = ShowReady();
    TypeDigits("12345");
    screen->FakeInputField->SetCaretPosition(2);
    // This frame stores caret 2, which the next keystroke's overwrite depends on.
    fx.Frame();
    EXPECT_EQ(screen->CodeInputField[2]->targetGraphic()->color(), screen->Selected);
    TypeDigits("7");
    // The 7 goes in at index 2, giving "127345", and the 3 behind it is removed. The length stays
    // five, so no code is sent and "AboutToShow" remains the one recorded call.
    EXPECT_EQ(screen->FakeInputField->text(), "12745");
    EXPECT_EQ(Boxes(), "12745_");
    EXPECT_EQ(controller->calls.size(), 1u);
}

TEST_F(VerificationHandlerTest, AValueLongerThanSixFillsOnlyTheSixBoxes) {
    auto controller = ShowReady();
    // A paste: the overwrite rule takes out the character after the caret last seen (0).
    screen->FakeInputField->SetText("12345678");
    // With the stored caret at 0, index 1 is erased, which is the 2. Seven characters remain; the
    // boxes take the first six and the 8 stays in the hidden field alone.
    EXPECT_EQ(screen->FakeInputField->text(), "1345678");
    EXPECT_EQ(Boxes(), "134567");
    // Painting at a caret past the sixth box neither fails nor marks a box selected.
    screen->FakeInputField->SetCaretPosition(7);
    fx.Frame();
    for (const auto& box : screen->CodeInputField) EXPECT_NE(box->targetGraphic()->color(), screen->Selected);
}

TEST_F(VerificationHandlerTest, AfterAnInvalidCodeTheBoxesAreEmptyAndTheNextSixDigitsSubmitAgain) {
    auto controller = ShowReady();
    controller->answer = [](IVerificationHandler& handler) { handler.SetInvalidCode(); };
    TypeDigits("111111");
    EXPECT_EQ(AlertTitle(), "Invalid Code");
    EXPECT_EQ(Popups::AlertManager::Instance()->CurrentAlert()->Message, "The code is either invalid or expired. Please try again.");
    EXPECT_EQ(Boxes(), "______");
    // The colours are checked after the frame that follows the last digit, so the caret poll has
    // already repainted the boxes.
    EXPECT_TRUE(AllUnfilled());
    EXPECT_TRUE(screen->ErrorText->gameObject()->activeSelf());
    EXPECT_FALSE(screen->Loading->activeSelf());
    EXPECT_EQ(screen->Controller(), controller);
    DismissAlert();
    // With no answer, the second code is only recorded and its check stays open.
    controller->answer = nullptr;
    TypeDigits("22222");
    // currIndex is still at six or more from the first code, so each of these digits reaches
    // ValidateAndSubmit. The count staying at 2 shows that its length check stops them.
    EXPECT_EQ(controller->calls.size(), 2u);
    TypeDigits("2");
    EXPECT_EQ(controller->calls.back(), "Verify(222222)");
    EXPECT_EQ(controller->calls.size(), 3u);
}

TEST_F(VerificationHandlerTest, BackDuringACheckHidesLoadingAndHandsOverToTheController) {
    auto controller = ShowReady();
    TypeDigits("123456");
    // The controller has no answer set, so the check is still pending when Back is pressed.
    ASSERT_TRUE(screen->Loading->activeSelf());
    // Clicking the button found by its name also tests its binding to OnBackButtonPressed, which a
    // direct call would miss.
    for (auto* button : screen->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->name() == "Back Button") button->Click();
    EXPECT_FALSE(screen->Loading->activeSelf());
    EXPECT_EQ(controller->calls.back(), "Cancel");
    EXPECT_EQ(screen->Controller(), nullptr);
}

TEST_F(VerificationHandlerTest, OutcomesReachTheControllerAndUnbindIt) {
    struct Case {
        const char* name;
        std::function<void(IVerificationHandler&)> answer;
        std::vector<std::string> calls; // after Verify
        bool loading;                   // the controller hides the screen itself after the animation
    };
    // The order matters: the checks after the loop rely on the aborted case being last, since it
    // is the one that hides the view. Its empty call list shows that an abort tells the controller
    // nothing.
    const Case cases[] = {
        {"accepted: the verified animation plays first", [](IVerificationHandler& h) { h.SetVerificationComplete(); }, {"Verified"}, true},
        {"retries used up", [](IVerificationHandler& h) { h.SetRetriesExhausted(); }, {"Cancel"}, false},
        {"aborted", [](IVerificationHandler& h) { h.AbortVerification(); }, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one screen, so showing it again must clear what the last case left, such
        // as the indicator still on after the accepted one.
        auto controller = ShowReady();
        controller->answer = c.answer;
        TypeDigits("654321");
        // The limit allows for the whole verified animation plus a second. A timeout is not
        // checked here but fails the comparisons below.
        RunUntil([&] { return screen->Controller() == nullptr; }, engine::testing::FramesFor(kVerifiedAnimationSeconds + 1));
        std::vector<std::string> expected{"AboutToShow", "Verify(654321)"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(controller->calls, expected);
        EXPECT_EQ(screen->Controller(), nullptr);
        EXPECT_EQ(screen->Loading->activeSelf(), c.loading);
    }
    // The abort hid the view and switched its object off; the next Show brings it back.
    EXPECT_TRUE(ui->Verification->IsHidden());
    EXPECT_FALSE(ui->Verification->gameObject()->activeSelf());
    auto again = ShowReady();
    EXPECT_TRUE(ui->Verification->gameObject()->activeSelf());
    EXPECT_EQ(screen->Controller(), again);
}

TEST_F(VerificationHandlerTest, AFailedCheckKeepsTheScreenOpenWithTheStandardAlert) {
    auto controller = ShowReady();
    controller->answer = [](IVerificationHandler& h) { h.SetCheckFailed(); };
    TypeDigits("123456");
    EXPECT_EQ(AlertTitle(), "Oops!");
    EXPECT_FALSE(screen->Loading->activeSelf());
    EXPECT_EQ(Boxes(), "______");
    // Unlike used-up retries, a failed check leaves the controller bound, so the player can type
    // again.
    EXPECT_EQ(screen->Controller(), controller);
}

TEST_F(VerificationHandlerTest, AControllerNeedsAScreen) {
    // Caught by hand so that the parameter name can be checked as well as the exception type.
    try {
        RecordingController controller(nullptr);
        FAIL() << "no failure";
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "handler");
    }
}

} // namespace
} // namespace VantorSDK::Scripts::Verification

