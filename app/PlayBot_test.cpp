// Levels of the game's content played by the automatic player, whose taps go through the engine's input
// and the board's colliders like a person's, on boards that follow a seed.
#include "app/AddressableContent.h"
#include "app/GameScene.h"
#include "app/PlayBot.h"
#include "game/Templates/BoosterTemplates.h"
#include "game/Templates/ObstacleTemplates.h"

#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/GameGUI/TargetObject.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "platform/addressables/Addressables.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/backend/ScriptedBackend.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"
#include "game/Scripts/testing/BoardFixture.h"
#include "game/Scripts/testing/LifecycleLog.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Game/GameHandler.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::LogType;
using Tessary::Testing::BoardFixture;
using Tessary::Templates::ObstacleTemplates;
using Tessary::Scripts::GameState;
using Tessary::Scripts::LevelManager;
using VantorSDK::Scripts::Dashboard::PlayHandler;
using VantorSDK::Scripts::Game::GameHandler;
using VantorSDK::Scripts::Game::PlatformGameManager;

struct PlayedCase {
    const char* name;
    unsigned seed;
    int moves; // 0: the level's own
    bool won;
    int level = 1;
};

// Boots the game scene with the SDK's side of it (whose advert gate the out-of-moves offer goes
// through) on the displayed level, its boards following the seed, and runs its first frame.
void BootGameScene(engine::testing::EngineFixture& fx, int level, unsigned seed) {
    fx.options().resourcesRoot.clear(); // the game's own assets
    fx.Create();
    app::GameScene::Register();
    fx.Boot(
        [&](engine::Scene scene) {
            engine::GameObject::Create("Platform Game Manager")->AddComponent<PlatformGameManager>();
            auto* play = engine::GameObject::Create("Play Entry")->AddComponent<PlayHandler>();
            engine::GameObject::Create("Game Handler")->AddComponent<GameHandler>()->playHandler = play;
            VantorSDK::Scripts::Helper::DisplayLevelManager::SetCurrentLevel(level);
            app::GameScene::Build(scene);
            engine::Random::InitState(static_cast<int>(seed));
        },
        app::GameScene::kSceneName);
}

bool Ended(const LevelManager* manager) {
    return manager->GameState() == GameState::Win || manager->GameState() == GameState::GameOver;
}

class PlayBotTest : public ::testing::TestWithParam<PlayedCase> {
protected:
    engine::testing::EngineFixture fx;
    std::optional<Tessary::Testing::LifecycleLog> lifecycle;
};

