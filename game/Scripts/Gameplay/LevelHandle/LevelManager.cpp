#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/YieldInstruction.h"
#include "engine/tweening/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/Items/LayeredBlock.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/Gameplay/Pool/ObjectPooler.h"
#include "game/Scripts/Sound/SoundBase.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <memory>
#include <optional>

namespace Tessary::Scripts {

namespace {
using VantorSDK::Scripts::Helper::DisplayLevelManager;

// The run's level manager.
engine::RunStatic<engine::Ref<LevelManager>> current;
engine::Ref<LevelManager>& Current() { return *current; }

template <class T>
T* LoadSettings(const char* path) {
    T* asset = engine::Resources::Load<T>(path);
    if (!asset)
        engine::Console::LogError(std::string("LevelManager: the settings asset ") + path +
                                  " is missing or could not be read.");
    return asset;
}
} // namespace

LevelManager* LevelManager::Instance() { return Current().Get(); }

void LevelManager::Awake() {
    if (Current() && Current().Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Current() = this;
    LoadSettingsAssets();
    DebugSettings = LoadSettings<Settings::DebugSettings>(Settings::DebugSettings::kPath);
    engine::Tweens::Init();
    allLevelsCompleteCount = engine::PlayerPrefs::GetInt(kAllLevelsCompleteCount, 0);
    int cycles = allLevelsCompleteCount;
    DisplayLevelManager::ConvertLegacyLevel = [cycles] { ConvertLegacyProgress(cycles); };
}

void LevelManager::LoadSettingsAssets() {
    bonusMatch = LoadSettings<Settings::BonusMatchesSettings>(Settings::BonusMatchesSettings::kPath);
    gameSettings = LoadSettings<Settings::KVGameSettings>(Settings::KVGameSettings::kPath);
}

void LevelManager::SetGameState(Scripts::GameState state) {
    gameState = state;
    engine::Console::Log("LevelManager: gamestate =  " + rt::EnumToString(state));
    OnGamestateChanged->Raise(state);
    EnterState(state);
}

void LevelManager::ClearMatches() {
    // The groups go back to their pool; their lists are refilled in place by the next recording, so a
    // board that does not change costs no reference counting.
    matches.clear();
    _matchesInUse = 0;
    ++_recordStamp;
}

void LevelManager::AddMatches(const std::vector<Items::Item*>& shared) {
    for (Items::Item* item : shared)
        if (item->_recordedStamp == _recordStamp) return;
    if (_matchesInUse == _matchesPool.size()) _matchesPool.push_back(std::make_unique<Matches>());
    Matches* group = _matchesPool[_matchesInUse++].get();
    group->items.resize(matchedSquares.size());
    for (size_t i = 0; i < matchedSquares.size(); ++i) {
        Items::Item* item = matchedSquares[i];
        item->_recordedStamp = _recordStamp;
        if (group->items[i].Get() != item) group->items[i] = item;
    }
    matches.push_back(group);
}

// --- the move --------------------------------------------------------------------------------------------

namespace {
// Clears the level manager's bonus-forming flag when the move leaves its bonus step in any way (also
// when the routine is stopped), so the refill it holds back never waits for ever.
class BonusFormingFlag {
public:
    explicit BonusFormingFlag(LevelManager* owner) : _owner(owner) { owner->bonusAppearAnimate = true; }
    BonusFormingFlag(const BonusFormingFlag&) = delete;
    BonusFormingFlag& operator=(const BonusFormingFlag&) = delete;
    ~BonusFormingFlag() { Clear(); }
    void Clear() {
        if (LevelManager* owner = _owner.Get()) owner->bonusAppearAnimate = false;
        _owner.Reset();
    }

private:
    engine::Ref<LevelManager> _owner;
};

// Counts a move routine in flight until its after-move signal or its end, however it ends.
class MoveInFlight {
public:
    explicit MoveInFlight(LevelManager* owner) : _owner(owner) { ++owner->movesInFlight; }
    MoveInFlight(const MoveInFlight&) = delete;
    MoveInFlight& operator=(const MoveInFlight&) = delete;
    ~MoveInFlight() { Land(); }
    void Land() {
        if (LevelManager* owner = _owner.Get()) --owner->movesInFlight;
        _owner.Reset();
    }

private:
    engine::Ref<LevelManager> _owner;
};
} // namespace

void LevelManager::ActivateItem(Items::Item* item) {
    if (!item) return;
    engine::Ref<Items::Item> tapped(item);
    OnItemTouched->Raise(item);
    if (!tapped) return;
    lastTouchPosition = item->transform()->position();
    if (auto* gameManager = GameManager::Instance(); gameManager && !gameManager->boostTypesGame.empty()) {
        // The first armed booster is spent on this item without a move.
        const BoostType armed = gameManager->boostTypesGame.front();
        gameManager->boostTypesGame.clear();
        Boosts::BoostButton::ProceedBoost(armed, item);
        return;
    }
    if (moves && moves->value > 0) StartCoroutine(ActivateItemAndMatch(tapped));
}

engine::Routine LevelManager::ActivateItemAndMatch(engine::Ref<Items::Item> item) {
    MoveInFlight inFlight(this);
    OnStartMove->Raise();
    if (!item) co_return;
    const engine::Vector2Int cell = item->pos;
    const int cellIndex = item->index;
    const engine::Vector3 tapPosition = item->transform()->position();
    const int tappedColor = item->Color();

    if (!item->matchable) {
        engine::Ref<Items::BonusItem> bonus(item->bonus);
        if (!bonus) co_return;
        // A tapped bonus fires on its own: no move spent, no score of its own here.
        auto fired = std::make_shared<bool>(false);
        bonus->ActivateBonus(true, [fired] { *fired = true; });
        engine::WaitUntil firing([fired] { return *fired; });
        co_yield firing;
        if (item && item->gameObject()->activeInHierarchy()) item->DestroyItemFinish();
    } else {
        // The group the board recorded this frame with the tapped item. A block whose group was not
        // recorded (it stands alone, or shares a wildcard with a group found first) makes no move: no
        // score, no move spent, no bonus.
        std::vector<engine::Ref<Items::Item>> matched;
        for (const Matches* group : matches) {
            bool holds = false;
            for (const auto& entry : group->items)
                if (entry.Get() == item.Get()) holds = true;
            if (holds) {
                matched = group->items;
                break;
            }
        }
        if (matched.empty()) co_return;

        int sum = 0;
        for (const auto& entry : matched)
            if (entry) sum += entry->score;
        ShowScorePop(sum, tapPosition);
        ++moveCounter;
        if (moves) moves->DecrementValue(1);

        const int bonusNum = item->bonusNum;
        std::optional<BonusFormingFlag> forming;
        if (bonusNum > 0) forming.emplace(this);
        std::vector<std::shared_ptr<engine::Tween>> flights;
        for (const auto& entry : matched) {
            Items::Item* block = entry.Get();
            if (!block || !block->gameObject()->activeInHierarchy()) continue;
            if (bonusNum != 0 && block->layeredBlock && block->layeredBlock->currentLayer > 1) {
                // A layered block that keeps a layer stays in its cell: it loses the layer where it stands.
                block->DestroyObstacles(block);
                block->DestroyItemStart(false, 0, true, {}, false);
            } else if (bonusNum != 0) {
                // The blocks fly to the tapped cell and vanish there without an effect.
                block->DestroyObstacles(block);
                engine::Ref<Items::Item> flying(block);
                auto& flight = engine::Tweens::Move(block->transform(), tapPosition, 0.1f);
                flight.OnComplete([flying] {
                    if (flying && flying->gameObject()->activeInHierarchy())
                        flying->DestroyItemStart(false, 0, true, {}, false);
                });
                flights.push_back(engine::Tweens::Handle(flight));
            } else {
                block->DestroyItemStart(false, 0, false, {}, true);
            }
        }
        const Settings::BonusMatchesSettings* table = bonusMatch.Get();
        const int rows = table ? static_cast<int>(table->BonusMatches.size()) : 0;
        if (bonusNum > 0 && bonusNum < rows) {
            co_yield engine::WaitForSeconds(0.1f);
            // Every flight has ended by now, also where the frame's order let the wait end first: the
            // tapped cell is free for the bonus.
            for (const auto& flight : flights)
                if (flight->IsActive() && !flight->IsComplete()) flight->Complete(true);
            if (characterAnimator) characterAnimator->SetTrigger("happy");
            table = bonusMatch.Get();
            const Settings::BonusMatch* row = nullptr;
            if (table)
                for (const auto& candidate : table->BonusMatches)
                    if (candidate.bonusNum == bonusNum) {
                        row = &candidate;
                        break;
                    }
            LevelHandle::Field* board = field.Get();
            // A layered block still standing in the tapped cell keeps it: the bonus would take it away
            // uncounted.
            if (board && board->GetItem(cell)) board = nullptr;
            if (row && row->prefab && board) {
                Items::Item* created = board->CreateItem(Pool::ObjectPooler::TemplateName(row->prefab), cellIndex, cell);
                if (created && created->bonus && created->bonus->type == Items::BonusItemTypes::Pinwheel)
                    created->SetColor(tappedColor);
            }
            co_yield engine::WaitForSeconds(0.3f);
        }
        if (forming) forming->Clear();
    }

    // The bonuses destroyed along the way fire one after another (the list may grow meanwhile).
    for (size_t i = 0; i < destroyingBonusesList.size(); ++i) {
        engine::Ref<Items::BonusItem> queued = destroyingBonusesList[i];
        if (!queued || !queued->bonus || !queued->gameObject()->activeInHierarchy()) continue;
        queued->ActivateBonus(false, {});
        co_yield engine::WaitForSeconds(0.5f);
    }

    inFlight.Land();
    OnAfterMove->Raise();
    co_yield engine::WaitForFixedUpdate();
    engine::WaitWhile itemsFalling([this] { return field && !field->ItemsDoneFalling(); });
    co_yield itemsFalling;
    engine::WaitWhile targetsFlying([] { return engine::GameObject::FindWithTag("AnimatedTarget") != nullptr; });
    co_yield targetsFlying;
    ++moveAfterCounter;
    co_yield engine::WaitForSeconds(0.5f);
    FinishDestroy();
}

void LevelManager::ShowScorePop(int score, engine::Vector3 position) {
    auto* pool = Pool::ObjectPooler::Instance();
    engine::GameObject* pop = pool ? pool->GetPooledObject(kScorePop, this) : nullptr;
    if (!pop) {
        engine::Console::LogError(std::string("LevelManager: no \"") + kScorePop + "\" object in the pool.");
        return;
    }
    if (auto* text = pop->GetComponentInChildren<engine::TextLabel>(true)) text->SetText(std::to_string(score));
    pop->transform()->SetPosition(position);
    if (auto* sound = Sound::SoundBase::Instance()) sound->PlayLimitSound(sound->itemExplosion.Get());
}

void LevelManager::FinishDestroy() {
    if (LevelHandle::Field* board = field.Get()) board->FallAndGenerateItems();
    destroyingBonusesList.clear();
}

void LevelManager::DestroySpriteEvent(engine::Sprite* sprite, engine::Vector3 position, Items::Item* item,
                                      std::function<void(bool)> callback) {
    OnDestroySprite->Raise(sprite, position, item, std::move(callback));
}

void LevelManager::RestartLevel() {
    levelNum = DisplayLevelManager::realLevel();
    if (auto* gameManager = GameManager::Instance()) {
        gameManager->restartedLevel = levelNum;
        gameManager->MapProgressManager().SetCurrentLevel(levelNum);
    }
    engine::Console::Log("restartedLevel = " + std::to_string(levelNum));
    engine::SceneManager::LoadScene("game");
}

void LevelManager::ConvertLegacyProgress(int completedCycles) {
    engine::Console::Log("Convert Legacy running");
    int realLevel = engine::PlayerPrefs::GetInt(::Constants::Prefs::GAME_CURRENT_LEVEL, 1);
    DisplayLevelManager::SetCurrentLevel(
        DisplayLevelManager::ConvertRealLevelToDisplayLevel(completedCycles, kLegacyNumLevels, realLevel));
    int displayLevel = DisplayLevelManager::currentLevel();
    VantorSDK::Scripts::Logging::ULog::Log("DisplayLevelManager : newRealLevel = " +
                                           std::to_string(DisplayLevelManager::ConvertDisplayToRealLevel(displayLevel)));
}

} // namespace Tessary::Scripts
