#pragma once
// The automatic player of a level: it plays like a person at the screen, through the engine's input.
// Whenever the level is in play, nothing falls and the last tap's move is over, it taps (a press and a
// release at the block's place on the screen) a cell of the largest group the board recorded this
// frame; the tap then takes the player's road (the block's collider, the item's checks, the level
// manager's move). It never calls into the level itself, so it earns only what those taps earn.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace app {

class PlayBot : public engine::Component {
public:
    // Taps made so far.
    int taps = 0;

    void Update() override;

private:
    // The move count when the last tap was made; no tap until the level's moves have moved past it.
    int _tappedAtMove = -1;
    int _waitFrames = 0;
};

} // namespace app

RT_TYPE_NAME(app::PlayBot, "app.PlayBot")