TEST_P(PlayBotTest, TheLevelIsPlayedToItsEndByTapsThroughTheInput) {
    const PlayedCase& c = GetParam();
    BootGameScene(fx, c.level, c.seed);
    lifecycle.emplace();
    fx.Frame();
    auto* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->levelLoaded);
    if (c.moves > 0) manager->moves->SetValue(c.moves);
    auto* bot = engine::GameObject::Create("Player")->AddComponent<app::PlayBot>();

    ASSERT_TRUE(fx.RunUntil([&] { return Ended(manager); }, 60 * 300));
    const bool won = manager->GameState() == GameState::Win;
    EXPECT_EQ(won, c.won);
    EXPECT_GT(bot->taps, 0);
    // Every move came from a tap (a tapped bonus spends none; the bonuses' firings open move windows of
    // their own, so the level's move count is not the measure).
    EXPECT_GE(bot->taps, bot->movesMade);
    EXPECT_GT(bot->movesMade, 0);
    EXPECT_GE(manager->moveCounter, bot->movesMade);
    if (won) {
        EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  Win"));
        EXPECT_EQ(lifecycle->events, (std::vector<std::string>{"loaded", "start", "playing", "complete", "win"}));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Level.001.StarsCount", -1), manager->Stars());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Level.001.Score", -1), manager->score->value);
    } else {
        EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  GameOver"));
        // Out of moves it continued once through the advert gate, then cancelled: one loss.
        EXPECT_EQ(bot->continues, 1);
        EXPECT_EQ(bot->cancels, 1);
        EXPECT_TRUE(fx.HasLine(LogType::Log, "KVGameHandler: OnWatchedAdContinue"));
        EXPECT_EQ(lifecycle->events, (std::vector<std::string>{"loaded", "start", "playing", "lose"}));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Level.001.StarsCount", -1), -1);
        EXPECT_EQ(manager->MovesLeft(), 0);
    }
    EXPECT_EQ(fx.CountLines(LogType::Exception), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeded, PlayBotTest,
                         ::testing::Values(PlayedCase{"Won", 1, 0, true},
                                           // With the bonuses the first level is won even from two moves.
                                           PlayedCase{"LostInOneMove", 7, 1, false, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level's target widgets, each collecting one sprite: (sprite, count) pairs.
void AddTargets(LevelManager& levelManager, const std::vector<std::pair<std::string, int>>& targets) {
    for (const auto& [sprite, count] : targets) {
        auto* widget = engine::GameObject::Create("Target")->AddComponent<Tessary::Scripts::GameGUI::TargetObject>();
        Tessary::Scripts::LevelHandle::TargetSprite target;
        target.sprites = {engine::Ref<engine::Sprite>(engine::SpriteCatalog::Get(sprite))};
        target.count = count;
        widget->TargetBind(target);
        levelManager.targetObjects.emplace_back(widget);
    }
}

// The player's choice on small boards: what advances the most unmet targets, then a bonus touching
// another, then any standing bonus, then a block of the largest group; and what it tells of the bonuses.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<engine::Vector2Int> tapped; // any of these
    bool onBonus;
    // The level's targets: the sprite each collects and its count (0: already met).
    std::vector<std::pair<std::string, int>> targets = {};
    // Colours painted over the loaded board ('.' keeps a cell).
    std::vector<std::string> paint = {};
    // Cells whose item takes no tap (its collider off): the level never sees the tap.
    std::vector<engine::Vector2Int> untappable = {};
};

// Switches the colliders of the items at the cells off: a tap there reaches nothing.
void MakeUntappable(const Tessary::Testing::BoardFixture& board, const std::vector<engine::Vector2Int>& cells) {
    for (engine::Vector2Int cell : cells)
        if (auto* item = board.At(cell.x, cell.y))
            if (auto* collider = item->GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(false);
}

class PlayBotChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PlayBotChoiceTest, TheFirstTapGoesWhereThePlayerRuleSays) {
    const ChoiceCase& c = GetParam();
    Tessary::Testing::BoardFixture board;
    board.Boot();
    board.AddTapInput();
    board.Load(c.rows);
    board.Paint(c.paint);
    AddTargets(*board.levelManager, c.targets);
    MakeUntappable(board, c.untappable);
    for (int y = 0; y < board.field->size.y; ++y)
        for (int x = 0; x < board.field->size.x; ++x)
            if (auto* rocket = dynamic_cast<Tessary::Scripts::Items::Rocket*>(board.At(x, y))) rocket->SetHorizontal(true);
    board.moves->SetValue(5);
    board.levelManager->SetGameState(GameState::Playing);
    board.fx.Frames(2);

    std::vector<Tessary::Scripts::Items::Item*> touched;
    LevelManager::OnItemTouched +=
        rt::Delegate<Tessary::Scripts::Items::Item*>([&](Tessary::Scripts::Items::Item* item) { touched.push_back(item); }, "test");
    std::vector<std::string> said;
    auto* bot = engine::GameObject::Create("Player")->AddComponent<app::PlayBot>();
    bot->say = [&](const std::string& line) { said.push_back(line); };
    // A refused tap is given up after half a second.
    ASSERT_TRUE(board.fx.RunUntil([&] { return !touched.empty(); }, 30 + 40 * static_cast<int>(c.untappable.size())));
    bool expected = false;
    for (engine::Vector2Int cell : c.tapped) expected = expected || touched[0]->pos == cell;
    EXPECT_TRUE(expected) << "tapped " << touched[0]->pos.x << ", " << touched[0]->pos.y;
    EXPECT_EQ(bot->bonusTaps, c.onBonus ? 1 : 0);
    board.fx.Frames(120);
    int bonuses = 0;
    for (const auto& row : c.rows) bonuses += static_cast<int>(std::count(row.begin(), row.end(), 'R'));
    // Later moves may form more.
    EXPECT_GE(bot->bonusesFormed, bonuses);
    for (const auto& row : c.rows)
        for (size_t x = 0; x < row.size(); ++x)
            if (row[x] == 'R') {
                const std::string cell = "(" + std::to_string(x) + ", " + std::to_string(&row - c.rows.data()) + ")";
                EXPECT_NE(std::find(said.begin(), said.end(), "bonus formed: Rocket at " + cell), said.end()) << cell;
            }
    if (c.onBonus) {
        EXPECT_GE(bot->bonusesFired, 1);
        EXPECT_NE(std::find_if(said.begin(), said.end(), [](const std::string& line) { return line.rfind("bonus fired: Rocket at ", 0) == 0; }),
                  said.end());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PlayBotChoiceTest,
    ::testing::Values(ChoiceCase{"APairBeforeALoneBonusAndAGroup", {"R0012", "12312", "23RR3"}, {{2, 2}, {3, 2}}, true},
                      ChoiceCase{"ALoneBonusBeforeTheLargestGroup", {"00012", "12312", "2301R"}, {{4, 2}}, true},
                      ChoiceCase{"TheLargestGroupWithoutABonus", {"00012", "12312", "23013"}, {{0, 0}, {1, 0}, {2, 0}}, false},
                      // A group of the target's colour before a larger one.
                      ChoiceCase{"AGroupOfATargetColourBeforeALargerOne", {"00012", "31232", "23013"}, {{4, 0}, {4, 1}}, false,
                                 {{BoardFixture::SpriteId(2), 5}}},
                      // A target already met counts for nothing (the open one has no block on the board).
                      ChoiceCase{"AMetTargetLeavesTheLargestGroup", {"00012", "31232", "23013"}, {{0, 0}, {1, 0}, {2, 0}}, false,
                                 {{BoardFixture::SpriteId(2), 0}, {BoardFixture::SpriteId(5), 3}}},
                      // A small group beside a box of a target, which its removal hits.
                      ChoiceCase{"AGroupBesideATargetObstacleBeforeALargerOne", {"00001B", "123133", "231212"},
                                 {{4, 1}, {5, 1}}, false, {{ObstacleTemplates::kBoxSprite, 1}}},
                      // A group one of whose blocks stands under a glass of a target.
                      ChoiceCase{"AGroupOverATargetOverlayBeforeALargerOne", {"00001G", "123133", "231212"},
                                 {{4, 1}, {5, 1}, {5, 0}}, false, {{ObstacleTemplates::kGlassSprite, 1}}, {".....3"}},
                      // Taps on the largest group reach nothing: each is given up, then the next group's.
                      ChoiceCase{"ARefusedTapIsNotMadeAgain", {"00012", "31232", "23013"}, {{4, 0}, {4, 1}}, false, {}, {},
                                 {{0, 0}, {1, 0}, {2, 0}}},
                      // The rocket's line holds one block of the target's colour, the group two.
                      ChoiceCase{"AGroupTakingMoreOfATargetThanABonusReaches", {"00012", "12312", "2301R"}, {{4, 0}, {4, 1}}, false,
                                 {{BoardFixture::SpriteId(2), 5}}},
                      // The rocket's line holds a block of the target's colour, no group does.
                      ChoiceCase{"ABonusReachingATargetBeforeAPair", {"R2013", "13310", "0RR13"}, {{0, 0}}, true,
                                 {{BoardFixture::SpriteId(2), 5}}}),
    [](const auto& info) { return std::string(info.param.name); });


// The board's one group under the interface (a popup's fader, still fading out after the out-of-moves
// Continue): the level refuses the player's taps there, and no move comes to clear the refusals. The
// player taps again until the cover has gone, and then the tap makes the move.
TEST(PlayBotCoverTest, TapsTheLevelRefusedUnderAFadingCoverAreMadeAgainOnceItGoes) {
    BoardFixture board;
    board.Boot();
    board.AddTapInput();
    auto* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    auto* cover = engine::GameObject::CreateUI("Fader", canvas->transform());
    auto* rect = cover->rectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    cover->AddComponent<engine::Image>();
    board.Load({"00123", "12312"});
    board.moves->SetValue(5);
    board.levelManager->SetGameState(GameState::Playing);
    board.fx.Frames(2);
    ASSERT_EQ(board.levelManager->matches.size(), 1u);

    std::vector<Tessary::Scripts::Items::Item*> touched;
    LevelManager::OnItemTouched += rt::Delegate<Tessary::Scripts::Items::Item*>(
        [&](Tessary::Scripts::Items::Item* item) { touched.push_back(item); }, "test");
    auto* bot = engine::GameObject::Create("Player")->AddComponent<app::PlayBot>();
    // Longer under the cover than the player waits on a refused tap, twice over.
    board.fx.Frames(90);
    EXPECT_GE(bot->taps, 2);
    EXPECT_TRUE(touched.empty());
    EXPECT_EQ(board.levelManager->moveCounter, 0);
    cover->SetActive(false);

    // Within another refused tap's wait and the tap's frames.
    ASSERT_TRUE(board.fx.RunUntil([&] { return board.levelManager->moveCounter > 0; }, 40)) << "no move";
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_TRUE(touched[0]->pos == engine::Vector2Int(0, 0) || touched[0]->pos == engine::Vector2Int(1, 0))
        << "tapped " << touched[0]->pos.x << ", " << touched[0]->pos.y;
    EXPECT_EQ(board.moves->value, 4);
}

// The boosters the player arms when no tap advances an open target, pressing their buttons: the hammer
// (then a tap on the target obstacle), else the shuffle; nothing when a tap advances one, when a booster
// is locked or when none is held.
struct BoosterCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::pair<std::string, int>> targets;
    int hammers, shuffles; // held
    bool hammerLocked;
    const char* said;      // the first booster line; empty: none armed
    int hammersAfter, shufflesAfter;
    // The box takes no tap (its collider off); boosters armed in all; the moves the level has.
    bool boxUntappable = false;
    int armed = 1;
    int moves = 5;
};

class PlayBotBoosterTest : public ::testing::TestWithParam<BoosterCase> {};

TEST_P(PlayBotBoosterTest, AnOpenBoosterIsArmedThroughItsButtonWhenNoTapAdvancesATarget) {
    using Tessary::Scripts::BoostType;
    using Tessary::Scripts::Boosts::BoostButton;
    const BoosterCase& c = GetParam();
    BoardFixture board;
    board.fx.WriteResource("Settings/BoostSettings.json",
                           R"({"boosts": [{"boostType": 3, "openLevel": 1}, {"boostType": 6, "openLevel": 1}]})");
    board.extraTemplates = [] { Tessary::Templates::BoosterTemplates::Register(); };
    std::vector<BoostButton*> buttons;
    // The hammer's and the shuffle's buttons as the game scene's panel has them.
    board.sceneExtras = [&] {
        engine::GameObject::Create("GameManager")->AddComponent<Tessary::Scripts::GameManager>();
        for (auto [type, name] : {std::pair{BoostType::Hammer, "booster_button 1"}, std::pair{BoostType::Random, BoostButton::kShuffleButton}}) {
            auto* object = engine::GameObject::Create(name);
            object->SetActive(false);
            object->SetTag("Booster");
            auto* button = object->AddComponent<BoostButton>();
            button->boostType = type;
            button->lockObject = engine::GameObject::Create("lock", object->transform());
            button->lockObject->SetActive(false);
            engine::Ref<BoostButton> held(button);
            object->AddComponent<engine::Button>()->onClick += rt::Delegate<>([held] {
                if (held) held->SpendBoostGame();
            });
            buttons.push_back(button);
        }
    };
    board.Boot();
    board.AddTapInput();
    engine::PlayerPrefs::SetInt("Hammer", c.hammers);
    engine::PlayerPrefs::SetInt("Random", c.shuffles);
    for (auto* button : buttons) button->gameObject()->SetActive(true);
    board.Load(c.rows);
    AddTargets(*board.levelManager, c.targets);
    board.moves->SetValue(c.moves);
    board.levelManager->SetGameState(GameState::Playing);
    board.fx.Frames(2);
    if (c.hammerLocked) buttons[0]->Lock();
    Tessary::Scripts::Items::Item* box = board.At(0, 0);
    if (c.boxUntappable) MakeUntappable(board, {{0, 0}});

    std::vector<std::string> said;
    auto* bot = engine::GameObject::Create("Player")->AddComponent<app::PlayBot>();
    bot->say = [&](const std::string& line) { said.push_back(line); };
    auto armed = [&] {
        return std::find_if(said.begin(), said.end(), [](const std::string& l) { return l.rfind("booster armed: ", 0) == 0; });
    };
    // A tap or a booster within a second.
    board.fx.RunUntil([&] { return bot->taps > 0 || armed() != said.end(); }, 60);
    if (*c.said) {
        ASSERT_NE(armed(), said.end());
        EXPECT_EQ(*armed(), c.said);
    } else {
        EXPECT_EQ(armed(), said.end()) << *armed();
        EXPECT_GT(bot->taps, 0);
    }
    // The hammer's blow lands, the shuffle's recolouring ends.
    board.fx.Frames(120);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Hammer", -1), c.hammersAfter);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Random", -1), c.shufflesAfter);
    EXPECT_EQ(bot->boostersArmed, *c.said ? c.armed : 0);
    if (c.hammers > c.hammersAfter) {
        EXPECT_FALSE(box->gameObject()->activeInHierarchy() && board.At(0, 0) == box) << "the hammer struck the box";
    }
    for (auto* button : buttons) EXPECT_FALSE(button->selected) << button->name();
}

