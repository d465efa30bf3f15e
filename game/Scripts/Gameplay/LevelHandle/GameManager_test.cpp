/*
 * Runs GameManager against a test engine and checks what survives scene reloads, pauses and
 * restarts. The tests write preferences and resource files first, then create the manager, because
 * it reads them as it wakes. Results are checked both through the manager's getters and in the raw
 * preferences, which shows that a value was really stored. Economy builds the manager with or
 * without counters, so that the same cases cover both storage routes.
 */
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"

#include <gtest/gtest.h>

using Tessary::Scripts::BoostType;
using Tessary::Scripts::GameManager;

namespace {

class GameManagerTest : public engine::testing::EngineTest {
protected:
    // The game scene as the editor set it up: its own copy of the game manager.
    static void GameScene(engine::Scene) { engine::GameObject::Create("GameManager")->AddComponent<GameManager>(); }
};

} // namespace

TEST_F(GameManagerTest, TheFirstInstanceLivesOnAcrossSceneLoadsAndLaterCopiesRemoveThemselves) {
    fx.Create();
    // Registered under a name so that LoadScene can build the same scene again later, including
    // its second manager.
    engine::SceneManager::RegisterScene("game", GameScene);
    fx.Boot(GameScene, "game");
    auto* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // The scene sets no count, so this value comes from the fallback in Awake.
    EXPECT_EQ(first->totalLevels, 300); // the game's configured level count
    EXPECT_EQ(first->gameObject()->scene().name(), engine::SceneManager::kPersistentSceneName);

    // Every value here differs from its field's default, so a manager that had been replaced by a
    // fresh one would show up below.
    first->restartedLevel = 12;
    first->win = true;
    first->boostTypes = {BoostType::Rocket, BoostType::Bomb};
    first->boostTypesGame = {BoostType::Hammer};
    first->MapProgressManager().SetCurrentLevel(12);

    engine::SceneManager::LoadScene("game"); // the game scene reloaded, with its copy
    // Frames are run before the checks so that the load and the removal of the copy can finish.
    fx.Frames(2);
    EXPECT_EQ(GameManager::Instance(), first);
    // Exactly one manager may remain, and the check above makes sure that it is the first one and
    // not the reloaded copy.
    EXPECT_EQ(engine::Object::FindObjectsOfType<GameManager>(true).size(), 1u);
    EXPECT_EQ(engine::GameObject::Find("GameManager"), first->gameObject()); // the copy's object is gone too
    EXPECT_EQ(first->restartedLevel, 12);
    EXPECT_TRUE(first->win);
    EXPECT_EQ(first->boostTypes, (std::vector<BoostType>{BoostType::Rocket, BoostType::Bomb}));
    EXPECT_EQ(first->boostTypesGame, std::vector<BoostType>{BoostType::Hammer});
    EXPECT_EQ(first->MapProgressManager().CurrentLevel(), 12);
}

TEST_F(GameManagerTest, AnEditorSetLevelCountIsKept) {
    fx.Boot([](engine::Scene) {
        auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // 120 differs from the configured 300, so the check can tell a kept count from the
        // fallback.
        manager->totalLevels = 120;
    });
    EXPECT_EQ(GameManager::Instance()->totalLevels, 120);
}

namespace {

using Tessary::Scripts::GameGUI::GUICounter;
using Tessary::Scripts::GameGUI::Popup;

// The cap of 5 is what the full-lives cases further down are measured against.
constexpr const char* kGameSettings = R"({"CapOfLife": 5,
    "fallingCurve": {"keys": [{"time": 0, "value": 10}, {"time": 1, "value": 10}]}})";

// A game manager whose coins and lives are either its counters (stored under "coins" and "life", as the
// template's scenes wire them) or, without counters, the preferences themselves.
struct Economy {
    // Plain pointers to components that belong to their game objects. Economy destroys nothing
    // itself; the tests remove the objects.
    GameManager* manager = nullptr;
    Popup* popup = nullptr;

