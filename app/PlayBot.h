#pragma once
// The automatic player of a level: it plays like a person at the screen, through the engine's input.
// Whenever the level is in play, nothing falls and the last tap's move is over, it taps (a press and a
// release at the block's place on the screen) a cell of the largest group the board recorded this
// frame; the tap then takes the player's road (the block's collider, the item's checks, the level
// manager's move). It never calls into the level itself, so it earns only what those taps earn.
// It answers the out-of-moves offer as a player would: the first time it presses Continue (through the
// advert gate), the next time Cancel.
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>

namespace app {

class PlayBot : public engine::Component {
public:
    // Taps made so far.
    int taps = 0;
    // Out-of-moves offers continued and cancelled.
    int continues = 0;
    int cancels = 0;
    // Told what the player pressed.
    std::function<void(const std::string&)> say;

    void Update() override;

private:
    // Presses a button of the out-of-moves offer when it shows; true when the bot is busy with it.
    bool AnswerOutOfMoves();

    // The move count when the last tap was made; no tap until the level's moves have moved past it.
    int _tappedAtMove = -1;
    int _waitFrames = 0;
    // The offer already answered (it stays on screen while it hides).
    const void* _answeredOffer = nullptr;
};

} // namespace app

RT_TYPE_NAME(app::PlayBot, "app.PlayBot")
