/*
 * Checks the lifecycle events from the outside: which events a call raises, in what order, what is
 * logged and which instance counts. The fixture boots a fresh engine and one manager for each
 * test; Record then subscribes to the events and writes each raise as text into one list, which
 * the tests compare with the expected names. Destruction through Destroy takes effect in a frame,
 * so those tests call fx.Frame() before they look at the result. The popup tests drive
 * NotificationCenterPopups directly to hold and release a continue.
 */
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace VantorSDK::Scripts;
using Dashboard::NotificationCenter::NotificationCenterPopups;
using Game::PlatformGameManager;
using Game::PlatformGameState;
using engine::LogType;
using ::testing::ElementsAre;

namespace {

// Calls one raiser. (g++ 12's undefined-behaviour checks misreport calls through a pointer to a member
// function chosen at run time, so the table holds plain functions.)
using Raiser = void (*)(PlatformGameManager&);

// Holds the manager under test and the list that Record's listeners fill. A test that needs the
// list calls Record itself, at the moment from which raises should count.
class PlatformGameManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The engine must be up before the first object is created in it.
        fx.Boot();
        manager = Create("Lifecycle");
    }
    // Adding the component runs its Awake, so the returned manager is the current instance as soon
    // as this returns.
    static PlatformGameManager* Create(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<PlatformGameManager>();
    }
    // Records every raise of the thirteen events as its name.
    void Record() {
        // Pairs an event with the short name that the expectations use; the state event has other
        // arguments and is subscribed separately below.
        struct Named {
            rt::Event<>* event;
            const char* name;
        };
        const Named all[] = {{&*PlatformGameManager::OnGameLoaded, "Loaded"},
                             {&*PlatformGameManager::OnGameStart, "Start"},
                             {&*PlatformGameManager::OnGamePlaying, "Playing"},
                             {&*PlatformGameManager::OnGamePause, "Pause"},
                             {&*PlatformGameManager::OnGameWin, "Win"},
                             {&*PlatformGameManager::OnGameLose, "Lose"},
                             {&*PlatformGameManager::OnGameForfeit, "Forfeit"},
                             {&*PlatformGameManager::OnGameComplete, "Complete"},
                             {&*PlatformGameManager::OnGameReward, "Reward"},
                             {&*PlatformGameManager::OnGameContinue, "Continue"},
                             {&*PlatformGameManager::OnGameLeave, "Leave"},
                             {&*PlatformGameManager::OnGameStopMusic, "StopMusic"}};
        // Each lambda owns a copy of its name and points to the fixture's list. A second call of
        // Record in one run would write each name twice.
        for (const auto& n : all) *n.event += rt::Delegate<>([this, name = std::string(n.name)] { raised.push_back(name); });
        PlatformGameManager::OnGameStateChanged += rt::Delegate<PlatformGameState, PlatformGameState>(
            [this](PlatformGameState now, PlatformGameState old) {
                // The new state comes first, as in the event: going from None to Playing gives
                // "Changed(Playing, None)".
                raised.push_back(std::string("Changed(") + rt::EnumToString(now) + ", " + rt::EnumToString(old) + ")");
            });
    }
    // Lines that hold the text (the logging facade colours its lines).
    size_t Lines(const std::string& text) const {
        // Searches for a part of the line instead of comparing it whole, and counts a line once
        // however often the text occurs in it.
        size_t n = 0;
        for (const auto& line : fx.Messages(LogType::Log))
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    PlatformGameManager* manager = nullptr;
    std::vector<std::string> raised;
};

} // namespace

// The count of one is what the other tests build on when they check that a listener has left its
// list.
TEST_F(PlatformGameManagerTest, EveryEventStartsWithOneEmptyHandler) {
    for (auto* event : {&*PlatformGameManager::OnGameLoaded, &*PlatformGameManager::OnGameStart,
                        &*PlatformGameManager::OnGamePlaying, &*PlatformGameManager::OnGamePause,
                        &*PlatformGameManager::OnGameWin, &*PlatformGameManager::OnGameLose,
                        &*PlatformGameManager::OnGameForfeit, &*PlatformGameManager::OnGameComplete,
                        &*PlatformGameManager::OnGameReward, &*PlatformGameManager::OnGameContinue,
                        &*PlatformGameManager::OnGameLeave, &*PlatformGameManager::OnGameStopMusic})
        EXPECT_EQ(event->Count(), 1u);
    EXPECT_EQ(PlatformGameManager::OnGameStateChanged->Count(), 1u);
    // Gives each event a second handler, so the count of one after the restart shows a real reset
    // and not lists that were untouched.
    Record();
    fx.Restart(); // a new run starts from the empty handlers again
    EXPECT_EQ(PlatformGameManager::OnGameWin->Count(), 1u);
    // The restart also clears the static reference to the manager made in SetUp.
    EXPECT_EQ(PlatformGameManager::Instance(), nullptr);
}