    // The preferences must be written before this call, since the counters copy their starting
    // values from them.
    void Build(bool withCounters) {
        auto* object = engine::GameObject::Create("GameManager");
        manager = object->AddComponent<GameManager>();
        popup = engine::GameObject::Create("Popup")->AddComponent<Popup>();
        // Leaving here keeps both counter references empty, which sends the manager to the
        // preferences.
        if (!withCounters) return;
        manager->coins = MakeCounter("coins");
        manager->lives = MakeCounter("life");
    }
    static GUICounter* MakeCounter(const char* key) {
        auto* counter = engine::GameObject::Create(std::string("Counter ") + key)->AddComponent<GUICounter>();
        // The save name makes the counter store under the same key the manager would use alone, so
        // one set of preference checks fits both routes.
        counter->saveName = key;
        // A missing preference starts the counter at 0, the same default that the manager's
        // getters use.
        counter->value = engine::PlayerPrefs::GetInt(key, 0);
        return counter;
    }
};

} // namespace

TEST_F(GameManagerTest, CoinsAndLivesAreSpentOnlyWhenThePlayerHasThem) {
    // The settings must exist before a manager is created, because Awake loads them once and keeps
    // the pointer.
    fx.WriteResource("Settings/GameSettings.json", kGameSettings);
    fx.Boot();
    for (bool withCounters : {false, true}) {
        SCOPED_TRACE(withCounters ? "through the counters" : "through the preferences");
        struct Case {
            const char* name;
            int coins, price;
            bool bought;
            int after;
        };
        // The cases sit around the comparison of coins with price: 10 against 10 still buys and
        // leaves 0, while 9 against 10 is refused and leaves 9. The negative price must not add
        // coins.
        for (const Case& c : {Case{"enough", 30, 10, true, 20}, Case{"exactly", 10, 10, true, 0},
                              Case{"too few", 9, 10, false, 9}, Case{"a negative price", 9, -5, false, 9}}) {
            SCOPED_TRACE(c.name);
            engine::PlayerPrefs::SetInt("coins", c.coins);
            Economy economy;
            economy.Build(withCounters);
            EXPECT_EQ(economy.manager->GetCoins(), c.coins);
            EXPECT_EQ(economy.manager->Purchasing(c.price), c.bought);
            EXPECT_EQ(economy.manager->GetCoins(), c.after);
            EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", -1), c.after); // kept for the next run
            // The live instance has to go before the next case, or the next manager would treat
            // itself as a later copy and stop early in Awake.
            engine::Object::DestroyImmediate(economy.manager->gameObject());
        }

        struct LifeCase {
            const char* name;
            int lives;
            bool checkLife, spent;
            int after;
            bool errorLine;
        };
        // With no lives, the two ways of asking differ only in the log: the checked call fails
        // quietly, the unchecked one reaches the manager's error. With lives, both take one, so 2
        // becomes 1 and 5 becomes 4.
        for (const LifeCase& c : {LifeCase{"checked, with lives", 2, true, true, 1, false},
                                  LifeCase{"checked, with none", 0, true, false, 0, false},
                                  LifeCase{"unchecked, with lives", 5, false, true, 4, false},
                                  LifeCase{"unchecked, with none", 0, false, false, 0, true}}) {
            SCOPED_TRACE(c.name);
            // The last case of the first pass logs the error on purpose; clearing keeps that line
            // from counting in the second pass.
            fx.ClearLines();
            engine::PlayerPrefs::SetInt("life", c.lives);
            Economy economy;
            economy.Build(withCounters);
            // Compared with the number of lives, not with c.checkLife, which is only the argument
            // for the popup.
            EXPECT_EQ(economy.manager->CheckLife(), c.lives > 0);
            EXPECT_EQ(economy.popup->SpendLife(c.checkLife), c.spent);
            EXPECT_EQ(economy.manager->GetLife(), c.after);
            EXPECT_EQ(engine::PlayerPrefs::GetInt("life", -1), c.after);
            EXPECT_EQ(fx.HasLine(engine::LogType::Error, "no life to spend"), c.errorLine);
            engine::Object::DestroyImmediate(economy.manager->gameObject());
            engine::Object::DestroyImmediate(economy.popup->gameObject());
        }

        // One below the cap and the cap itself, the two sides of the change from not full to full.
        for (int lives : {4, 5}) {
            engine::PlayerPrefs::SetInt("life", lives);
            Economy economy;
            economy.Build(withCounters);
            EXPECT_EQ(economy.manager->IsLifeFull(), lives == 5) << lives << " lives against a cap of 5";
            engine::Object::DestroyImmediate(economy.manager->gameObject());
            engine::Object::DestroyImmediate(economy.popup->gameObject());
        }
    }
}

