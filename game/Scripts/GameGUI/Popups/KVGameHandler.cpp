/*
 * Turns a button press in a level popup into a piece of level work that runs after the SDK's play
 * flow has answered. The press methods store the asking popup and go through Press, which
 * subscribes a pair of callbacks by way of Listen and then calls KeepPlaying. Whichever callback
 * comes first unsubscribes its pair and calls PlayAgain, Restart or Continue. The stored popups
 * carry the request from the press to that callback.
 */
#include "game/Scripts/GameGUI/Popups/KVGameHandler.h"

#include "game/Scripts/GameGUI/Popups/OutOfMoves.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Game/GameHandler.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace Tessary::Scripts::GameGUI {

namespace {
using VantorSDK::Scripts::Dashboard::PlayHandler;
using VantorSDK::Scripts::Logging::ULog;

struct Pair {
    rt::Delegate<> watched, notWatched;
};
} // namespace

void KVGameHandler::Awake() { _instance = this; }

void KVGameHandler::OnDisable() { StopListening(); }

void KVGameHandler::OnDestroy() {
    // Cleared only while it still points here, so destroying an old handler does not erase a newer
    // one whose Awake has already run.
    if (_instance->Get() == this) _instance = nullptr;
}

void KVGameHandler::StopListening() {
    for (Kind kind : {kPlayAgain, kRestart, kContinue}) Listen(kind, false);
}

// Does nothing when the kind is already in the wanted state, so StopListening can pass over idle
// kinds. The kind is also the index into both subscription arrays, and each kind waits
// independently of the others.
void KVGameHandler::Listen(Kind kind, bool on) {
    if (IsListening(kind) == on) return;
    if (!on) {
        _watched[kind].Reset();
        _notWatched[kind].Reset();
        return;
    }
    Pair pair;
    switch (kind) {
    case kPlayAgain:
        pair = {rt::Delegate<>::Member<&KVGameHandler::OnWatchedAdPlayAgain>(this),
                rt::Delegate<>::Member<&KVGameHandler::OnNotWatchedAdPlayAgain>(this)};
        break;
    case kRestart:
        pair = {rt::Delegate<>::Member<&KVGameHandler::OnWatchedAdRestart>(this),
                rt::Delegate<>::Member<&KVGameHandler::OnNotWatchedAdRestart>(this)};
        break;
    case kContinue:
        pair = {rt::Delegate<>::Member<&KVGameHandler::OnWatchedAdContinue>(this),
                rt::Delegate<>::Member<&KVGameHandler::OnNotWatchedAdContinue>(this)};
        break;
    }
    // Both subscriptions are made and reset together, which is why IsListening needs to look at
    // _watched alone.
    _watched[kind] = PlayHandler::PostAdWatch->Subscribe(pair.watched);
    _notWatched[kind] = PlayHandler::OnAdDismissed->Subscribe(pair.notWatched);
}

void KVGameHandler::Press(Kind kind) {
    if (IsListening(kind)) {
        ULog::Log("KVGameHandler: already waiting for the advert of this button");
        return;
    }
    // Listening starts before KeepPlaying, so an ending raised during that call is not missed.
    Listen(kind, true);
    auto* handler = VantorSDK::Scripts::Game::GameHandler::Instance();
    if (!handler) {
        ULog::LogError("KVGameHandler: no SDK game handler to keep playing");
        return;
    }
    handler->KeepPlaying();
}

void KVGameHandler::OnPlayAgainButtonPressed(Popup* asking) {
    popup = asking;
    Press(kPlayAgain);
}

void KVGameHandler::OnRestartButtonPressed(Popup* asking) {
    popup = asking;
    Press(kRestart);
}

void KVGameHandler::OnContinueButtonPressed(OutOfMoves* asking) {
    popup = asking;
    outOfMoves = asking;
    Press(kContinue);
}

void KVGameHandler::OnWatchedAdPlayAgain() {
    // The pair is dropped before the work starts, so a second ending cannot repeat it and the
    // button can be pressed again.
    Listen(kPlayAgain, false);
    ULog::Log("KVGameHandler: OnWatchedAdPlayAgain");
    PlayAgain();
}

void KVGameHandler::OnNotWatchedAdPlayAgain() {
    Listen(kPlayAgain, false);
    ULog::Log("KVGameHandler: OnNotWatchedAdPlayAgain");
    PlayAgain();
}

void KVGameHandler::OnWatchedAdRestart() {
    Listen(kRestart, false);
    ULog::Log("KVGameHandler: OnWatchedAdRestart");
    Restart();
}

void KVGameHandler::OnNotWatchedAdRestart() {
    Listen(kRestart, false);
    ULog::Log("KVGameHandler: OnNotWatchedAdRestart");
    Restart();
}

void KVGameHandler::OnWatchedAdContinue() {
    Listen(kContinue, false);
    ULog::Log("KVGameHandler: OnWatchedAdContinue");
    Continue();
}

void KVGameHandler::OnNotWatchedAdContinue() {
    Listen(kContinue, false);
    ULog::Log("KVGameHandler: OnNotWatchedAdContinue");
    Continue();
}

void KVGameHandler::PlayAgain() {
    if (popup) popup->WinScreenPlayAgain("game");
}

void KVGameHandler::Restart() {
    if (auto* levelManager = LevelManager::Instance()) levelManager->RestartLevel();
}

void KVGameHandler::Continue() {
    auto* levelManager = LevelManager::Instance();
    if (levelManager && outOfMoves) {
        // The moves are added before the state returns to Playing, so play resumes with them
        // already counted.
        if (levelManager->moves) levelManager->moves->IncrementValue(outOfMoves->movesRewarded);
        levelManager->SetGameState(Scripts::GameState::Playing);
    }
    // The offer closes even when there is no level manager to resume.
    if (outOfMoves) outOfMoves->Hide();
}

} // namespace Tessary::Scripts::GameGUI