// The switch and the cleanup happen at different times: the newer instance is current at once,
// while the older component is still there until the frame has run.
TEST_F(PlatformGameManagerTest, TheNewestInstanceWinsAndTheOlderGivesUpItsComponentOnly) {
    auto* older = manager;
    auto* olderObject = older->gameObject();
    auto* newer = Create("Lifecycle 2");
    EXPECT_EQ(PlatformGameManager::Instance(), newer);
    fx.Frame();
    EXPECT_EQ(olderObject->GetComponent<PlatformGameManager>(), nullptr);
    // Another component could share the older object, so only the manager may go.
    EXPECT_FALSE(olderObject->IsDestroyRequested());
    EXPECT_EQ(PlatformGameManager::Instance(), newer);
}

// Runs the raisers one after another on the same manager and clears the list and the log between
// them, so a case cannot pass on what an earlier one left.
TEST_F(PlatformGameManagerTest, EachRaiserLogsItsLineAndRaisesOnlyItsEventLeavingTheState) {
    // The three parts belong together: the call, the text it must log and the short name Record
    // writes for its event.
    struct Case {
        Raiser raise;
        const char* line;
        const char* event;
    };
    const Case cases[] = {
        {[](PlatformGameManager& m) { m.GameLoaded(); }, "PlatformGameManager: GameLoaded()", "Loaded"},
        {[](PlatformGameManager& m) { m.GameStart(); }, "PlatformGameManager: GameStart()", "Start"},
        {[](PlatformGameManager& m) { m.GamePlaying(); }, "PlatformGameManager: GamePlaying()", "Playing"},
        {[](PlatformGameManager& m) { m.GamePause(); }, "PlatformGameManager: GamePause()", "Pause"},
        {[](PlatformGameManager& m) { m.GameWin(); }, "PlatformGameManager: GameWin()", "Win"},
        {[](PlatformGameManager& m) { m.GameLose(); }, "PlatformGameManager: GameLose()", "Lose"},
        {[](PlatformGameManager& m) { m.GameForfeit(); }, "PlatformGameManager: GameForfeit()", "Forfeit"},
        {[](PlatformGameManager& m) { m.GameComplete(); }, "PlatformGameManager: GameComplete()", "Complete"},
        {[](PlatformGameManager& m) { m.GameReward(); }, "PlatformGameManager: GameReward()", "Reward"},
        {[](PlatformGameManager& m) { m.GameLeave(); }, "PlatformGameManager: GameLeave()", "Leave"},
        {[](PlatformGameManager& m) { m.GameStopMusic(); }, "PlatformGameManager: GameStopMusic()", "StopMusic"},
        {[](PlatformGameManager& m) { m.GameContinue(); }, "PlatformGameManager: GameContinue()", "Continue"},
    };
    // Set before Record so that this change is not recorded. Playing differs from the initial
    // None, so a raiser that reset the state would show. The GameContinue case raises at once
    // because no user data manager exists here.
    manager->SetGameStatus(PlatformGameState::Playing);
    Record();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        raised.clear();
        fx.ClearLines();
        c.raise(*manager);
        EXPECT_THAT(raised, ElementsAre(c.event)); // no state change either
        EXPECT_EQ(Lines(c.line), 1u);
        EXPECT_EQ(manager->GameStatus(), PlatformGameState::Playing);
    }
}

