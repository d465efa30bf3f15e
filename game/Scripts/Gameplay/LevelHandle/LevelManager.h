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
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/rendering/Sprite.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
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
namespace GameGUI {
class PopupManager;
class TargetObject;
} // namespace GameGUI
namespace Boosts {
class BoostButton;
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
    // Move routines started and not yet past their after-move signal (a tap that makes no move counts
    // until its routine ends).
    int movesInFlight = 0;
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
    // Why the level asked for cannot be played ("" otherwise): its record is missing or broken, or the
    // board's settings are. No other level is played in its place; the program ends its run on it.
    std::string unplayable;

    Scripts::GameState GameState() const { return gameState; }
    // Stores the state, logs "LevelManager: gamestate =  <name>", raises OnGamestateChanged and runs
    // what the state does on entry.
    void SetGameState(Scripts::GameState state);

    // Records matchedSquares as a new group unless one of its items is in a recorded group already.
    void AddMatches() { AddMatches(matchedSquares); }
    // The same when only the items of shared (some of matchedSquares) can be in a recorded group: a
    // board pass takes every block but a wildcard once.
    void AddMatches(const std::vector<Items::Item*>& shared);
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
    // Plays the level again: recorded as the restarted level, the "game" scene is loaded anew for the
    // displayed level.
    void RestartLevel();

    void Awake() override;

    // The displayed level for the older progress: the stored real level plus the completed cycles.
    static void ConvertLegacyProgress(int completedCycles);

    // --- the level's course: loading, the states and what each does on entry, the end of the level ----
    // Raised when a level has been loaded into the board.
    static inline engine::RunStatic<rt::Event<>> OnLevelLoaded;
    // The level is ending: score, stars, moves left, and whether it was lost.
    static inline engine::RunStatic<rt::Event<int, int, int, bool>> WinLoseEvent;
    // Blocks the end-of-level cascade converts per pass: min(max(moves left, kCascadeMin), kCascadeMax).
    static constexpr int kCascadeMin = 5;
    static constexpr int kCascadeMax = 10;
    // Blocks the pre-level boosters may be placed on.
    static constexpr int kBoosterCandidates = 10;

    // The banner shown while the board is regenerated.
    engine::Ref<engine::GameObject> regenText;
    engine::Ref<engine::GameObject> pauseButton, pauseMenu;
    engine::Ref<GameGUI::PopupManager> popupManager;
    std::vector<engine::Ref<Boosts::BoostButton>> boosters;
    // Moves left when the end-of-level cascade began.
    int movesBeforePreWin = 0;
    // The trail that flies from the moves counter to a block in the cascade.
    engine::Prefab winTrail;
    std::vector<engine::Ref<GameGUI::TargetObject>> targetObjects;
    // Pre-level boosters already placed.
    bool boostSetup = false;
    // Losses in this scene, capped at the settings' failAttempts.
    int failAttempts = 0;

    void Start() override;
    // The developer shortcuts, outside production builds only.
    void Update() override;

    // Loads level num; an override of 0 takes the level's own value. False, with an error line and
    // `unplayable` saying why, when the level cannot be played.
    bool LoadLevel(int num, int overrideColorMin = 0, int overrideColor = 0, int overrideMoves = 0);
    // Reloads the settings and the level (the next level in the same scene).
    void InitializeGameSettings();
    void NextLevel();
    void PauseGame();
    void UnpauseGame();
    // The leave prompt: "Leave Game?", back to the dashboard or cancel.
    void SetGameover();
    // After an advert: the start popup again, then CameraAnimation.
    void ShowTargets();
    void DelayedCall(float seconds, std::function<void()> callback);
    // Regen at once when no group, no bonus on the board and Playing.
    void CheckNoMatches();
    // Late in every frame: in Playing, all targets met sets PreWin; targets open and no moves left sets
    // Prefailed (the out-of-moves offer, whose Cancel sets GameOver; without an offer to show, GameOver). Waits while a target is flying and targets remain. A level without target trackers is
    // not won by them.
    void CheckMovesAndTargets();
    void UpdateTargets();
    bool TargetsDone() const;
    int MovesLeft() const { return moves ? moves->value : 0; }
    // The level's stars for the current score.
    int Stars() const;

    // The bonus a cascade roll in [0, 100) makes: up to 14 pinwheel, 15 to 49 bomb, 50 on rocket.
    static Items::BonusItemTypes CascadeBonusFor(int roll);
    // Developer shortcuts and autoplay work only outside production builds.
    static bool DeveloperToolsAllowed();

private:
    // The bonus table and the game settings.
    void LoadSettingsAssets();
    void EnterState(Scripts::GameState state);
    void StartLevel(bool fromSceneStart);
    engine::Routine PreWinCascade();
    engine::Routine Regenerate();
    engine::Routine SetBoosts();
    engine::Routine WaitThen(float seconds, std::function<void()> callback);
    engine::Coroutine _cascade;

    std::vector<std::unique_ptr<Matches>> _matchesPool;
    size_t _matchesInUse = 0;
    // Items of this frame's recorded groups carry this stamp.
    unsigned _recordStamp = 1;
};

} // namespace Tessary::Scripts

RT_TYPE_NAME(Tessary::Scripts::LevelManager, "Tessary.Scripts.LevelManager")
