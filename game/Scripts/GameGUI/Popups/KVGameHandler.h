#pragma once
// Joins the level's buttons Play again (the win menu's Next), Restart and Continue (the out-of-moves
// offer) to the SDK's advert-gated play flow: a press remembers the asking popup, listens for the
// advert step's two endings (watched: PlayHandler::PostAdWatch; not watched: PlayHandler::OnAdDismissed)
// and asks the SDK's game handler to keep playing. The first ending drops both listeners of its pair
// and does the button's work; both endings lead to the same result (the advert is a gate, not a
// reward). Listeners are also dropped when the handler is disabled or destroyed: when keeping playing
// sends the player to the dashboard no ending comes, and a later advert must not reach this handler.
// A scene component reached through instance().
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::GameGUI {

class OutOfMoves;

class KVGameHandler : public engine::Component {
public:
    static KVGameHandler* instance() { return _instance->Get(); }

    // The popup that asked last.
    engine::Ref<Popup> popup;
    engine::Ref<OutOfMoves> outOfMoves;

    void OnPlayAgainButtonPressed(Popup* asking);
    void OnRestartButtonPressed(Popup* asking);
    void OnContinueButtonPressed(OutOfMoves* asking);

    void OnWatchedAdPlayAgain();
    void OnNotWatchedAdPlayAgain();
    void OnWatchedAdRestart();
    void OnNotWatchedAdRestart();
    void OnWatchedAdContinue();
    void OnNotWatchedAdContinue();

    // Whether a press of that kind waits for its advert's ending (tests).
    bool IsWaitingForPlayAgain() const { return IsListening(kPlayAgain); }
    bool IsWaitingForRestart() const { return IsListening(kRestart); }
    bool IsWaitingForContinue() const { return IsListening(kContinue); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum Kind { kPlayAgain = 0, kRestart = 1, kContinue = 2 };
    void Press(Kind kind);
    void Listen(Kind kind, bool on);
    void StopListening();
    void PlayAgain();
    void Restart();
    void Continue();

    bool IsListening(Kind kind) const { return _watched[kind].Active(); }

    // Each kind's pair of listeners, held while its press waits; they end with the handler.
    rt::Subscription _watched[3], _notWatched[3];
    static inline engine::RunStatic<engine::Ref<KVGameHandler>> _instance;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::KVGameHandler, "Tessary.Scripts.GameGUI.KVGameHandler")
