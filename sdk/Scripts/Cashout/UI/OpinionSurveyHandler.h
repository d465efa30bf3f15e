#pragma once
// The short survey after a cash-out: the player picks one of the rating faces, may type a comment and
// sends both ("recordFeedback"), or skips; either way the view returns to the dashboard. Submitting
// before a face is chosen flashes the panel behind the faces instead. Main thread only.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "runtime/TypeName.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
} // namespace engine

namespace VantorSDK::Scripts::Cashout::UI {

class CashOutUI;

class OpinionSurveyHandler : public engine::Component {
public:
    struct EmojiSelection {
        engine::Ref<engine::GameObject> Outline;
        engine::Ref<engine::Button> Button;
        int Rating = 0;
    };

    static constexpr float EMOJI_FLASH_TIME = 0.5f;
    static constexpr const char* FEEDBACK_MESSAGE = "recordFeedback";
    static constexpr const char* USER_RATING = "stars";
    static constexpr const char* USER_FEEDBACK = "text";
    static constexpr engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::Color kClearYellow{1.0f, 0.92156863f, 0.015686275f, 0.0f};
    static constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

    // --- the layout (set by the view's template) ---
    std::vector<EmojiSelection> Emojis;
    engine::Ref<CashOutUI> CashOutHandler;
    engine::Ref<engine::Button> SubmitButton;
    engine::Ref<engine::Button> SkipButton;
    engine::Ref<engine::InputField> OptionalFeedbackField;
    engine::Ref<engine::Image> EmojiFlashPanel;

    std::optional<EmojiSelection> SelectedEmoji;
    bool SubmitButton_Enabled = false;

    void Start() override;

    void SelectEmoji(size_t index);
    void Submit();
    void FlashTheEmojiPanel();

private:
    static engine::Routine Flash(engine::Ref<OpinionSurveyHandler> self);
    void Leave();
};

} // namespace VantorSDK::Scripts::Cashout::UI

RT_TYPE_NAME(VantorSDK::Scripts::Cashout::UI::OpinionSurveyHandler, "VantorSDK.Scripts.Cashout.UI.OpinionSurveyHandler")
