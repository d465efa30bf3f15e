/*
 * Wires the survey's buttons at start and carries the player's choice from a face to the
 * submission. Choosing a face stores a copy of its entry and opens the gate for submitting; a
 * submit before that only starts a colour flash, and one after it sends the rating and comment
 * without waiting for the result. Skipping and an accepted submit share one exit to the dashboard.
 */
#include "sdk/Scripts/Cashout/UI/OpinionSurveyHandler.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"

#include <algorithm>

namespace VantorSDK::Scripts::Cashout::UI {

using Logging::LogPrefixer;

namespace {

const LogPrefixer& Log() { return LogPrefixer::Get<OpinionSurveyHandler>(); }

// Linear in each channel, alpha included; the clamp keeps the result between the two colours.
// Halfway from kClearYellow to kYellow the alpha is 0.5 and the other channels stay as they are.
engine::Color Blend(engine::Color from, engine::Color to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

} // namespace

void OpinionSurveyHandler::Start() {
    if (SkipButton) SkipButton->onClick += rt::Delegate<>::Member<&OpinionSurveyHandler::Leave>(this);
    // Each delegate keeps its own copy of the index and a checked reference, so a click that
    // arrives after the component is gone does nothing.
    for (size_t i = 0; i < Emojis.size(); ++i)
        if (Emojis[i].Button)
            Emojis[i].Button->onClick += rt::Delegate<>(
                [self = engine::Ref<OpinionSurveyHandler>(this), i] {
                    if (self) self->SelectEmoji(i);
                },
                "SelectEmoji");
    if (SubmitButton) SubmitButton->onClick += rt::Delegate<>::Member<&OpinionSurveyHandler::Submit>(this);
}

void OpinionSurveyHandler::SelectEmoji(size_t index) {
    if (index >= Emojis.size()) return;
    // Every outline goes off first, so a change of mind does not leave the previous face marked.
    for (auto& emoji : Emojis)
        if (emoji.Outline) emoji.Outline->SetActive(false);
    SelectedEmoji = Emojis[index];
    if (SelectedEmoji->Outline) SelectedEmoji->Outline->SetActive(true);
    // This flag is the gate that Submit reads. The button takes clicks before it is set, which is
    // how an early press gets its flash; the white tint only changes the look.
    SubmitButton_Enabled = true;
    if (SubmitButton)
        if (auto* image = SubmitButton->gameObject()->GetComponent<engine::Image>()) image->SetColor(engine::Color::white());
}

void OpinionSurveyHandler::Submit() {
    if (!SubmitButton_Enabled) {
        FlashTheEmojiPanel();
        return;
    }
    // A chosen entry without a button counts as no rating: nothing is sent, an error is logged and
    // the view still leaves.
    if (SelectedEmoji && SelectedEmoji->Button) {
        const std::string comment = OptionalFeedbackField ? OptionalFeedbackField->text() : std::string();
        const nlohmann::ordered_json request = {{USER_RATING, SelectedEmoji->Rating}, {USER_FEEDBACK, comment}};
        // Sent and forgotten: its failure must not keep the player from the dashboard.
        if (auto* manager = FirebaseScripts::FirebaseManager::Instance())
            rt::Forget(manager->CallHttpsFunctionAsync(FEEDBACK_MESSAGE, request), "OpinionSurveyHandler.Submit");
        // The comment is the player's own text: what looks like an address or a token is masked.
        Log().Log(rt::Format("rating {0}, comment '{1}'", SelectedEmoji->Rating, Logging::LogRedaction::Redact(comment)));
    } else {
        Log().LogError("OpinionSurveyHandler -- Opinion submitted with no rating selected");
    }
    Leave();
}

void OpinionSurveyHandler::Leave() {
    if (CashOutHandler) CashOutHandler->ToDashboardScene();
}

void OpinionSurveyHandler::FlashTheEmojiPanel() { StartCoroutine(Flash(engine::Ref<OpinionSurveyHandler>(this))); }

engine::Routine OpinionSurveyHandler::Flash(engine::Ref<OpinionSurveyHandler> self) {
    // Four equal phases of 0.5 / 4 = 0.125 s. With frames of 0.05 s a phase draws at t = 0, 0.4
    // and 0.8, then ends as elapsed reaches 0.15; the next phase starts in that same frame from
    // zero.
    constexpr float phase = EMOJI_FLASH_TIME / 4;
    const std::pair<engine::Color, engine::Color> phases[] = {
        {kClearYellow, kYellow}, {kYellow, kRed}, {kRed, kYellow}, {kYellow, kClearYellow}};
    for (const auto& [from, to] : phases) {
        float elapsed = 0;
        while (true) {
            // Checked again after every wait, because the component or its panel may be destroyed
            // between frames.
            if (!self || !self->EmojiFlashPanel) co_return;
            self->EmojiFlashPanel->SetColor(Blend(from, to, elapsed / phase));
            elapsed += engine::Time::deltaTime();
            if (elapsed >= phase) break;
            co_yield nullptr;
        }
        // The last blend usually stops short of the end colour, so it is set exactly; after the
        // fourth phase this leaves the panel fully transparent. No wait lies between the check
        // above and this line.
        self->EmojiFlashPanel->SetColor(to);
    }
}

} // namespace VantorSDK::Scripts::Cashout::UI
