#pragma once
// The level's conductor in the game scene, reached through Instance (a second one destroys its own scene
// object). Here what the board and the items read of it: the level state, the colour range of new
// blocks, the move counts, the bonus table, the groups the board finds every frame, the settings, the
// score counter and the destroyed-sprite report; the player's move (a tap on a group removes it, spends
// a move, scores every block, and forms a bonus from a big enough group); and, for the SDK's level
// numbering, its one-time conversion of older progress.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/rendering/Sprite.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/Gameplay/LevelHandle/GameState.h"
#include "game/Scripts/Gameplay/LevelHandle/Level.h"
#include "game/Scripts/Gameplay/LevelHandle/Matches.h"
#include "game/Scripts/Settings/BonusMatchesSettings.h"
#include "game/Scripts/Settings/DebugSettings.h"
#include "game/Scripts/Settings/KVGameSettings.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tessary::Scripts {

namespace LevelHandle {
class Field;
}
namespace Items {
class BonusItem;
}

class LevelManager : public engine::Component {
public:
    static constexpr const char* kAllLevelsCompleteCount = "allLevelsCompleteCount";
    // The level count the older progress was made with.
    static constexpr int kLegacyNumLevels = 100;

    static LevelManager* Instance();

    // Raised with the new state whenever the state is written.
    static inline engine::RunStatic<rt::Event<Scripts::GameState>> OnGamestateChanged;
    // A destroyed item's sprite for the target display: the sprite, where, the item, and a callback.
    static inline engine::RunStatic<rt::Event<engine::Sprite*, engine::Vector3, Items::Item*, std::function<void(bool)>>>
        OnDestroySprite;
    // Every accepted tap, with the tapped item.
    static inline engine::RunStatic<rt::Event<Items::Item*>> OnItemTouched;
    // A move starts; a move's queued bonuses have all fired.
    static inline engine::RunStatic<rt::Event<>> OnStartMove;
    static inline engine::RunStatic<rt::Event<>> OnAfterMove;

    // The pooled object that shows a move's score.
    static constexpr const char* kScorePop = "Score";

    int levelNum = 1;
    // New blocks take colours from [minColors, maxColors).
    int minColors = 0;
    int maxColors = 4;
    // How often the last authored level was won.
    int allLevelsCompleteCount = 0;
    Scripts::GameState gameState = Scripts::GameState::Prepare;
    // The last group search's result (valid until the next search).
    std::vector<Items::Item*> matchedSquares;
    // This frame's groups of two or more.
    std::vector<Matches*> matches;
    // Moves made, and moves finished.
    int moveCounter = 0;
    int moveAfterCounter = 0;
    // A bonus is being formed: the refill waits meanwhile.
    bool bonusAppearAnimate = false;
    // Bonuses destroyed during the current move, waiting to fire; emptied when the move ends.
    std::vector<engine::Ref<Items::BonusItem>> destroyingBonusesList;
    // Where the last tapped item stood.
    engine::Vector3 lastTouchPosition;
    engine::Ref<Settings::BonusMatchesSettings> bonusMatch;
    engine::Ref<LevelHandle::Level> level;
    engine::Ref<GameGUI::GUICounter> score;
    // Moves left.
    engine::Ref<GameGUI::GUICounter> moves;
    // The character beside the board: "happy" when a bonus forms.
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<LevelHandle::Field> field;
    engine::Ref<Settings::DebugSettings> DebugSettings;
    engine::Ref<Settings::KVGameSettings> gameSettings;
    // The board is built; its per-frame work runs.
    bool levelLoaded = false;

    Scripts::GameState GameState() const { return gameState; }
    // Stores the state, logs "LevelManager: gamestate =  <name>" and raises OnGamestateChanged.
    void SetGameState(Scripts::GameState state);

    // Records matchedSquares as a new group unless one of its items is in a recorded group already.
    void AddMatches();
    // Returns every recorded group to its pool and empties the list.
    void ClearMatches();
    // The move's entry: raises OnItemTouched and notes where the item stands; an armed booster is spent
    // on the item without a move; else, with a move left, the move starts.
    void ActivateItem(Items::Item* item);
    // The move of a tap on item, as a routine on the level manager.
    engine::Routine ActivateItemAndMatch(engine::Ref<Items::Item> item);
    // The pooled "Score" object shows score at position.
    void ShowScorePop(int score, engine::Vector3 position);
    // The board falls and refills; the queued bonuses are forgotten.
    void FinishDestroy();
    // Raises OnDestroySprite (nothing happens without listeners).
    void DestroySpriteEvent(engine::Sprite* sprite, engine::Vector3 position, Items::Item* item,
                            std::function<void(bool)> callback = {});
    // Plays the level again: the "game" scene is loaded anew for the displayed level.
    void RestartLevel();

    void Awake() override;

    // The displayed level for the older progress: the stored real level plus the completed cycles.
    static void ConvertLegacyProgress(int completedCycles);

private:
    std::vector<std::unique_ptr<Matches>> _matchesPool;
    size_t _matchesInUse = 0;
    // Items of this frame's recorded groups carry this stamp.
    unsigned _recordStamp = 1;
};

} // namespace Tessary::Scripts

RT_TYPE_NAME(Tessary::Scripts::LevelManager, "Tessary.Scripts.LevelManager")
