// The level's popups and the continue/leave flow: the out-of-moves offer through the advert gate, its
// cancel, restart and the next level, the win menu's stars and booster reward, the fade behind
// several popups, the hide clip's end and the back key.
#include "engine/AnimationClip.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "game/Scripts/GameGUI/Popups/KVGameHandler.h"
#include "game/Scripts/GameGUI/Popups/MenuComplete.h"
#include "game/Scripts/GameGUI/Popups/TemplatePopups.h"
#include "game/Scripts/testing/LevelCourseFixture.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/ScriptedAdMediation.h"
#include "sdk/Scripts/Integrations/Ad/AdvertTestSupport.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Game/GameHandler.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/General/AlertManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using engine::PlayerPrefs;
using Scripts::Boosts::BoostButton;
using Scripts::GameGUI::KVGameHandler;
using Scripts::GameGUI::MenuComplete;
using Scripts::GameGUI::OutOfMoves;
using VantorSDK::Scripts::Dashboard::PlayHandler;
using VantorSDK::Scripts::Game::GameHandler;
using VantorSDK::Scripts::Helper::DisplayLevelManager;
using VantorSDK::Scripts::Integrations::Ad::AdMediator;
using Ending = platform::ads::ScriptedAdMediation::Ending;

// Counts exact matches, so a test can tell one "lose" event from two.
int Count(const std::vector<std::string>& events, const std::string& name) {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

// The level scene with the SDK's game handler, its play entry and the advert-gated buttons' handler.
class PopupFlowTest : public LevelCourseTest {
protected:
    // Both handlers are made inside StartFlow, while the scene is being built, and are null before
    // that.
    KVGameHandler* gate = nullptr;
    GameHandler* sdkGame = nullptr;
    // Scene loads of "game" after the first scene.
    int gameLoads = 0;

    // A fresh scripted mediation SDK with each flow, its adverts loaded.
    std::shared_ptr<platform::ads::ScriptedAdMediation> ads;
    // The scripted SDK is installed globally, so it is taken out before the level goes down and
    // does not reach the next test.
    void TearDown() override {
        platform::ads::AdMediationSdk::ResetForTesting();
        LevelCourseTest::TearDown();
    }

    // Builds the level around a new scripted advert SDK and returns in play with the adverts
    // ready. A failed ASSERT in here leaves only this function, not the test that called it, which
    // is one reason the tests check their pointers afterwards.
    void StartFlow(CourseOptions course = {}) {
        ads = std::make_shared<platform::ads::ScriptedAdMediation>();
        // Installed before Start, so the scene's components meet the scripted SDK from the
        // beginning.
        platform::ads::AdMediationSdk::Install(ads);
        course.scene = "game";
        // Taken before course.extras is replaced below. The caller's extras then run last, when
        // the gate and the SDK's game handler already exist.
        auto more = course.extras;
        course.extras = [this, more] {
            auto* play = engine::GameObject::Create("Play Entry")->AddComponent<PlayHandler>();
            sdkGame = engine::GameObject::Create("Game Handler")->AddComponent<GameHandler>();
            sdkGame->playHandler = play;
            gate = engine::GameObject::Create("KVGameHandler")->AddComponent<KVGameHandler>();
            if (more) more();
        };
        Start(course);
        // Registered after Start has built the first scene. The loader only counts, so a test sees
        // that a load was asked for without a new level being built.
        engine::SceneManager::RegisterScene("game", [this](engine::Scene) { ++gameLoads; });
        ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
        VantorSDK::Scripts::Integrations::Ad::testing::PrepareAdverts(*ads);
        // Waiting here keeps advert loading out of the frame counts in the tests.
        ASSERT_TRUE(fx.RunUntil([] { return VantorSDK::Scripts::Integrations::Ad::testing::AdvertsReady(); }));
    }
    // Out of moves with the target open: the offer shows.
    OutOfMoves* RunOutOfMoves() {
        // The spent counter is noticed by the level during the next frame, which moves the state
        // to Prefailed and opens the offer. The checks are EXPECTs because a function that returns
        // a value cannot use ASSERT; callers test the pointer themselves.
        moves->SetValue(0);
        fx.Frame();
        EXPECT_EQ(State(), GameState::Prefailed);
        auto* offer = dynamic_cast<OutOfMoves*>(popups->outOfMoves.Get());
        EXPECT_TRUE(offer && offer->IsActive());
        return offer;
    }
};

// --- the out-of-moves offer ------------------------------------------------------------------------------

TEST_F(PopupFlowTest, ContinueThroughTheAdvertGateGrantsTheMovesWhateverTheAdvertDid) {
    struct Case {
        const char* name;
        Ending ending;
    };
    // All three endings must lead to the same result: the gate grants the moves even when no
    // advert was shown.
    for (const Case& c : {Case{"not shown", Ending::NotShown}, Case{"watched", Ending::Watched},
                          Case{"dismissed", Ending::Dismissed}}) {
        SCOPED_TRACE(c.name);
        StartFlow();
        // Scripted after StartFlow, which replaces the SDK object for each case.
        ads->ScriptEnding(c.ending);
        OutOfMoves* offer = RunOutOfMoves();
        ASSERT_NE(offer, nullptr);
        // Four differs from the default of five, so the counter below shows that the offer's own
        // field was used.
        offer->movesRewarded = 4;
        offer->WatchAdToContinue();
        fx.Frames(3);
        EXPECT_EQ(moves->value, 4);
        EXPECT_EQ(State(), GameState::Playing);
        EXPECT_FALSE(popups->outOfMoves.IsActive());
        EXPECT_FALSE(gate->IsWaitingForContinue());
        // A second reply (the other ending, or the same again) finds nobody listening.
        PlayHandler::PostAdWatch->Raise();
        PlayHandler::OnAdDismissed->Raise();
        // A listener left behind would have added four more and given 8.
        EXPECT_EQ(moves->value, 4);
        EXPECT_EQ(Count(lifecycle->events, "lose"), 0);
        fx.Shutdown();
    }
}

TEST_F(PopupFlowTest, ContinueForCoinsChargesThePriceAndAFailedPurchaseLeavesTheOfferOpen) {
    // The price is 12 and the purchase adds 5 moves; the numbers below follow from these two.
    StartFlow({.gameSettings = R"({"failAttempts": 1, "continuePrice": 12, "movesContinue": 5,
        "fallingCurve": {"keys": [{"time": 0, "value": 10}, {"time": 1, "value": 10}]}})"});
    // One coin short of the price: the purchase must fail, take nothing and leave the state as it
    // was.
    PlayerPrefs::SetInt("coins", 11);
    OutOfMoves* offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    offer->BuyContinue();
    EXPECT_TRUE(offer->IsActive());
    EXPECT_EQ(State(), GameState::Prefailed);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 11);
    PlayerPrefs::SetInt("coins", 20);
    offer->BuyContinue();
    // 20 coins less the price of 12 leave 8, and the counter goes from 0 to 5.
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 8);
    EXPECT_EQ(moves->value, 5);
    EXPECT_EQ(State(), GameState::Playing);
    // No frame has passed, so the offer still exists; Hide marks it at once and destroys it a
    // second later.
    EXPECT_FALSE(offer->IsActive());
}