// A box in the corner no group touches; the groups elsewhere.
const std::vector<std::string> kBoxApart{"B1230", "23101", "01200"};

INSTANTIATE_TEST_SUITE_P(
    Boards, PlayBotBoosterTest,
    ::testing::Values(
        BoosterCase{"TheHammerOnATargetObstacleNoGroupReaches", kBoxApart, {{ObstacleTemplates::kBoxSprite, 1}}, 2, 1, false, "booster armed: Hammer on Box at (0, 0)", 1, 1},
        BoosterCase{"TheShuffleWhenNoHammerIsHeld", kBoxApart, {{ObstacleTemplates::kBoxSprite, 1}}, 0, 1, false,
                    "booster armed: Random (the shuffle): no tap advances an open target", 0, 0},
        BoosterCase{"TheShuffleWhenTheHammerIsLocked", kBoxApart, {{ObstacleTemplates::kBoxSprite, 1}}, 1, 1, true,
                    "booster armed: Random (the shuffle): no tap advances an open target", 1, 0},
        // A colour no block shows: nothing for the hammer to strike.
        BoosterCase{"TheShuffleWhenNoObstacleIsATarget", kBoxApart, {{BoardFixture::SpriteId(5), 3}}, 1, 1, false,
                    "booster armed: Random (the shuffle): no tap advances an open target", 1, 0},
        // The group beside the box reaches it.
        // The hammer's tap reaches nothing: the player takes the hammer back, then shuffles and makes
        // the level's last move.
        BoosterCase{"ARefusedHammerTapGivesTheHammerBack", kBoxApart, {{ObstacleTemplates::kBoxSprite, 1}}, 2, 1, false,
                    "booster armed: Hammer on Box at (0, 0)", 2, 0, true, 2, 1},
        BoosterCase{"NoneWhenAGroupReachesTheTarget", {"B1230", "11101", "01200"}, {{ObstacleTemplates::kBoxSprite, 1}}, 1, 1, false, "", 1, 1},
        BoosterCase{"NoneWithoutTargets", kBoxApart, {}, 1, 1, false, "", 1, 1},
        BoosterCase{"NoneHeld", kBoxApart, {{ObstacleTemplates::kBoxSprite, 1}}, 0, 0, false, "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every authored level, played by the automatic player on each of five seeds and the fixture's fixed
// frame step, ends in a win or a loss within the frame limit and logs no error. The levels are dealt to
// shards of kShardLevels consecutive levels that run as separate tests; each prints its levels' win rate
// and the levels some seed did not win. A level no seed wins fails, and so does a hand-made level (they
// teach the game) that any seed loses.
constexpr int kShardLevels = 50;
constexpr unsigned kAllLevelsSeeds[] = {1, 2, 3, 4, 5};
constexpr int kSeedCount = static_cast<int>(std::size(kAllLevelsSeeds));
// The levels drawn by hand to teach the game (tools/levelgen/HandMadeLevels.cpp).
constexpr int kHandMadeLevels = 10;
// Ten minutes of play at 60 frames a second.
constexpr int kLevelFrameLimit = 60 * 600;

// The levels of the game's assets: Level_1, Level_2, … up to the first missing number.
std::vector<int> AuthoredLevels() {
    const std::filesystem::path folder = std::filesystem::path(TESSARY_SOURCE_DIR) / "assets" / "Resources" / "Levels";
    std::vector<int> levels;
    for (int n = 1; std::filesystem::exists(folder / ("Level_" + std::to_string(n) + ".json")); ++n) levels.push_back(n);
    return levels;
}

// The shards the levels fill; the authored levels must fit them (the test says so when they do not).
constexpr int kShards = 6;

class AllLevelsPlayable : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        platform::backend::FirebaseApp::ResetForTesting();
        platform::addressables::Addressables::ResetForTesting();
    }

    // Plays the level once on the seed; true when it is won.
    static bool Play(int level, unsigned seed) {
        engine::testing::EngineFixture fx;
        fx.EchoToStderr(false);
        // A backend that answers nothing it is not told to (but the reward configuration and the advert
        // units, all off, that the advert mediator asks for as it starts), and the program's content
        // catalogue: the SDK's side of the scene starts as in the program, and the level's play never
        // waits on it.
        platform::backend::FirebaseApp::ResetForTesting();
        auto backend = std::make_shared<platform::backend::ScriptedBackend>();
        const nlohmann::ordered_json noAdverts = {{"rewarded", "NA"}, {"interstitial", "NA"}, {"banner", "NA"}};
        auto rewardConfig = VantorSDK::Scripts::Data::testing::UrcReply(0);
        rewardConfig["adUnitIdList"] = noAdverts;
        backend->SetReply("vantorsdk-userRewardConfig", rewardConfig);
        backend->SetReply("getGameAdUnitIdList", noAdverts);
        platform::backend::FirebaseApp::Create(backend);
        platform::addressables::Addressables::ResetForTesting();
        app::RegisterAddressableContent();
        BootGameScene(fx, level, seed);
        fx.Frame();
        auto* manager = LevelManager::Instance();
        const std::string play = "level " + std::to_string(level) + " on seed " + std::to_string(seed);
        EXPECT_NE(manager, nullptr) << play;
        if (!manager) return false;
        EXPECT_TRUE(manager->levelLoaded) << play;
        EXPECT_EQ(manager->levelNum, level);
        engine::GameObject::Create("Player")->AddComponent<app::PlayBot>();
        const bool ended = fx.RunUntil([&] { return Ended(manager); }, kLevelFrameLimit);
        EXPECT_TRUE(ended) << play << " ended in neither a win nor a loss within " << kLevelFrameLimit
                           << " frames (state " << static_cast<int>(manager->GameState()) << ", " << manager->MovesLeft()
                           << " moves left)";
        std::vector<std::string> errors;
        for (LogType type : {LogType::Error, LogType::Exception, LogType::Assert})
            for (const std::string& line : fx.Messages(type))
                if (std::find(errors.begin(), errors.end(), line) == errors.end()) errors.push_back(line);
        std::string shown;
        for (const std::string& line : errors) shown += "\n  " + line;
        EXPECT_TRUE(errors.empty()) << play << " logged errors:" << shown;
        return ended && manager->GameState() == GameState::Win;
    }
};

TEST_P(AllLevelsPlayable, EveryLevelEndsInAWinOrALossWithoutAnErrorAndSomeSeedWinsIt) {
    const std::vector<int> levels = AuthoredLevels();
    ASSERT_GE(levels.size(), static_cast<size_t>(kHandMadeLevels)) << "no levels in the assets";
    ASSERT_LE(levels.size(), static_cast<size_t>(kShards * kShardLevels)) << "more levels than the shards hold";
    const int first = GetParam() * kShardLevels + 1;
    const int last = std::min(first + kShardLevels - 1, static_cast<int>(levels.size()));
    int plays = 0, wins = 0;
    std::string partly;
    for (int level = first; level <= last; ++level) {
        int won = 0;
        for (unsigned seed : kAllLevelsSeeds) won += Play(level, seed) ? 1 : 0;
        plays += kSeedCount;
        wins += won;
        if (won < kSeedCount) partly += (partly.empty() ? "" : ", ") + std::to_string(level) + " (" + std::to_string(won) + ")";
        EXPECT_GT(won, 0) << "level " << level << " is won on none of the " << kSeedCount << " seeds";
        if (level <= kHandMadeLevels) {
            EXPECT_EQ(won, kSeedCount) << "hand-made level " << level << " is won on only " << won << " of "
                                       << kSeedCount << " seeds";
        }
    }
    if (first > last) return;
    std::printf("[ levels   ] %d-%d: %d of %d plays won (%d%%); won on fewer than %d seeds (wins): %s\n", first,
                last, wins, plays, plays ? 100 * wins / plays : 0, kSeedCount, partly.empty() ? "none" : partly.c_str());
    RecordProperty("winRate", plays ? 100 * wins / plays : 0);
    RecordProperty("partlyWon", partly);
}

INSTANTIATE_TEST_SUITE_P(Shards, AllLevelsPlayable, ::testing::Range(0, kShards));

} // namespace

