#pragma once
// The automatic player of a level: it plays like a person at the screen, through the engine's input.
// Whenever the level is in play, nothing falls and the last tap's move is over, it taps (a press and a
// release at the item's place on the screen) what aims best at the level's goals: of the standing
// bonuses and the groups the board recorded this frame, the one that advances the most unmet targets
// (a block of a target's colour taken, an obstacle or overlay of a target hit), and among equals a
// bonus touching another bonus (so the pair fires), then any standing bonus, then the largest group.
// The tap then takes the player's road (the item's collider, its checks, the level manager's move). It
// never calls into the level itself, so it earns only what those taps earn. It tells each bonus that
// forms on the board and each that fires. It answers the out-of-moves offer as a player would: the
// first time it presses Continue (through the advert gate), the next time Cancel. When no tap advances
// an open target it arms an open booster it holds, pressing its button as a player does: the hammer,
// then a tap on a target obstacle (the first in board order); else the shuffle, once per move. A tap the level
// refuses (an item under the interface takes no tap) is not made again until a move has changed the
// board, or until every tap the board offers was refused: then they are all made again (a popup's
// fader covers the board only while it fades out). It follows a level's tutorial step by step
// (app/PlayBotTutorial.cpp).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>
#include <vector>

namespace Tessary::Scripts {
class LevelManager;
namespace Items {
class BonusItem;
class Item;
} // namespace Items
namespace Boosts {
class BoostButton;
}
} // namespace Tessary::Scripts

namespace app {

class PlayBot : public engine::Component {
public:
    // Taps made so far, and how many of them were on a bonus.
    int taps = 0;
    int bonusTaps = 0;
    // Taps on a group the level took as a move (a tapped bonus spends no move).
    int movesMade = 0;
    // Bonuses seen forming on the board, and firing (or leaving the board, which only firing does).
    int bonusesFormed = 0;
    int bonusesFired = 0;
    // Out-of-moves offers continued and cancelled.
    int continues = 0;
    int cancels = 0;
    // Boosters armed through their buttons.
    int boostersArmed = 0;
    // Tutorial steps followed.
    int tutorialSteps = 0;
    // Told what the player pressed and the bonuses: "bonus formed: Rocket at (3, 4)", "bonus fired: Rocket
    // at (3, 4)", "booster armed: Hammer on Box at (0, 0)", "booster armed: Random (the shuffle)".
    std::function<void(const std::string&)> say;

    void Update() override;

    // A tap the player could make now: the item tapped, how many unmet targets it advances, and its
    // standing among equals (a bonus pair 2, a lone bonus 1, a group 0; then the group's size).
    struct Choice {
        Tessary::Scripts::Items::Item* item = nullptr;
        int advances = 0;
        int rank = 0;
        size_t size = 0;
        bool Before(const Choice& other) const;
    };
    // The best tap the board offers now, leaving out the items given; no item when it offers none.
    static Choice ChooseTap(const std::vector<const Tessary::Scripts::Items::Item*>& leaveOut = {});

private:
    struct Watched {
        engine::Ref<Tessary::Scripts::Items::BonusItem> bonus;
        // The bonus's pool use when it was seen forming.
        unsigned use = 0;
        std::string kind;
        engine::Vector2Int cell;
        bool fired = false;
    };
    // Presses a button of the out-of-moves offer when it shows; true when the bot is busy with it.
    bool AnswerOutOfMoves();
    void WatchBonuses();
    // Arms a booster when the best tap advances no open target (see above); true when it pressed one.
    bool ArmBooster(const Choice& best);
    // Queues the tap at the item and notes the move counts it waits on.
    void Tap(Tessary::Scripts::Items::Item* item, const Tessary::Scripts::LevelManager& levelManager);
    // While a tutorial runs: does what its step on screen asks (presses the highlighted booster or the
    // step's button, or taps the block the step reveals); true while the tutorial has the level.
    bool FollowTutorial();
    void Say(const std::string& line) const {
        if (say) say(line);
    }

    std::vector<Watched> _watched;
    // The move counts when the last tap was made: the tap was taken once moves have moved past the
    // first, and its move is over once finished moves have moved past the second.
    int _tappedAtMove = -1;
    int _finishedAtTap = 0;
    int _waitFrames = 0;
    bool _onGroup = false;
    // The item of the last tap, and the items whose taps were refused since the last move (one under
    // the interface, say): the next choices leave them out.
    const Tessary::Scripts::Items::Item* _tapped = nullptr;
    std::vector<const Tessary::Scripts::Items::Item*> _refused;
    // The hammer armed for the last tap: its blow, not a move's end, finishes that tap.
    engine::Ref<Tessary::Scripts::Boosts::BoostButton> _hammer;
    // The shuffle was pressed since the last move; its button, off while the board recolours.
    bool _shuffled = false;
    engine::Ref<engine::Button> _shuffleButton;
    // The offer already answered (it stays on screen while it hides).
    const void* _answeredOffer = nullptr;
    // The tutorial step already answered (its instance id), and frames since (a refused tap is made again).
    int _followedStep = 0;
    int _stepFrames = 0;
    int _holdFrames = 0;
};

} // namespace app

RT_TYPE_NAME(app::PlayBot, "app.PlayBot")