TEST_F(PopupFlowTest, AGateLeftWithoutAReplyDropsItsListenersWithTheScene) {
    StartFlow();
    // With this ending no reply comes, so the gate is still waiting after the frames below.
    ads->ScriptEnding(Ending::Held);
    OutOfMoves* offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    offer->WatchAdToContinue();
    fx.Frames(2);
    EXPECT_TRUE(gate->IsWaitingForContinue());
    // Compared as a difference, since other objects may listen to the same event.
    const size_t listening = PlayHandler::PostAdWatch->Count();
    // The player goes to the dashboard meanwhile: the handler goes with its scene, and no reply reaches it.
    engine::Object::DestroyImmediate(gate->gameObject());
    EXPECT_EQ(PlayHandler::PostAdWatch->Count(), listening - 1);
    PlayHandler::PostAdWatch->Raise();
    PlayHandler::OnAdDismissed->Raise();
    // The replies found no listener: no moves were added and the offer's state still stands.
    EXPECT_EQ(moves->value, 0);
    EXPECT_EQ(State(), GameState::Prefailed);
}

// Cancel ends the level only once the offer has hidden, however its hide clip runs.
TEST_F(PopupFlowTest, CancelLosesOnlyAfterTheOfferHasHiddenWithOneLoss) {
    // The loss is due at the earlier of the clip's end and the destroy delay of 1 s: no clip gives
    // 1.0, a 0.5 s clip gives 0.5, and a 2 s clip is cut off at 1.0.
    struct Case {
        const char* name;
        float hideClip; // 0: no hide clip
        double lostAfter;
    };
    for (const Case& c : {Case{"no hide clip", 0, 1.0}, Case{"a short hide clip", 0.5f, 0.5},
                          Case{"a hide clip longer than the destroy delay", 2.0f, 1.0}}) {
        SCOPED_TRACE(c.name);
        StartFlow();
        OutOfMoves* offer = RunOutOfMoves();
        ASSERT_NE(offer, nullptr);
        // Builds the smallest animator that can hide: a still "Shown" state and a "Hide" state
        // reached by the trigger Popup::Hide sets. The clip's event sits at its very end, under
        // the name Popup::Awake registers.
        if (c.hideClip > 0) {
            auto* clip = engine::AnimationClip::Create("hide", c.hideClip);
            clip->AddEvent({c.hideClip, "OnHideEvent"});
            auto* animator = offer->gameObject()->AddComponent<engine::Animator>();
            const int layer = animator->AddLayer("Base Layer");
            animator->AddState(layer, "Shown", {}, 0.0f);
            animator->AddState(layer, "Hide", {clip});
            animator->AddTransition(layer, "", "Hide", "hide");
            offer->animator = animator;
        }
        int hidden = 0;
        // Joins the offer's own callbacks, so it counts how often they are run.
        offer->OnHide([&hidden] { ++hidden; });
        offer->CancelContinue();
        offer->CancelContinue(); // a second press changes nothing
        // Stops eight frames before the loss is due; the sixteen frames below end eight frames
        // after it. The margin absorbs rounding of times to frames.
        fx.Frames(FramesFor(c.lostAfter) - 8);
        EXPECT_EQ(State(), GameState::Prefailed) << "lost before the offer had hidden";
        fx.Frames(16);
        EXPECT_EQ(State(), GameState::GameOver);
        EXPECT_EQ(hidden, 1);
        EXPECT_TRUE(popups->lose.IsActive());
        // Runs well past the end of the 2 s clip as well, so a second run of the callbacks or a
        // second loss would show up here.
        fx.Frames(FramesFor(2));
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(Count(lifecycle->events, "lose"), 1);
        EXPECT_EQ(State(), GameState::GameOver);
        fx.Shutdown();
    }
}

