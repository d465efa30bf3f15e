// The level manager's course of a level: starting and loading it, what each state does on entry, the
// checks that end it, the end-of-level cascade, the regeneration of a board without moves, the pre-level
// boosters, the next level, pausing and leaving.
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/YieldInstruction.h"
#include "engine/input/Input.h"
#include "engine/tweening/Tweens.h"
#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "game/Scripts/Camera/CameraHandler.h"
#include "game/Scripts/Effects/TrailEffect.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/GameGUI/TargetObject.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/ItemTypeChanger.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Gameplay/Pool/ObjectPooler.h"
#include "game/Scripts/Sound/SoundBase.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Game/GameHandler.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"

#include <algorithm>
#include <filesystem>

namespace Tessary::Scripts {

namespace {
using Items::BonusItemTypes;
using VantorSDK::Scripts::Game::PlatformGameManager;
using VantorSDK::Scripts::Game::PlatformGameState;
using VantorSDK::Scripts::Helper::DisplayLevelManager;

// Preference key for a one-shot level override: StartLevel plays the stored number once, then
// writes 0 back.
constexpr const char* kOpenLevelTest = "OpenLevelTest";
constexpr const char* kLoseStreak = "LoseStreak";
constexpr const char* kWin = "win";

// Blocks and bonuses are held across waits, during which they can be destroyed or deactivated, so
// callers ask this again before each use. An object under an inactive parent counts as not alive
// too.
bool Alive(const Items::Item* item) { return item && item->gameObject()->activeInHierarchy(); }

// None leaves the block as it is. The hideInstantly flag goes through unchanged: the cascade
// passes false, the pre-level boosters pass true.
void ChangeInto(Items::ItemTypeChanger* changer, BonusItemTypes type, bool hideInstantly) {
    switch (type) {
    case BonusItemTypes::Pinwheel: changer->SetPinwheel(hideInstantly); break;
    case BonusItemTypes::Bomb: changer->SetBomb(hideInstantly); break;
    case BonusItemTypes::Rocket: changer->SetRocket(hideInstantly); break;
    case BonusItemTypes::None: break;
    }
}
} // namespace

// Gates both the board's AI switch in StartLevel and the keyboard shortcuts in Update, so a
// production build ignores whatever the debug settings asset says.
bool LevelManager::DeveloperToolsAllowed() { return !SharedSDK::Scripts::Build::EnvironmentHelper::IsProduction(); }

// The cascade rolls 0 to 99, so the bands give 15 pinwheels, 35 bombs and 50 rockets in a hundred.
// The first bound is inclusive and the second is not: 14 is a pinwheel, 15 and 49 are bombs, 50 is
// a rocket.
BonusItemTypes LevelManager::CascadeBonusFor(int roll) {
    if (roll <= 14) return BonusItemTypes::Pinwheel;
    if (roll < 50) return BonusItemTypes::Bomb;
    return BonusItemTypes::Rocket;
}

// --- starting and loading --------------------------------------------------------------------------------

void LevelManager::Start() { StartLevel(true); }

// The path NextLevel takes. Passing false skips the opening log line and the map progress update
// that belong to a scene start.
void LevelManager::InitializeGameSettings() {
    LoadSettingsAssets();
    engine::Tweens::Init();
    StartLevel(false);
}

// Picks the level in rising priority: the displayed level, then a stored test level, then the
// displayed level again if a restart is pending. With 2 displayed and 3 stored as the test level,
// 3 is played, but a pending restart brings it back to 2.
void LevelManager::StartLevel(bool fromSceneStart) {
    auto* gameManager = GameManager::Instance();
    levelNum = DisplayLevelManager::realLevel();
    if (fromSceneStart) {
        engine::Console::Log("LevelManager: " + std::to_string(levelNum));
        if (gameManager) gameManager->MapProgressManager().SetCurrentLevel(levelNum);
    }
    // The key is zeroed and saved straight away, so the override holds for a single start, even
    // when the restart rule below overrules it.
    if (const int test = engine::PlayerPrefs::GetInt(kOpenLevelTest, 0); test > 0) {
        levelNum = test;
        if (gameManager) gameManager->MapProgressManager().SetCurrentLevel(levelNum);
        engine::PlayerPrefs::SetInt(kOpenLevelTest, 0);
        engine::PlayerPrefs::Save();
    }
    // Raised before the load is tried, so listeners hear it even when LoadLevel then refuses the
    // level.
    PlatformGameManager::Raise<&PlatformGameManager::GameLoaded>();
    DebugSettings = engine::Resources::Load<Settings::DebugSettings>(Settings::DebugSettings::kPath);
    if (!field) field = LevelHandle::Field::Instance();
    // The AI runs only if the build allows developer tools, the settings asset loaded and its
    // switch is on. A missing asset therefore means no AI.
    if (field) field->SetAI(DeveloperToolsAllowed() && DebugSettings && DebugSettings->AI);
    if (!popupManager) popupManager = GameGUI::PopupManager::Instance();
    // Here restartedLevel serves only as a flag: its number is not used, the displayed level is
    // read again instead.
    if (gameManager && gameManager->restartedLevel > 0) levelNum = DisplayLevelManager::realLevel();
    LoadLevel(levelNum, 0, 0, 0);
}

// For each override, 0 means "use the record's own value", so an override cannot ask for zero
// moves or colors. A refusal happens before any level field is written, which leaves the previous
// level's number, record and moves in place. The return value is true only once the board is
// filled and the platform has been told.
bool LevelManager::LoadLevel(int num, int overrideColorMin, int overrideColor, int overrideMoves) {
    // Keeps the reason in unplayable as well as in the log, and returns false so that callers can
    // refuse in one statement.
    auto refuse = [this, num](const std::string& why) {
        unplayable = why;
        engine::Console::LogError("LevelManager: level " + std::to_string(num) + " cannot be played: " + why + ".");
        return false;
    };
    const std::string path = LevelHandle::Level::PathFor(num);
    auto* record = engine::Resources::Load<LevelHandle::Level>(path);
    if (!record) {
        // Load gives null both for a missing record and for one that fails to load, so the file's
        // existence decides which reason is reported. The error_code overload keeps a file system
        // error from throwing here.
        std::error_code ec;
        return refuse(std::filesystem::exists(engine::Resources::FileFor(path, ".json"), ec)
                          ? "its level record " + path + " does not load (the line before says why)"
                          : "it has no level record " + path);
    }
    // Without its pool settings the board would ask for copies that never come, frame after frame.
    if (auto* pooler = Pool::ObjectPooler::Instance(); pooler && !pooler->PoolSettings)
        return refuse(std::string("the pool settings ") + Pool::PoolerScriptable::kPath + " were not found");
    // From here on the level is accepted, and a reason left by an earlier refusal must not linger.
    unplayable.clear();
    levelNum = num;
    level = record;
    if (moves) moves->SetValue(overrideMoves != 0 ? overrideMoves : record->moves);
    minColors = overrideColorMin != 0 ? overrideColorMin : record->colorsMin;
    maxColors = overrideColor != 0 ? overrideColor : record->colors;
    if (!field) field = LevelHandle::Field::Instance();
    if (!field) {
        engine::Console::LogError("LevelManager: there is no board to load level " + std::to_string(num) + " into.");
        return false;
    }
    // The board is filled before OnLevelLoaded is raised, so its handlers find the new level in
    // place. The levelLoaded flag turns true only after those handlers have run.
    field->LoadLevel(record);
    OnLevelLoaded->Raise();
    levelLoaded = true;
    // Listeners get start before playing, and the platform's status is set after both events.
    PlatformGameManager::Raise<&PlatformGameManager::GameStart>();
    PlatformGameManager::Raise<&PlatformGameManager::GamePlaying>();
    if (auto* lifecycle = PlatformGameManager::Instance()) lifecycle->SetGameStatus(PlatformGameState::Playing);
    return true;
}

// --- state entries ---------------------------------------------------------------------------------------

int LevelManager::Stars() const { return level ? level->stars.GetEarnedStars(score ? score->value : 0) : 0; }

// Runs the one-time work of a state as it is entered. Some entries lead on to another state:
// Prefailed without an offer goes straight to GameOver, while PreWinAnimation and Regen start
// coroutines that set the next state later.
void LevelManager::EnterState(Scripts::GameState state) {
    using Scripts::GameState;
    const int points = score ? score->value : 0;
    switch (state) {
    case GameState::Prepare:
        if (popupManager) popupManager->Show("play2");
        break;
    case GameState::Playing:
        // Playing is entered again after a regeneration or a continued level, and the flag keeps
        // the boosters from being placed a second time. It is set before the coroutine starts, so
        // a quick re-entry cannot start another.
        if (!boostSetup) {
            boostSetup = true;
            StartCoroutine(SetBoosts());
        }
        break;
    case GameState::GameOver:
        VantorSDK::Scripts::Logging::ULog::Log("Lost level: " + std::to_string(levelNum) + "  score " +
                                               std::to_string(points) + "; stars: " + std::to_string(Stars()));
        if (popupManager) popupManager->Show("lose");
        PlatformGameManager::Raise<&PlatformGameManager::GameLose>();
        break;
    case GameState::Win: {
        const int stars = Stars();
        engine::Console::Log("Win level: " + std::to_string(levelNum) + " score: " + std::to_string(points) +
                             "; stars: " + std::to_string(stars) + "; moves left: " + std::to_string(movesBeforePreWin));
        // Counts each win of the last level, not just the first. The counter is saved at once, so
        // it survives the game being closed on the win screen.
        if (levelNum == VantorSDK::Scripts::Data::GameConfig::NumLevels()) {
            ++allLevelsCompleteCount;
            engine::PlayerPrefs::SetInt(kAllLevelsCompleteCount, allLevelsCompleteCount);
            engine::PlayerPrefs::Save();
        }
        if (auto* gameManager = GameManager::Instance())
            gameManager->MapProgressManager().SaveLevelStarsCount(levelNum, stars, points);
        // Complete goes out before win, after the stars and score have been handed to the map
        // progress.
        PlatformGameManager::Raise<&PlatformGameManager::GameComplete>();
        PlatformGameManager::Raise<&PlatformGameManager::GameWin>();
        if (popupManager) {
            popupManager->Show("win");
            // Lifts the blocker that PreWin put up, after the win popup has been shown.
            popupManager->SetActivityBlocker(false);
        }
        break;
    }
    case GameState::Prefailed:
        // The last argument tells the two endings apart: true here for running out of moves, false
        // in PreWinAnimation for a win.
        WinLoseEvent->Raise(points, Stars(), MovesLeft(), true);
        // The out-of-moves offer: Continue plays on, Cancel ends the level through GameOver. A scene
        // without the offer has nobody to answer it: the level is lost at once.
        if (!popupManager || !popupManager->Show("outOfMoves")) SetGameState(GameState::GameOver);
        break;
    case GameState::PreWin:
        // Stays up through the whole cascade, until the Win entry takes it down.
        if (popupManager) popupManager->SetActivityBlocker(true);
        if (pauseMenu && pauseMenu->activeSelf()) {
            pauseMenu->SetActive(false);
            if (pauseButton) pauseButton->SetActive(true);
        }
        // A booster still selected was never used, so it is deselected and one is added to its
        // count: a selected bomb with a count of 2 ends with 3. Buttons that are not selected keep
        // their count.
        for (auto& button : boosters)
            if (button && button->selected) {
                button->Unselect();
                button->IncrementBoostCount(1);
            }
        engine::PlayerPrefs::SetInt(kLoseStreak, 0);
        engine::PlayerPrefs::SetInt(kWin, 1);
        engine::PlayerPrefs::Save();
        if (auto* gameManager = GameManager::Instance()) gameManager->win = true;
        // The manager may be destroyed within that second, so the callback holds a Ref and checks
        // it instead of relying on a raw this.
        DelayedCall(1, [self = engine::Ref<LevelManager>(this)] {
            if (self && self->popupManager) self->popupManager->Show("preComplete");
        });
        break;
    case GameState::PreWinAnimation:
        // Must be taken before the cascade starts, because the cascade spends the moves down to
        // zero and the Win entry still reports this number.
        movesBeforePreWin = MovesLeft();
        WinLoseEvent->Raise(points, Stars(), MovesLeft(), false);
        // Two cascades at once would both spend moves and convert blocks, so one that is still
        // running is stopped first.
        if (_cascade && _cascade.IsRunning()) StopCoroutine(_cascade);
        _cascade = StartCoroutine(PreWinCascade());
        break;
    case GameState::Regen:
        StartCoroutine(Regenerate());
        break;
    case GameState::Pause:
    case GameState::Tutorial:
    case GameState::PrepareTutorial:
    case GameState::CameraAnimation:
    case GameState::SwitchTutorial:
        break;
    }
}

// --- checks ----------------------------------------------------------------------------------------------

bool LevelManager::TargetsDone() const {
    // all_of is true for an empty list, so without this line a level with no targets would be won
    // at the first check.
    if (targetObjects.empty()) return false;
    return std::all_of(targetObjects.begin(), targetObjects.end(), [](const auto& target) { return target && target->done; });
}

// Met targets are judged before the moves, so a final move that completes the targets wins. Acting
// only in Playing keeps a repeated call from ending the level twice.
void LevelManager::CheckMovesAndTargets() {
    if (gameState != Scripts::GameState::Playing) return;
    const bool done = TargetsDone();
    // A collected piece still in flight may complete the target, so an unfinished level waits for
    // it. A finished one does not need to wait.
    if (!done && engine::GameObject::FindWithTag("AnimatedTarget")) return;
    if (done) {
        SetGameState(Scripts::GameState::PreWin);
        return;
    }
    if (MovesLeft() > 0) return;
    // Without game settings the cap is 0 and nothing is counted. With a cap of 2, three losses in
    // a row leave the counter at 1, 2 and 2.
    const int cap = gameSettings ? gameSettings->failAttempts : 0;
    if (failAttempts < cap) ++failAttempts;
    SetGameState(Scripts::GameState::Prefailed);
}

void LevelManager::CheckNoMatches() {
    if (gameState != Scripts::GameState::Playing || !matches.empty() || !field) return;
    // A bonus on the board can still be played without a match, so a single one is enough to
    // prevent the regeneration.
    for (const auto& entry : field->items)
        if (entry && entry->bonus) return;
    SetGameState(Scripts::GameState::Regen);
}

void LevelManager::UpdateTargets() {
    for (auto& target : targetObjects)
        if (target) target->UpdateJellyTargetFromField();
}

// --- the end-of-level cascade ----------------------------------------------------------------------------

engine::Routine LevelManager::PreWinCascade() {
    // Each turn of the loop is one pass: send trails from the moves counter to random blocks, turn
    // those blocks into bonuses as the trails arrive, fire the bonuses, then look at the moves
    // again. With 25 moves the passes convert 10, 10 and 5 blocks.
    while (true) {
        if (MovesLeft() <= 0) {
            // Win waits until the last explosions have settled, plus one second, so the win popup
            // does not cover blocks that are still falling.
            engine::WaitWhile falling([this] { return field && !field->ItemsDoneFalling(); });
            co_yield falling;
            co_yield engine::WaitForSeconds(1);
            SetGameState(Scripts::GameState::Win);
            co_return;
        }
        // The lower limit applies even when fewer moves remain: 3 moves still convert 5 blocks.
        // The upper one spreads a large remainder over several passes.
        const int wanted = std::min(std::max(MovesLeft(), kCascadeMin), kCascadeMax);
        // Kept as Refs because the trails leave 0.3 seconds apart, and a block chosen now may be
        // gone by its turn.
        std::vector<engine::Ref<Items::Item>> chosen;
        if (field)
            for (Items::Item* block : field->GetRandomItems(wanted, true, true)) chosen.emplace_back(block);
        if (chosen.empty()) {
            // Nothing left to turn into a bonus: the moves would never be spent.
            engine::Console::Log("LevelManager: no block left for the cascade; the remaining moves are spent.");
            if (moves) moves->SetValue(0);
            // Back to the top, where the zero just written takes the branch that ends in Win.
            continue;
        }
        for (auto& block : chosen) {
            engine::GameObject* object = winTrail ? engine::Object::Instantiate(winTrail) : nullptr;
            // A missing trail prefab or component is made good here, because the move is spent in
            // the trail's callback: with no trail the counter would never fall.
            if (!object) object = engine::GameObject::Create("Trail");
            auto* trail = object->GetComponent<Effects::TrailEffect>();
            if (!trail) trail = object->AddComponent<Effects::TrailEffect>();
            // The trail leaves from the moves counter; without one it starts at its own target
            // block, or at the origin if that is gone too.
            object->transform()->SetPosition(moves ? moves->transform()->position()
                                                   : (block ? block->transform()->position() : engine::Vector3{}));
            trail->target = block;
            trail->StartAnim([self = engine::Ref<LevelManager>(this)](Items::Item* target) {
                if (!self) return;
                // The move is spent before the target is checked, so a block that vanished during
                // the flight costs its move but yields no bonus, and the loop still gets nearer to
                // its end.
                if (self->moves) self->moves->DecrementValue(1);
                if (!Alive(target)) return;
                if (auto* changer = target->GetComponent<Items::ItemTypeChanger>())
                    ChangeInto(changer, CascadeBonusFor(engine::Random::Range(0, 100)), false);
            });
            co_yield engine::WaitForSeconds(0.3f);
        }
        // Gives the last trails a second to land before the bonuses are gathered.
        co_yield engine::WaitForSeconds(1);
        // Collected once, before any is fired. Bonuses from earlier play are included, not only
        // those made in this pass. Firing one can remove others, hence the Alive check on each
        // turn.
        std::vector<engine::Ref<Items::BonusItem>> bonuses;
        for (Items::BonusItem* bonus : engine::Object::FindObjectsOfType<Items::BonusItem>()) bonuses.emplace_back(bonus);
        for (auto& bonus : bonuses) {
            if (!Alive(bonus.Get())) continue;
            // Read before the activation, since the bonus may no longer exist afterwards.
            const bool pinwheel = bonus->type == BonusItemTypes::Pinwheel;
            bonus->ActivateBonus(false, {});
            if (pinwheel) {
                engine::Console::Log("LevelManager: Pinwheel, waiting .5 secs");
                co_yield engine::WaitForSeconds(0.5f);
            } else {
                co_yield engine::WaitForSeconds(0.1f);
            }
        }
        // Runs once per pass, after every bonus has had its turn, and only then are the moves read
        // again.
        FinishDestroy();
    }
}

// --- regeneration ----------------------------------------------------------------------------------------

engine::Routine LevelManager::Regenerate() {
    if (regenText) regenText->SetActive(true);
    // The level stays in Regen for these three seconds, so CheckMovesAndTargets and CheckNoMatches
    // do nothing meanwhile.
    co_yield engine::WaitForSeconds(3);
    if (auto* sound = Sound::SoundBase::Instance()) sound->PlayOneShot(sound->noMatch.Get());
    std::vector<engine::Ref<Items::Item>> blocks;
    if (field)
        for (const auto& entry : field->items) {
            Items::Item* item = entry.Get();
            // Only objects tagged as items that have a color component can be recolored; the rest
            // are left out.
            if (!item || item->gameObject()->tag() != "Item" || item->colorComponent.empty()) continue;
            // An item listed more than once on the board is taken once, so it is not squeezed and
            // recolored twice.
            if (std::find(blocks.begin(), blocks.end(), entry) == blocks.end()) blocks.emplace_back(item);
        }
    engine::Ref<LevelManager> self(this);
    for (auto& block : blocks) {
        // The first callback gives the block a random color. The second runs for every block, so
        // the banner is hidden and FinishDestroy called once per block. Both hold Refs, because
        // they run after this coroutine has moved on.
        block->SqueezeAnimation(
            [block] {
                if (block && !block->colorComponent.empty()) block->colorComponent[0]->RandomizeColor({});
            },
            [self] {
                if (!self) return;
                if (self->regenText) self->regenText->SetActive(false);
                self->FinishDestroy();
            },
            0.3f);
    }
    // Play resumes without waiting for the squeeze animations, whose callbacks may still be
    // pending.
    SetGameState(Scripts::GameState::Playing);
}

// --- pre-level boosters ----------------------------------------------------------------------------------

engine::Routine LevelManager::SetBoosts() {
    // EnterState has already set this; repeating it covers a start of the coroutine by any other
    // route.
    boostSetup = true;
    auto* gameManager = GameManager::Instance();
    // Nothing chosen before the level: nothing to place.
    if (!gameManager || gameManager->boostTypes.empty() || !field) co_return;
    // A copy, because the loop below waits between placements and the manager's list could change
    // during those waits.
    const std::vector<BoostType> types = gameManager->boostTypes;
    std::vector<engine::Ref<Items::Item>> kept;
    for (Items::Item* block : field->GetRandomItems(kBoosterCandidates, true, true)) {
        Items::OverlapItem* overlay = block->overlapItem();
        // Skips blocks that are already bonuses and those under a visible overlay. An overlay that
        // is switched off does not count.
        if (block->bonus || (overlay && overlay->gameObject()->activeInHierarchy())) continue;
        if (!block->GetComponent<Items::ItemTypeChanger>()) continue;
        kept.emplace_back(block);
    }
    // A Fisher-Yates shuffle: each step swaps the last open place with a random one at or before
    // it. Range excludes its upper bound for integers, so the index stays within the open part.
    for (size_t i = kept.size(); i > 1; --i)
        std::swap(kept[i - 1], kept[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    if (kept.size() > 2 * types.size()) kept.resize(2 * types.size());
    // Guards against a board with too few fitting blocks: three boosters and two blocks place the
    // first two boosters.
    const size_t count = std::min(types.size(), kept.size());
    for (size_t i = 0; i < count; ++i) {
        // Up to several 0.2 second waits have passed since the block was chosen, so it is checked
        // again.
        if (Alive(kept[i].Get()))
            if (auto* changer = kept[i]->GetComponent<Items::ItemTypeChanger>()) {
                switch (types[i]) {
                case BoostType::Pinwheel: ChangeInto(changer, BonusItemTypes::Pinwheel, true); break;
                case BoostType::Bomb: ChangeInto(changer, BonusItemTypes::Bomb, true); break;
                case BoostType::Rocket: ChangeInto(changer, BonusItemTypes::Rocket, true); break;
                default: break;
                }
            }
        co_yield engine::WaitForSeconds(0.2f);
    }
    // The instance is fetched anew because the earlier pointer has been held across waits.
    // Emptying the list keeps the same choice from being placed in a later level.
    if (auto* current = GameManager::Instance()) current->boostTypes.clear();
}

// --- next level, pause, leaving, shortcuts ---------------------------------------------------------------

void LevelManager::NextLevel() {
    engine::Console::Log("LevelManager: Next Level Loaded. Level = " + std::to_string(DisplayLevelManager::realLevel()));
    // The old board is cleared first because InitializeGameSettings goes on to load the next level
    // into the same field. The camera is set up again last, once that load has been made.
    if (field) field->ResetField();
    InitializeGameSettings();
    if (auto* camera = Camera::CameraHandler::Instance()) camera->Reinit();
}

// Pausing and unpausing only tell the platform's listeners; neither changes gameState here.
void LevelManager::PauseGame() { PlatformGameManager::Raise<&PlatformGameManager::GamePause>(); }

void LevelManager::UnpauseGame() { PlatformGameManager::Raise<&PlatformGameManager::GamePlaying>(); }

void LevelManager::SetGameover() {
    using VantorSDK::Scripts::Popups::Alert;
    // Nothing is left until the player confirms: only the positive button has a handler, and it
    // looks up the GameHandler when pressed, not when the alert is built.
    auto alert = std::make_shared<Alert>("Leave Game?", "Are you sure you want to go back to the dashboard?", true);
    alert->SetPositiveButton(
        "Leave Game",
        [] {
            if (auto* handler = VantorSDK::Scripts::Game::GameHandler::Instance()) handler->BackToDashboard();
        },
        true);
    alert->SetNegativeButton("Cancel", {}, true);
    alert->Show();
}

void LevelManager::ShowTargets() {
    // Unsubscribes first, so one ad watched shows the targets once and later ads do not bring the
    // popup back.
    VantorSDK::Scripts::Dashboard::PlayHandler::PostAdWatch -= rt::Delegate<>::Member<&LevelManager::ShowTargets>(this);
    if (!popupManager) return;
    popupManager->Show("play2", [self = engine::Ref<LevelManager>(this)] {
        if (self) self->SetGameState(Scripts::GameState::CameraAnimation);
    });
}

void LevelManager::DelayedCall(float seconds, std::function<void()> callback) {
    StartCoroutine(WaitThen(seconds, std::move(callback)));
}

// Both parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once the caller has returned. An empty callback is allowed and just waits.
engine::Routine LevelManager::WaitThen(float seconds, std::function<void()> callback) {
    co_yield engine::WaitForSeconds(seconds);
    if (callback) callback();
}

void LevelManager::Update() {
    if (!DeveloperToolsAllowed() || !DebugSettings || !DebugSettings->enableShortcuts) return;
    // At most one shortcut acts per frame, with Win tested before Lose and Restart. Win enters
    // PreWin, so the booster return and the cascade are played as after a real win.
    if (engine::Input::GetKeyDown(DebugSettings->Win)) SetGameState(Scripts::GameState::PreWin);
    else if (engine::Input::GetKeyDown(DebugSettings->Lose)) SetGameState(Scripts::GameState::GameOver);
    else if (engine::Input::GetKeyDown(DebugSettings->Restart)) RestartLevel();
}

} // namespace Tessary::Scripts
