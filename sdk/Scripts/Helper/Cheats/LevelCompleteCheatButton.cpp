/*
 * Takes the cheat button out of view at start and answers a press by switching the listed buttons
 * off for a second. Start hides the object through a coroutine, while OnPressed runs a task kept
 * in pending.
 */
#include "sdk/Scripts/Helper/Cheats/LevelCompleteCheatButton.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "runtime/BoundTask.h"
#include "runtime/TaskDelays.h"
#include "runtime/TaskForget.h"

namespace VantorSDK::Scripts::Helper::Cheats {

void LevelCompleteCheatButton::Start() { StartCoroutine(HideInProduction(engine::Ref<LevelCompleteCheatButton>(this))); }

engine::Routine LevelCompleteCheatButton::HideInProduction(engine::Ref<LevelCompleteCheatButton> self) {
    self->gameObject()->SetActive(false);
    engine::Console::LogError("LevelCompleteCheat not enabled for prod builds");
    co_return;
}

void LevelCompleteCheatButton::OnPressed() {
    // Pressed runs up to its first wait inside this call, so the buttons are already off when
    // OnPressed returns.
    pending = Pressed(engine::Ref<LevelCompleteCheatButton>(this));
    rt::Forget(pending, "LevelCompleteCheatButton.OnPressed");
}

rt::BoundTask<> LevelCompleteCheatButton::Pressed(engine::Ref<LevelCompleteCheatButton> self) {
    self->SetButtonsEnabled(false);
    // Destroying the component cancels the wait, and Settle lets the code below continue instead
    // of throwing at the co_await.
    auto wait = rt::Delay(1000, self->destroyCancellationToken());
    auto waited = co_await rt::Settle(wait);
    (void)waited; // the buttons come back whether or not the wait held
    engine::Console::LogError("only available in staging builds");
    self->SetButtonsEnabled(true);
}

void LevelCompleteCheatButton::SetButtonsEnabled(bool enabled) {
    for (auto& button : buttonsToDisable)
        if (button) button->SetInteractable(enabled);
}

} // namespace VantorSDK::Scripts::Helper::Cheats