// Separates the two effects of SetGameStatus: the log line depends on the value alone, the event
// on a difference from the value before.
TEST_F(PlatformGameManagerTest, SettingTheStateLogsEveryTimeAndRaisesOnlyRealChanges) {
    struct Case {
        const char* name;
        std::vector<PlatformGameState> sets;
        size_t lines; // "GameState =>" lines
        std::vector<std::string> raised;
    };
    using S = PlatformGameState;
    // Setting Playing twice logs two lines but raises once, since the second call finds Playing
    // already stored. PrePlay logs nothing and still raises; None on a new instance does neither.
    const Case cases[] = {
        {"Playing twice", {S::Playing, S::Playing}, 2, {"Changed(Playing, None)"}},
        {"PrePlay from None", {S::PrePlay}, 0, {"Changed(PrePlay, None)"}},
        {"None again", {S::None}, 0, {}},
        {"Pause, Win, Lose", {S::Pause, S::Win, S::Lose}, 3,
         {"Changed(Pause, None)", "Changed(Win, Pause)", "Changed(Lose, Win)"}},
    };
    Record();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager starts at None, which is why the first change of each case names None as
        // the old state.
        auto* fresh = Create(c.name);
        raised.clear();
        fx.ClearLines();
        for (auto state : c.sets) fresh->SetGameStatus(state);
        EXPECT_EQ(Lines("PlatformGameManager: GameState => "), c.lines);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(fresh->GameStatus(), c.sets.back());
    }
    // The log was last cleared before the final case, so this counts the single Lose of that case.
    EXPECT_EQ(Lines("PlatformGameManager: GameState => Lose"), 1u);
}

// Puts the broken listener between two working ones: "before" shows that the order is kept,
// "after" that the loop went on past the exception. The state event gets the same check, as it
// passes arguments and does not go through Report.
TEST_F(PlatformGameManagerTest, AFailingListenerIsLoggedAndTheOthersOfThatRaiseStillRun) {
    std::vector<std::string> order;
    PlatformGameManager::OnGameWin += rt::Delegate<>([&] { order.push_back("before"); });
    // The second argument names the listener, and the log line expected below contains that name.
    PlatformGameManager::OnGameWin += rt::Delegate<>([&] { throw std::runtime_error("listener broke"); }, "Broken");
    PlatformGameManager::OnGameWin += rt::Delegate<>([&] { order.push_back("after"); });
    PlatformGameManager::OnGameStateChanged += rt::Delegate<PlatformGameState, PlatformGameState>(
        [](PlatformGameState, PlatformGameState) { throw std::runtime_error("state listener broke"); });
    PlatformGameManager::OnGameStateChanged +=
        rt::Delegate<PlatformGameState, PlatformGameState>([&](PlatformGameState, PlatformGameState) {
            order.push_back("state");
        });

    EXPECT_NO_THROW(manager->GameWin());
    EXPECT_NO_THROW(manager->SetGameStatus(PlatformGameState::Playing));
    // One entry from each working listener in the order of the raises: two from GameWin, then one
    // from SetGameStatus.
    EXPECT_THAT(order, ElementsAre("before", "after", "state"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "listener broke"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "PlatformGameManager.OnGameWin listener Broken"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "state listener broke"));
}

// The first GameLose shows that the listener works while its object lives, so calls stands at 1.
// The second one must leave it there.
TEST_F(PlatformGameManagerTest, AListenerWhoseObjectIsGoneIsSkippedAndDropped) {
    auto* listener = engine::GameObject::Create("Listener");
    int calls = 0;
    // The delegate is tied to the object passed as its owner; a plain lambda would have no object
    // whose end could be noticed.
    PlatformGameManager::OnGameLose += rt::Delegate<>::WithKey(listener, 1, [&] { ++calls; });
    manager->GameLose();
    // Destroys at once, so the next raise meets the dead listener without a frame in between.
    engine::Object::DestroyImmediate(listener);
    manager->GameLose();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PlatformGameManager::OnGameLose->Count(), 1u); // the empty handler only
}

// Raises through the static Raise, as callers without a manager at hand do, first with an instance
// and then without.
TEST_F(PlatformGameManagerTest, ARaiseWithoutALiveInstanceLogsAnErrorAndRaisesNothing) {
    Record();
    PlatformGameManager::Raise<&PlatformGameManager::GameWin>();
    EXPECT_THAT(raised, ElementsAre("Win"));

    engine::Object::Destroy(manager->gameObject()); // its scene object goes, as when a scene unloads
    fx.Frame();
    EXPECT_EQ(PlatformGameManager::Instance(), nullptr);
    // Takes out the "Win" of the live raise, so that the list can prove that the next two raised
    // nothing.
    raised.clear();
    PlatformGameManager::Raise<&PlatformGameManager::GameWin>();
    PlatformGameManager::Raise<&PlatformGameManager::GamePause>();
    EXPECT_TRUE(raised.empty());
    // The raiser's name in this text comes from the template argument, so two raisers are tried to
    // show that it follows the call.
    EXPECT_TRUE(fx.HasLine(LogType::Error, "PlatformGameManager: GameWin() called without an instance"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "PlatformGameManager: GamePause() called without an instance"));
}