// The tutorials of the game's first levels followed by the automatic player: it presses what a step
// highlights, taps what it reveals, and tells each step; the level then plays on.
TEST(PlayBotTutorialTest, TheFirstLevelsTutorialsAreFollowedStepByStepIntoPlay) {
    struct Case {
        int level;
        std::vector<std::string> said; // the bot's tutorial lines, each the start of one
        const char* booster;           // armed in the tutorial; empty for none
    };
    const std::vector<Case> cases{
        {1, {"tutorial step 1 (SelectMatch, next OnTouch): tapped"}, ""},
        {2,
         {"tutorial step 1 (DontSelectBlocks, next OnTouch): pressed the highlighted booster_button 1",
          "tutorial step 2 (SelectAllBlocks, next OnTouch): tapped"},
         "Hammer"},
        {3,
         {"tutorial step 1 (SelectRow, next OnTouch): pressed the step's button",
          "tutorial step 2 (DontSelectBlocks, next OnTouch): pressed the highlighted booster_button 2",
          "tutorial step 3 (SelectAllBlocks, next OnTouch): tapped"},
         "Torpedo"},
        {4,
         {"tutorial step 1 (SelectRow, next OnTouch): pressed the step's button",
          "tutorial step 2 (DontSelectBlocks, next OnTouch): pressed the highlighted booster_button 3",
          "tutorial step 3 (SelectAllBlocks, next OnTouch): tapped"},
         "Pot"},
        {5,
         {"tutorial step 1 (SelectMatch, next AfterFinishMove): tapped", "tutorial step 2 (SelectBonus, next OnTouch): tapped"},
         ""},
        {6, {"tutorial step 1 (SelectRow, next OnTouch): pressed the step's button"}, ""},
        {7, {"tutorial step 1 (SelectRow, next OnTouch): pressed the step's button"}, ""},
        {8, {"tutorial step 1 (SelectRow, next OnTouch): pressed the step's button"}, ""},
        {9, {"tutorial step 1 (SelectRow, next OnTouch): pressed the step's button"}, ""},
        {10, {"tutorial step 1 (DontSelectBlocks, next None): pressed the highlighted booster_button 4"}, "Random"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::testing::EngineFixture fx;
        fx.options().resourcesRoot.clear();
        fx.Create();
        app::GameScene::Register();
        fx.Boot(
            [&](engine::Scene scene) {
                engine::GameObject::Create("Platform Game Manager")->AddComponent<PlatformGameManager>();
                VantorSDK::Scripts::Helper::DisplayLevelManager::SetCurrentLevel(c.level);
                app::GameScene::Build(scene);
                engine::Random::InitState(1);
            },
            app::GameScene::kSceneName);
        fx.Frame();
        auto* manager = LevelManager::Instance();
        ASSERT_NE(manager, nullptr);
        auto* bot = engine::GameObject::Create("Player")->AddComponent<app::PlayBot>();
        std::vector<std::string> said;
        bot->say = [&said](const std::string& line) {
            if (line.rfind("tutorial", 0) == 0) said.push_back(line);
        };
        ASSERT_TRUE(fx.RunUntil([&] { return bot->tutorialSteps == static_cast<int>(c.said.size()) &&
                                             manager->GameState() == GameState::Playing; },
                                60 * 30));
        ASSERT_EQ(said.size(), c.said.size());
        for (size_t i = 0; i < said.size(); ++i) EXPECT_EQ(said[i].rfind(c.said[i], 0), 0u) << said[i];
        // The highlighted booster showed 3 though none were stored; arming stored 2.
        if (*c.booster) {
            EXPECT_EQ(engine::PlayerPrefs::GetInt(c.booster, -1), 2);
        }
        EXPECT_EQ(fx.CountLines(LogType::Exception), 0u);
    }
}