TEST_F(PopupFlowTest, RestartGoesThroughTheGateAndReloadsTheLevel) {
    StartFlow();
    OutOfMoves* offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    offer->CancelContinue();
    // The offer has no hide clip here, so its callbacks wait for the destroy after 1 s; the extra
    // tenth lets the loss happen.
    fx.Frames(FramesFor(1.1));
    ASSERT_EQ(State(), GameState::GameOver);
    // The restart is asked for by the lose menu, which by now has opened in the offer's place.
    popups->lose->RestartLevel();
    fx.Frames(2);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "KVGameHandler: OnWatchedAdRestart"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "restartedLevel = 1"));
    EXPECT_EQ(gameManager->restartedLevel, 1);
    // Exactly one reload: the restart must not ask for the scene twice.
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(PopupFlowTest, PlayAgainFromTheWinMenuLoadsTheNextLevelOnceTheMenuHasHidden) {
    StartFlow({.extras = [this] {
        // A known starting level makes the step to 2 below checkable.
        DisplayLevelManager::SetCurrentLevel(1);
        auto* menu = engine::GameObject::Create("win", popups->transform());
        // Switched off before the component is added, so the slot holds a closed scene popup until
        // the win shows it.
        menu->SetActive(false);
        popups->win = menu->AddComponent<MenuComplete>();
    }});
    levelManager->SetGameState(GameState::Win);
    EXPECT_EQ(DisplayLevelManager::currentLevel(), 2); // advanced by the SDK's game handler on the win
    auto* menu = dynamic_cast<MenuComplete*>(popups->win.Get());
    ASSERT_NE(menu, nullptr);
    menu->Next();
    // Two frames are enough for the gate's answer but far less than the menu's hide, so the load
    // must still be pending.
    fx.Frames(2);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "KVGameHandler: OnWatchedAdPlayAgain"));
    EXPECT_EQ(gameLoads, 0) << "the next level came before the menu had hidden";
    // Another second passes the destroy delay, and the load queued as a hide callback runs.
    fx.Frames(FramesFor(1));
    EXPECT_EQ(gameLoads, 1);
}

