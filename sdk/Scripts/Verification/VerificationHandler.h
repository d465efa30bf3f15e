#pragma once
// The one shared code screen: the player types an e-mailed six-digit code, which the bound controller
// sends to the backend. The keyboard belongs to a hidden field (FakeInputField); the six visible boxes only
// display its characters, and a digit typed with the caret before an existing digit replaces it. The
// screen knows nothing of what is verified: one controller is bound at a time, from Show until the
// controller reports SetFinished. A per-scene single instance on the verification view.
//
// Main thread only. Listen is no lock: it only keeps the screen from reacting to the text changes it
// makes itself. Typed codes are never logged, only their length and the caret.
#include "engine/Color.h"
#include "engine/Ref.h"
#include "runtime/BoundTask.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"
#include "sdk/Scripts/Verification/IVerificationHandler.h"
#include "sdk/Scripts/Verification/VerificationController.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Animator;
class GameObject;
class InputField;
class TextLabel;
} // namespace engine
namespace platform::navigation {
class View;
}

namespace VantorSDK::Scripts::Verification {

class VerificationHandler : public General::SingleInstance<VerificationHandler>, public IVerificationHandler {
public:
    static constexpr int kNUM_DIGITS = 6;
    static constexpr const char* kVERIFICATION_CODE_SUBJECT = VerificationController::kVERIFICATION_CODE_SUBJECT;

    // Editor fields.
    engine::Ref<engine::TextLabel> Top;
    engine::Ref<engine::TextLabel> ErrorText;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::TextLabel> Body;
    engine::Ref<engine::Animator> LoadingAnimator;
    engine::Ref<platform::navigation::View> VerificationView;
    std::array<engine::Ref<engine::InputField>, kNUM_DIGITS> CodeInputField;
    engine::Ref<engine::InputField> FakeInputField;
    engine::Color Filled{1, 1, 1, 1};
    engine::Color Selected{0.85f, 0.92f, 1, 1};
    engine::Color Unfilled{0.8f, 0.8f, 0.8f, 1};

    // Runtime state.
    std::int32_t currIndex = 0;
    std::int32_t LastCaretPosition = 0;
    bool Listen = true;

    // Starts a verification with this controller once the backend is ready (fire-and-forget).
    void Show(std::shared_ptr<VerificationController> controller);
    // The same as a task that ends once the view has been asked to come up (tests wait on it).
    rt::BoundTask<void> ShowAsync(std::shared_ptr<VerificationController> controller);

    // --- IVerificationHandler ---
    void SetTopText(std::string text) override;
    void SetBodyText(std::string text) override;
    void SetInvalidCode() override;
    void SetCheckFailed() override;
    void SetRetriesExhausted() override;
    void SetVerificationComplete() override;
    void SetFinished() override;
    void ResetUI() override;
    void AbortVerification() override;

    // --- bound in the editor ---
    void OnBackButtonPressed();
    void NextBox();
    void OnInputFieldSelected(int index);
    // Raised by the verified animation's end (through LoadingAnimation::OnVerifiedAnimationDone).
    void FinishedVerification();

    // The bound controller, or null.
    const std::shared_ptr<VerificationController>& Controller() const { return _controller; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The steps the screen is made of.
    void InitListeners();
    void CheckCaretPosition();
    void OnFakeInputFieldChanged(std::string val);
    void OnInputFieldChanged(std::string val);
    void ValidateAndSubmit();
    void ClearInputField();
    void ResetInputFieldColors();
    void ToggleLoading(bool active);

private:
    rt::BoundTask<void> AbortVerificationAsync();
    void SendVerificationCode(std::string code);
    void Paint(int index, engine::Color color);
    void PaintByContent(int index);

    std::shared_ptr<VerificationController> _controller;
    bool _verifiedListening = false;
};

} // namespace VantorSDK::Scripts::Verification

RT_TYPE_NAME(VantorSDK::Scripts::Verification::VerificationHandler, "VantorSDK.Scripts.Verification.VerificationHandler")
