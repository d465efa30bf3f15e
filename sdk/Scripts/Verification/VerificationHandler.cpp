/*
 * Turns typing in one hidden field into six displayed characters and hands a full code to the
 * bound controller. A keystroke runs OnFakeInputFieldChanged, which fills the boxes; their change
 * events advance currIndex, and at six ValidateAndSubmit checks the boxes and calls Verify. The
 * controller answers through the Set... methods, possibly before Verify returns. Update polls the
 * caret, and the position it last stored decides which character the next keystroke overwrites.
 */
#include "sdk/Scripts/Verification/VerificationHandler.h"

#include "engine/Animator.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/navigation/GameEventMessage.h"
#include "platform/navigation/View.h"
#include "runtime/TaskDelays.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/General/LoadingAnimation.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/UIController.h"

#include <vector>

namespace VantorSDK::Scripts::Verification {

using Logging::ULog;
using UI::UIController;

namespace {

// The text split into its characters (UTF-8 code points).
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: "é" (0xC3 0xA9) is one character of two bytes. Any byte
        // below 0xC0 counts as one character, and substr cuts a sequence that the end of the text
        // breaks off.
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

void ClearSelection() {
    if (auto* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

} // namespace

void VerificationHandler::Awake() {
    SingleInstance::Awake();
    InitListeners();
}

void VerificationHandler::Start() { ClearSelection(); }

void VerificationHandler::Update() {
    if (Listen) CheckCaretPosition();
}

void VerificationHandler::OnDisable() {
    if (_controller) engine::Console::LogWarning("verification handler disabled");
}

void VerificationHandler::OnDestroy() {
    // The event is static and outlives this screen, so a delegate left behind would call into a
    // destroyed object.
    if (_verifiedListening) LoadingAnimation::OnVerifiedAnimationDone -= rt::Delegate<>::Member<&VerificationHandler::FinishedVerification>(this);
    SingleInstance::OnDestroy();
}

void VerificationHandler::InitListeners() {
    for (int i = 0; i < kNUM_DIGITS; ++i) {
        auto* box = CodeInputField[i].Get();
        if (!box) continue;
        // Cleared first so that running this again does not subscribe a box twice and count each
        // character double.
        box->onValueChanged.Clear();
        box->onSelect.Clear();
        box->onValueChanged += rt::Delegate<std::string>::Member<&VerificationHandler::OnInputFieldChanged>(this);
        // The lambda carries the box's index, so each box gets its own key, 1 to 6.
        box->onSelect += rt::Delegate<std::string>::WithKey(
            this, static_cast<std::uintptr_t>(i) + 1, [this, i](std::string) { OnInputFieldSelected(i); }, "OnInputFieldSelected");
    }
    if (FakeInputField) FakeInputField->onValueChanged += rt::Delegate<std::string>::Member<&VerificationHandler::OnFakeInputFieldChanged>(this);
}

// --- showing --------------------------------------------------------------------------------------

void VerificationHandler::Show(std::shared_ptr<VerificationController> controller) {
    rt::Forget(ShowAsync(std::move(controller)), "VerificationHandler.Show");
}

rt::BoundTask<void> VerificationHandler::ShowAsync(std::shared_ptr<VerificationController> controller) {
    auto ready = FirebaseScripts::FirebaseUtil::WaitForFirebaseAsync(-1);
    co_await ready;
    // Must come before AboutToShowVerificationView: the reset blanks Body and would wipe the text
    // the controller sets there. Top is not reset and keeps its old text until a controller
    // replaces it.
    ResetUI();
    _controller = std::move(controller);
    if (_controller) _controller->AboutToShowVerificationView();
    // Sent last, so the view comes up with its texts already in place.
    platform::navigation::GameEventMessages::Send("verification");
}

// --- outcomes -------------------------------------------------------------------------------------

void VerificationHandler::SetTopText(std::string text) {
    if (Top) Top->SetText(std::move(text));
}

void VerificationHandler::SetBodyText(std::string text) {
    if (Body) Body->SetText(std::move(text));
}

void VerificationHandler::ResetUI() {
    ClearInputField();
    // The overwrite rule reads this position, so a stale value would make the first keystrokes of
    // a new code replace the wrong character.
    LastCaretPosition = 0;
    ResetInputFieldColors();
    if (ErrorText) ErrorText->SetText("");
    if (Body) Body->SetText("");
    ToggleLoading(false);
}

void VerificationHandler::SetInvalidCode() {
    ToggleLoading(false);
    if (ErrorText) ErrorText->gameObject()->SetActive(true);
    ClearInputField();
    auto alert = std::make_shared<Popups::Alert>("Invalid Code", "The code is either invalid or expired. Please try again.", true);
    alert->SetPositiveButton("Try Again", nullptr, true).Show();
}

void VerificationHandler::SetCheckFailed() {
    ToggleLoading(false);
    ClearInputField();
    Popups::Alert::SomethingWentWrong(nullptr)->Show();
}

void VerificationHandler::SetRetriesExhausted() {
    ToggleLoading(false);
    if (ErrorText) ErrorText->gameObject()->SetActive(true);
    ClearInputField();
    // The local copy keeps the controller alive through the call. UserWantsToCancel ends in
    // SetFinished, which drops _controller and could otherwise destroy the object inside its own
    // method.
    if (auto controller = _controller) controller->UserWantsToCancel();
}

void VerificationHandler::SetVerificationComplete() {
    // The flag keeps a second call from subscribing again, which would report one verification
    // twice. Loading stays on here, since nothing on this path switches it off.
    if (!_verifiedListening) {
        LoadingAnimation::OnVerifiedAnimationDone += rt::Delegate<>::Member<&VerificationHandler::FinishedVerification>(this);
        _verifiedListening = true;
    }
    if (LoadingAnimator) LoadingAnimator->SetTrigger("Verified");
}

void VerificationHandler::FinishedVerification() {
    // Unsubscribed before the controller is told, so each subscription serves one verification and
    // the controller may start another from UserHasVerified.
    LoadingAnimation::OnVerifiedAnimationDone -= rt::Delegate<>::Member<&VerificationHandler::FinishedVerification>(this);
    _verifiedListening = false;
    if (auto controller = _controller) controller->UserHasVerified();
}

void VerificationHandler::SetFinished() { _controller.reset(); }

void VerificationHandler::AbortVerification() {
    rt::Forget(AbortVerificationAsync(), "VerificationHandler.AbortVerification");
}

rt::BoundTask<void> VerificationHandler::AbortVerificationAsync() {
    if (auto* screen = Instance()) screen->ToggleLoading(false);
    auto* ui = UIController::Instance();
    auto* view = ui ? ui->GetUIView(UIController::View::Verification) : nullptr;
    // A view that already counts as hidden is given one frame before the hide below; a visible one
    // is hidden without waiting.
    if (view && view->IsHidden()) {
        auto frame = rt::NextFrame();
        co_await frame;
    }
    // Looked up again rather than reused, because the controller or its view may have gone during
    // the awaited frame.
    if (auto* controller = UIController::Instance()) {
        controller->DisableObjectWhenHidden(UIController::View::Verification, true);
        if (auto* hidden = controller->GetUIView(UIController::View::Verification)) hidden->Hide(true);
    }
    // Dropped without UserWantsToCancel or UserHasVerified, so an abort gives the controller no
    // further callback.
    _controller.reset();
}

// --- the player's input ---------------------------------------------------------------------------

void VerificationHandler::OnBackButtonPressed() {
    ToggleLoading(false);
    if (auto controller = _controller) controller->UserWantsToCancel();
}

void VerificationHandler::NextBox() {
    if (++currIndex == kNUM_DIGITS) ValidateAndSubmit();
}

// Counting goes on from the chosen box: after box 2 is selected, the next non-empty box change
// makes currIndex 3.
void VerificationHandler::OnInputFieldSelected(int index) { currIndex = index; }

void VerificationHandler::Paint(int index, engine::Color color) {
    // Callers may pass any caret position; -1 or 6 simply paints nothing.
    if (index < 0 || index >= kNUM_DIGITS || !CodeInputField[index]) return;
    if (auto* graphic = CodeInputField[index]->targetGraphic()) graphic->SetColor(color);
}

void VerificationHandler::PaintByContent(int index) {
    if (index < 0 || index >= kNUM_DIGITS || !CodeInputField[index]) return;
    Paint(index, CodeInputField[index]->text().empty() ? Unfilled : Filled);
}

void VerificationHandler::CheckCaretPosition() {
    if (!FakeInputField) return;
    const int c = FakeInputField->caretPosition();
    auto* events = engine::EventSystem::current();
    const bool focused = events && events->currentSelectedGameObject() == FakeInputField->gameObject();
    if (focused && c >= 0 && c < kNUM_DIGITS)
        Paint(c, Selected);
    else if (c < kNUM_DIGITS)
        PaintByContent(c);
    // When the caret moves from 2 to 3, box 3 has just been painted above, box 2 returns to its
    // content colour and 3 is stored. A caret at 6 or beyond, as after a full code, leaves the
    // stored position alone.
    if (c != LastCaretPosition && c < kNUM_DIGITS) {
        PaintByContent(LastCaretPosition);
        LastCaretPosition = c;
    }
}

void VerificationHandler::OnFakeInputFieldChanged(std::string val) {
    if (!Listen) return;
    // SetText raises the change event too. Without this, writing the value back below would run
    // the overwrite rule again and remove a second character.
    Listen = false;
    auto characters = Characters(val);
    // The code itself never reaches a log line.
    engine::Console::Log(rt::Format("VerificationHandler: input changed (length {0}, caret {1})", characters.size(),
                                    LastCaretPosition));
    // Overwrite typing: the character after the one just typed is the one it replaces.
    const size_t replaced = static_cast<size_t>(LastCaretPosition) + 1;
    // LastCaretPosition still holds the caret from before the keystroke, as Update has not run
    // since. With "12345" and the caret at 2, typing 7 gives "127345"; index 3 is erased, leaving
    // "12745". At the end of the text there is nothing to erase.
    if (LastCaretPosition >= 0 && replaced < characters.size()) characters.erase(characters.begin() + static_cast<long>(replaced));
    std::string value;
    for (const auto& character : characters) value += character;
    if (FakeInputField) FakeInputField->SetText(value);
    int i = 0;
    // Filling a box raises OnInputFieldChanged, which Listen does not hold back, so the sixth box
    // can submit the code from inside this loop.
    for (; i < kNUM_DIGITS && i < static_cast<int>(characters.size()); ++i) {
        if (CodeInputField[i]) CodeInputField[i]->SetText(characters[static_cast<size_t>(i)]);
        Paint(i, Filled);
    }
    for (; i < kNUM_DIGITS; ++i) {
        if (CodeInputField[i]) CodeInputField[i]->SetText("");
        Paint(i, Unfilled);
    }
    Listen = true;
}

void VerificationHandler::OnInputFieldChanged(std::string val) {
    // Emptied boxes also raise this event; they must not advance currIndex.
    if (val.empty()) return;
    // ClearInputField leaves currIndex as it is, so after one full code each further digit gets
    // here with six or more. The length check in ValidateAndSubmit then holds back the incomplete
    // codes.
    if (++currIndex >= kNUM_DIGITS) ValidateAndSubmit();
}

void VerificationHandler::ValidateAndSubmit() {
    std::string code;
    for (const auto& box : CodeInputField)
        if (box) code += box->text();
    // Counts characters, not bytes, and does not test that they are digits. Five filled boxes give
    // 5 and end here.
    if (Characters(code).size() != static_cast<size_t>(kNUM_DIGITS)) return;
    if (!_controller) {
        engine::Console::Log("VerificationHandler: a full code was typed with no verification under way");
        return;
    }
    ULog::Log("VerificationHandler: sending the verification code");
    ClearSelection();
    // Must precede the send: a controller may answer within Verify and switch the indicator off,
    // and the reverse order would switch it on again afterwards.
    ToggleLoading(true);
    SendVerificationCode(std::move(code));
}

void VerificationHandler::SendVerificationCode(std::string code) {
    // The controller answers through this screen; its request runs on by itself.
    if (auto controller = _controller) controller->Verify(std::move(code));
}

void VerificationHandler::ClearInputField() {
    Listen = false;
    if (FakeInputField) FakeInputField->SetText("");
    for (const auto& box : CodeInputField)
        if (box) box->SetText("");
    ResetInputFieldColors();
    Listen = true;
}

void VerificationHandler::ResetInputFieldColors() {
    for (int i = 0; i < kNUM_DIGITS; ++i) Paint(i, Unfilled);
}

void VerificationHandler::ToggleLoading(bool active) {
    ULog::Log(rt::Format("VerificationCodeHandler.ToggleVerifying({0})", active ? "True" : "False"));
    if (Loading) Loading->SetActive(active);
}

} // namespace VantorSDK::Scripts::Verification