TEST_F(GameManagerTest, APositiveRestOfTheLivesTimerIsStoredOnPauseAndQuitAndReadAtCreation) {
    auto build = [](engine::Scene) { engine::GameObject::Create("GameManager")->AddComponent<GameManager>(); };
    fx.Boot(build);
    EXPECT_EQ(GameManager::Instance()->RestLifeTimer, 0);
    EXPECT_EQ(GameManager::DateOfExit, "");
    fx.Pause();
    // A rest of 0 returns before the write, so the key is never created.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("RestLifeTimer")); // nothing left to keep
    fx.Resume();

    // 95.5 has an exact float form, so comparing for equality is sound.
    GameManager::Instance()->RestLifeTimer = 95.5f;
    fx.Pause();
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("RestLifeTimer", 0), 95.5f);
    fx.Resume();
    // Changed after the last pause, so the preference still holds 95.5 and only the quit can store
    // 42.
    GameManager::Instance()->RestLifeTimer = 42;
    // Written by the test because the manager's pause and quit handlers store the timer alone.
    engine::PlayerPrefs::SetString("DateOfExit", "12/28/2026 05:00:00");
    fx.Restart(build); // quits, then a fresh run on the same data

    EXPECT_EQ(GameManager::Instance()->RestLifeTimer, 42);
    EXPECT_EQ(GameManager::DateOfExit, "12/28/2026 05:00:00");
}

TEST_F(GameManagerTest, TheTemplatesMenuSceneGivesAFirstSessionItsStartingBoosters) {
    // Different start counts, 2 and 4, show that each booster gets its own number. The checks
    // below expect them under the names "Hammer" and "Torpedo".
    fx.WriteResource("Settings/BoostSettings.json", R"({"boosts": [
        {"boostType": 3, "startCount": 2}, {"boostType": 4, "startCount": 4}]})");
    struct Case {
        const char* scene;
        int sessions;
        bool granted;
    };
    bool booted = false;
    // The first case meets both conditions; each of the others breaks one, the session count or
    // the scene.
    for (const Case& c : {Case{"main", 1, true}, Case{"main", 2, false}, Case{"game", 1, false}}) {
        SCOPED_TRACE(std::string(c.scene) + " in session " + std::to_string(c.sessions));
        if (booted) fx.Restart({}, c.scene);
        else fx.Boot({}, c.scene);
        booted = true;
        // Restart keeps the stored data, so the boosters granted in the first case would otherwise
        // still be there where -1 is expected.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetInt("SessionCounter", c.sessions);
        // Any value other than 0 works as a marker: Awake resets it in the main scene and leaves
        // it elsewhere.
        engine::PlayerPrefs::SetInt("OpenLevelTest", 7);
        engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Hammer", -1), c.granted ? 2 : -1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Torpedo", -1), c.granted ? 4 : -1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("NotFirstTime", 0), c.granted ? 1 : 0);
        // The reset depends on the scene alone, so "main" in session 2 gives 0 although no
        // boosters were granted.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("OpenLevelTest", -1), std::string(c.scene) == "main" ? 0 : 7);
    }
}
