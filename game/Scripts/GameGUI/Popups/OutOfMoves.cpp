/*
 * Offers ways to go on when the moves run out: paying coins, watching an advert or giving up. A
 * purchase runs through Continue to PlayOn, which adds the moves, resumes play and hides the
 * popup. The advert path hands over to KVGameHandler, which does the same work itself once the
 * advert step ends.
 */
#include "game/Scripts/GameGUI/Popups/OutOfMoves.h"

#include "engine/Console.h"
#include "engine/Resources.h"
#include "game/Scripts/GameGUI/Popups/KVGameHandler.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

namespace Tessary::Scripts::GameGUI {

void OutOfMoves::Awake() {
    Popup::Awake();
    // Settings already assigned to the popup are kept. The price shown and the price charged in
    // BuyContinue both come from this object, so they agree.
    if (!gameSettings) gameSettings = engine::Resources::Load<Settings::KVGameSettings>(Settings::KVGameSettings::kPath);
    if (coinsPriceGUI && gameSettings) coinsPriceGUI->SetValue(gameSettings->continuePrice);
}

void OutOfMoves::BuyContinue() {
    const int price = gameSettings ? gameSettings->continuePrice : 0;
    auto* gameManager = GameManager::Instance();
    if (!gameManager || !gameManager->Purchasing(price)) {
        engine::Console::Log("OutOfMoves: not enough coins to continue");
        return;
    }
    Continue();
}

void OutOfMoves::Continue() { PlayOn(gameSettings ? gameSettings->movesContinue : 0); }

void OutOfMoves::PlayOn(int addedMoves) {
    if (auto* levelManager = LevelManager::Instance()) {
        if (levelManager->moves) levelManager->moves->IncrementValue(addedMoves);
        levelManager->SetGameState(Scripts::GameState::Playing);
    }
    Hide();
}

void OutOfMoves::WatchAdToContinue() {
    if (auto* handler = KVGameHandler::instance()) handler->OnContinueButtonPressed(this);
    else engine::Console::LogError("OutOfMoves: no game handler for the advert");
}

void OutOfMoves::CancelContinue() {
    // Once: a second cancel must not end the level twice.
    if (IsHiding()) return;
    // Game over waits for the hide callback, which is registered before Hide so that it is in
    // place when hiding ends.
    OnHide([] {
        if (auto* levelManager = LevelManager::Instance()) levelManager->SetGameState(Scripts::GameState::GameOver);
    });
    Hide();
}

void OutOfMoves::BackButton() {
    // Cancelling comes first, so a hide started by the click already has the game-over step
    // registered.
    CancelContinue();
    if (backButton) backButton->Click();
}

} // namespace Tessary::Scripts::GameGUI