// --- the win menu ----------------------------------------------------------------------------------------

TEST_F(PopupFlowTest, TheWinMenuShowsTheEarnedStarsAndAThreeStarWinRewardsAnOpenBooster) {
    struct Case {
        const char* name;
        int score;
        std::vector<bool> locked; // one booster button per entry
        int shownStars;
        bool rewarded;
    };
    // Three conditions decide the reward: two stars give none, three stars with nothing but locked
    // boosters give none, and three stars with at least one open booster give one.
    for (const Case& c : {Case{"two stars", 250, {false, false}, 2, false},
                          Case{"three stars, every booster locked", 300, {true, true}, 3, false},
                          Case{"three stars, open boosters", 320, {true, false, false}, 3, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<engine::GameObject*> stars;
        std::vector<BoostButton*> buttons;
        engine::Image* icon = nullptr;
        StartFlow({.extras = [&] {
            auto* object = engine::GameObject::CreateUI("win", popups->transform());
            object->SetActive(false);
            auto* menu = object->AddComponent<MenuComplete>();
            // Filled through the menu's own array, so the number of star objects follows its size.
            for (size_t i = 0; i < menu->stars.size(); ++i) {
                stars.push_back(engine::GameObject::Create("star" + std::to_string(i + 1), object->transform()));
                menu->stars[i] = stars.back();
            }
            icon = engine::GameObject::CreateUI("reward", object->transform())->AddComponent<engine::Image>();
            icon->gameObject()->SetActive(false);
            menu->boosterRewardIcon = icon;
            popups->win = menu;
            for (size_t i = 0; i < c.locked.size(); ++i) {
                auto* buttonObject = engine::GameObject::Create("booster " + std::to_string(i));
                buttonObject->SetTag("Booster");
                // The child named "lock" is what marks a booster as locked: active means locked,
                // inactive means open.
                engine::GameObject::Create("lock", buttonObject->transform())->SetActive(c.locked[i]);
                auto* button = buttonObject->AddComponent<BoostButton>();
                // Each button gets its own type, because the count is stored under the type's name
                // and equal types would share one stored value.
                button->boostType = static_cast<BoostType>(3 + i);
                button->SetCount(2); // stored: an enabled button reads its count from the store
                buttons.push_back(button);
            }
        }});
        // The score has to stand before the state changes to Win, as the menu shows the stars
        // earned at that point.
        score->SetValue(c.score);
        levelManager->SetGameState(GameState::Win);
        auto shown = [&] {
            return static_cast<int>(std::count_if(stars.begin(), stars.end(), [](auto* s) { return s->activeSelf(); }));
        };
        // Right after the win no star is visible yet; they come one by one with the timeline.
        EXPECT_EQ(shown(), 0);
        // The menu's timeline starts in the frame after the win; its first flight ends after 0.5 s.
        fx.Frames(FramesFor(0.5) + 2);
        EXPECT_EQ(shown(), 1);
        // Leaves time for the remaining stars; with two earned, the third must stay hidden.
        fx.Frames(FramesFor(1.2));
        EXPECT_EQ(shown(), c.shownStars);
        auto* menu = dynamic_cast<MenuComplete*>(popups->win.Get());
        ASSERT_NE(menu, nullptr);
        int given = 0;
        // The reward is random, so the buttons are counted instead of expecting a certain one: a
        // rewarded button goes from 2 to 3, the others stay at 2.
        for (auto* button : buttons) {
            if (button->count == 3) {
                ++given;
                EXPECT_EQ(PlayerPrefs::GetInt(rt::EnumToString(button->boostType), 0), 3) << "stored";
                // The menu must remember the same button whose count went up.
                EXPECT_EQ(menu->rewardedBooster.Get(), button);
            } else {
                EXPECT_EQ(button->count, 2);
            }
        }
        // Also catches a reward handed to two buttons, which the checks inside the loop would
        // accept only if the menu named both.
        EXPECT_EQ(given, c.rewarded ? 1 : 0);
        EXPECT_EQ(icon->gameObject()->activeSelf(), c.rewarded);
        EXPECT_EQ(fx.HasLine(engine::LogType::Log, "MenuComplete: Give random booster"), c.rewarded);
        fx.Shutdown();
    }
}

// --- the fade and the back key ---------------------------------------------------------------------------

TEST_F(PopupFlowTest, HidingOneOfTwoOpenPopupsKeepsTheBackgroundFaded) {
    engine::Image* fader = nullptr;
    StartFlow({.extras = [&] {
        fader = engine::GameObject::CreateUI("Fader")->AddComponent<engine::Image>();
        // Clear and switched off, the state FadeOut leaves behind, so the popups' own FadeIn has
        // to bring it up.
        fader->SetColor({0, 0, 0, 0});
        fader->gameObject()->SetActive(false);
        popups->fader = fader;
    }});
    // The start popup still shows; the offer opens over it.
    ASSERT_TRUE(popups->play2.IsActive());
    RunOutOfMoves();
    fx.Frames(FramesFor(1));
    EXPECT_TRUE(fader->gameObject()->activeSelf());
    // The fade takes 1 s to reach the manager's alpha of 0.75.
    EXPECT_FLOAT_EQ(fader->color().a, 0.75f);
    // Two popups are active, so PopupCount gives 2 inside Hide and no fade-out starts.
    popups->play2->Hide();
    // Longer than both the fade and the destroy delay, so a fade-out started by mistake would be
    // finished and visible here.
    fx.Frames(FramesFor(1.2));
    EXPECT_TRUE(fader->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(fader->color().a, 0.75f);
    EXPECT_TRUE(popups->IsAnyPopupOpen());
    // Now a single popup is left, the count is 1 and the background may clear.
    popups->outOfMoves->Hide();
    fx.Frames(FramesFor(1.2));
    EXPECT_FLOAT_EQ(fader->color().a, 0.0f);
    // Switching the object off belongs to the fade's completion, so this also shows that the tween
    // ran to its end.
    EXPECT_FALSE(fader->gameObject()->activeSelf());
    EXPECT_FALSE(popups->IsAnyPopupOpen());
}

TEST_F(PopupFlowTest, TheBackKeyGoesToTheLastPopupElseInPlayToTheLeavePromptElseNowhere) {
    struct Case {
        const char* name;
        bool offerOpen;
        GameState state;
        bool leavePrompt;
        GameState after;
    };
    // In the first case the offer's back button cancels it, which ends in GameOver. In play the
    // key only prompts and the level goes on, and while paused it changes nothing.
    for (const Case& c : {Case{"the offer is the last popup", true, GameState::Prefailed, false, GameState::GameOver},
                          Case{"no popup, in play", false, GameState::Playing, true, GameState::Playing},
                          Case{"no popup, paused", false, GameState::Pause, false, GameState::Pause}}) {
        SCOPED_TRACE(c.name);
        StartFlow();
        popups->debugSettings->Back = engine::KeyCode::Escape;
        // The start popup has to go first; while active it would be the last popup and take the
        // key itself.
        popups->play2->Hide();
        fx.Frames(FramesFor(1.2));
        if (c.offerOpen) RunOutOfMoves();
        else levelManager->SetGameState(c.state);
        // The manager acts when the key is released, so the frames below must cover both the press
        // and the release.
        engine::Input::QueueKeyPress(engine::KeyCode::Escape);
        fx.Frames(3);
        auto* alerts = VantorSDK::Scripts::Popups::AlertManager::IsCreated()
                           ? VantorSDK::Scripts::Popups::AlertManager::Instance()
                           : nullptr;
        // A prompt that is still waiting in the queue counts as well as one on screen.
        const bool prompted = alerts && (alerts->CurrentAlert() || !alerts->Queue().empty());
        EXPECT_EQ(prompted, c.leavePrompt);
        // Gives the cancelled offer its second to hide, after which the level is lost; the other
        // cases must keep their state all this time.
        fx.Frames(FramesFor(1.1));
        EXPECT_EQ(State(), c.after);
        fx.Shutdown();
    }
}

// --- the template's shops ---------------------------------------------------------------------------------

TEST_F(PopupFlowTest, TheTemplatesShopsListPacksLargestFirstAndGiveCoinsAndLives) {
    using Scripts::GameGUI::LifeShop;
    using Scripts::GameGUI::ShopPopup;
    // Written before StartFlow, so the shop finds it while the scene is built. The packs are
    // deliberately out of order; the list must come out as 1000, 500, 100.
    fx.WriteResource("Settings/ShopSettings.json", R"({"coinsProducts": [
        {"count": 100, "price": 0.99}, {"count": 1000, "price": 4.99}, {"count": 500, "price": 2.99}]})");
    ShopPopup* shop = nullptr;
    LifeShop* lives = nullptr;
    StartFlow({.gameSettings = R"({"failAttempts": 1, "coinsReward": 15, "CapOfLife": 5, "refillLifeCost": 30,
        "fallingCurve": {"keys": [{"time": 0, "value": 10}, {"time": 1, "value": 10}]}})",
               .extras = [&] {
                   shop = engine::GameObject::Create("CoinShop", popups->transform())->AddComponent<ShopPopup>();
                   lives = engine::GameObject::Create("LifeShop", popups->transform())->AddComponent<LifeShop>();
               }});
    std::vector<int> counts;
    for (const auto& product : shop->products) counts.push_back(product.count);
    EXPECT_EQ(counts, (std::vector<int>{1000, 500, 100}));
    PlayerPrefs::SetInt("coins", 20);
    shop->OnRewarded();
    // 20 coins and the coinsReward of 15 make 35.
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 35);

    struct Case {
        const char* name;
        int coins;
        bool byAdvert;
        int coinsAfter, livesAfter;
        bool open;
    };
    // A refill costs 30 and fills the lives up to the cap of 5. With 29 coins nothing changes and
    // the shop stays open; 35 coins leave 5; the advert gives the same lives and leaves the 3
    // coins alone.
    for (const Case& c : {Case{"too few coins", 29, false, 29, 1, true}, Case{"for coins", 35, false, 5, 5, false},
                          Case{"by advert", 3, true, 3, 5, false}}) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt("coins", c.coins);
        PlayerPrefs::SetInt("life", 1);
        // Each case needs its own shop, since a successful one is already hiding and will be
        // destroyed.
        auto* shopObject = engine::GameObject::Create(std::string("LifeShop ") + c.name, popups->transform());
        lives = shopObject->AddComponent<LifeShop>();
        lives->Show();
        if (c.byAdvert) lives->OnRewarded();
        else lives->BuyLife();
        EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), c.coinsAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("life", 0), c.livesAfter);
        // Checked without running a frame: a shop that has served the player counts as closed from
        // the moment Hide is called.
        EXPECT_EQ(lives->IsActive(), c.open);
    }
}

} // namespace
} // namespace Tessary::Testing