// Goes through the three ways a continue can take, in an order that matters: each step creates a
// service that the step before needed to be absent.
TEST_F(PlatformGameManagerTest, AContinueWaitsForTheLastPopupOnlyWhenOneIsDisplayed) {
    Record();
    // No user data manager: at once, and no popup check is made.
    manager->GameContinue();
    EXPECT_THAT(raised, ElementsAre("Continue"));
    EXPECT_FALSE(NotificationCenterPopups::IsCreated());

    // A user data manager without popup messages: at once.
    Data::UserDataManager::Instance();
    raised.clear();
    manager->GameContinue();
    EXPECT_THAT(raised, ElementsAre("Continue"));

    // A popup on screen: each continue is held, and each is raised once when the last popup closes.
    auto* popups = NotificationCenterPopups::Instance();
    // Puts the popups into the displayed state without real messages, which is what CheckForPopups
    // asks for.
    popups->BeginShowingPopUps();
    raised.clear();
    manager->GameContinue();
    manager->GameContinue();
    EXPECT_TRUE(raised.empty());
    // Closing runs both held subscriptions, and each takes itself out before it raises, hence two
    // entries.
    popups->EndShowingPopUps(true);
    EXPECT_THAT(raised, ElementsAre("Continue", "Continue"));
    EXPECT_EQ(popups->AllPopUpsClosed.Count(), 1u); // both took themselves out again
    // A second round of popups must find nothing held: the list stays at two entries.
    popups->BeginShowingPopUps();
    popups->EndShowingPopUps(true);
    EXPECT_EQ(raised.size(), 2u);
}

// The popups outlive the manager here, so its OnDestroy has to take the held continue out of their
// event.
TEST_F(PlatformGameManagerTest, AContinueHeldWhenItsInstanceIsDestroyedIsDropped) {
    Data::UserDataManager::Instance();
    auto* popups = NotificationCenterPopups::Instance();
    popups->BeginShowingPopUps();
    Record();
    manager->GameContinue();
    engine::Object::Destroy(manager->gameObject());
    fx.Frame();
    popups->EndShowingPopUps(true);
    EXPECT_TRUE(raised.empty());
    // Silence alone would not be enough, since the held delegate does nothing once its manager is
    // gone. The count shows that no entry stays behind.
    EXPECT_EQ(popups->AllPopUpsClosed.Count(), 1u);
}

TEST_F(PlatformGameManagerTest, BattleCompleteIsNotAvailableInThisGame) {
    try {
        manager->BattleComplete();
        // Reached only when nothing was thrown. A plain throw check would not let the message be
        // compared.
        FAIL() << "no failure";
    } catch (const rt::NotImplementedException& e) {
        EXPECT_EQ(e.Message(), "call this only in battle mode (used to display banner ads)");
    }
}

// Follows the status through three stages: a live instance, a newer one that replaces it, and no
// instance at all.
TEST_F(PlatformGameManagerTest, TheStatusOutlivesItsInstanceForReadersAcrossScenes) {
    EXPECT_EQ(PlatformGameManager::CurrentGameStatus(), PlatformGameState::None);
    manager->SetGameStatus(PlatformGameState::Playing);
    EXPECT_EQ(PlatformGameManager::CurrentGameStatus(), PlatformGameState::Playing);
    manager = Create("Newer"); // the newest instance wins (the older gives up its component); its status counts
    fx.Frame();
    // The older instance's Playing is not carried over: while an instance lives, its own field is
    // read, and the newer one still has None.
    EXPECT_EQ(PlatformGameManager::CurrentGameStatus(), PlatformGameState::None);
    manager->SetGameStatus(PlatformGameState::Win);
    engine::Object::Destroy(manager->gameObject());
    fx.Frame();
    // Stops the test if an instance is left, because the next check would then read its field and
    // not the remembered value.
    ASSERT_EQ(PlatformGameManager::Instance(), nullptr);
    EXPECT_EQ(PlatformGameManager::CurrentGameStatus(), PlatformGameState::Win); // the last instance's, not a dead one
}
