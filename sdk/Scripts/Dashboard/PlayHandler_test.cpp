/*
 * Runs the play entry's advert step from ShowAd to its end and checks which events come out, in
 * what order and in which scene. The tests boot a small app into a named scene, put an advert SDK
 * in place that either obeys the test or keeps its own timing, then advance frames by hand. What
 * happens is gathered in order, first in a plain list, later from the console log, where events
 * and plugin lines share one sequence. The static events and the waiting flag are shared by all
 * play entries, so the tests that go through several cases shut the app down before each one. The
 * last test covers the play-choice popup's slide instead.
 */
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Registration.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "platform/ads/LocalAdMediation.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/ScriptedAndroidNative.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "sdk/Scripts/Dashboard/iOSEntryPopup.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Integrations/Ad/AdvertBackendTestFixture.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace VantorSDK::Scripts;
using Dashboard::PlayHandler;
using Dashboard::iOSEntryPopup;
using Game::PlatformGameManager;
using Game::PlatformGameState;
using Integrations::Ad::AdMediator;
using ::testing::ElementsAre;
using Json = nlohmann::ordered_json;

namespace {

class PlayHandlerTest : public FirebaseScripts::backendtest::AdvertBackendTestFixture {
protected:
    // The backend and the advert SDK are put in place before the services are created and the
    // scene is booted, so that nothing starts up against those of an earlier run. A test that
    // boots more than once calls fx.Shutdown() first.
    void BootIn(const char* scene) {
        platform::backend::FirebaseApp::Create(backend);
        // A fresh scripted SDK with each run: it shows no advert until told.
        ads = std::make_shared<platform::ads::ScriptedAdMediation>();
        platform::ads::AdMediationSdk::Install(ads);
        LetAdvertPlayersLeave(*ads);
        fx.Create();
        VantorSDK::RegisterTemplates();
        engine::SceneManager::RegisterScene(scene, [](engine::Scene) {});
        fx.Boot({}, scene);
        play = engine::GameObject::Create("Play Entry")->AddComponent<PlayHandler>();
        for (auto* event : {&PlayHandler::PostAdWatch, &PlayHandler::OnAdDismissed}) {
            // The name is captured by value because the delegate outlives this pass of the loop.
            const std::string name = event == &PlayHandler::PostAdWatch ? "PostAdWatch" : "OnAdDismissed";
            *event += rt::Delegate<>([this, name] { raised.push_back(name); });
        }
    }
    PlayHandler* play = nullptr;
    // Event names in the order they were raised. BootIn does not empty the list, so a test that
    // boots repeatedly clears it itself.
    std::vector<std::string> raised;
};

} // namespace

// No advert is loaded here, so ShowAd has to end the step before it returns: the checks follow
// without a single frame in between.
TEST_F(PlayHandlerTest, AnAdvertNotShownEndsTheStepAtOnceWhereThePlayGoesOn) {
    struct Case {
        const char* scene;
        bool fromDashboard;
        bool postAdWatch;
    };
    // Only the dashboard depends on the flag. It raises nothing by default and PostAdWatch with
    // PostAdWatchFromDashboard set, while the other scenes go on without it.
    const Case cases[] = {{"loading", false, true},
                          {"game", false, true},
                          {"game1", false, true},
                          {"dashboard", false, false},
                          {"dashboard", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.fromDashboard ? " (post from dashboard)" : ""));
        fx.Shutdown();
        raised.clear();
        BootIn(c.scene);
        play->PostAdWatchFromDashboard = c.fromDashboard;
        play->ShowAd();
        EXPECT_FALSE(PlayHandler::WaitingForAdCallback());
        EXPECT_EQ(raised, c.postAdWatch ? std::vector<std::string>{"PostAdWatch"} : std::vector<std::string>{});
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "ad was not shown"));
        EXPECT_EQ(AdMediator::AdWatchComplete->Count(), 1u); // unsubscribed again: only the empty handler
    }
}

// Takes one play entry through a watched and then an unfinished advert, which also shows that the
// first step leaves nothing behind that would disturb the second.
TEST_F(PlayHandlerTest, AShownAdvertEndsByItsOutcome) {
    BootIn("game");
    auto* lifecycle = engine::GameObject::Create("Lifecycle")->AddComponent<PlatformGameManager>();
    // Starting from Playing makes the later check for Pause meaningful: only the dismissed advert
    // can have changed the status.
    lifecycle->SetGameStatus(PlatformGameState::Playing);
    ASSERT_TRUE(ReadyAdverts());
    // Held keeps the advert on screen until EndAd is called, so the state between showing and
    // outcome can be looked at.
    ads->ScriptEnding(platform::ads::ScriptedAdMediation::Ending::Held);
    auto* mediator = AdMediator::Instance();

    play->ShowAd();
    EXPECT_TRUE(PlayHandler::WaitingForAdCallback());
    EXPECT_FALSE(mediator->AdFinished());
    EXPECT_TRUE(raised.empty());
    // One advert at a time: a second is not asked of the advert SDK while the first is on screen.
    EXPECT_FALSE(mediator->ShowAd());
    EXPECT_EQ(ads->ShowCalls(), 1);
    ads->EndAd(true);
    EXPECT_THAT(raised, ElementsAre("PostAdWatch"));
    EXPECT_TRUE(mediator->AdFinished());
    EXPECT_FALSE(PlayHandler::WaitingForAdCallback());

    fx.Frame(); // the next advert loads
    play->ShowAd();
    ads->EndAd(false);
    EXPECT_THAT(raised, ElementsAre("PostAdWatch", "OnAdDismissed"));
    EXPECT_EQ(lifecycle->GameStatus(), PlatformGameState::Pause); // paused before the dismissal is told
    // EndAd answers false when no advert is showing, and no event may come from it: the list below
    // stays at two entries.
    EXPECT_FALSE(ads->EndAd(true)); // nothing on screen
    EXPECT_THAT(raised, ElementsAre("PostAdWatch", "OnAdDismissed"));

    EXPECT_TRUE(mediator->WasWatchingAd());
    // 302 frames at 60 a second are just over 5 s; the two extra frames keep the check off the
    // exact boundary.
    fx.Frames(5 * 60 + 2);
    EXPECT_FALSE(mediator->WasWatchingAd()); // 5 s after the advert ended
}

// Uses the local SDK with its own loading and playing times, instead of endings set by the test,
// to check that the mediator, the play entry and the paused game time fit together.
TEST_F(PlayHandlerTest, AGameThroughThePlayEntryOnTheLocalSdksTiming) {
    for (const auto mode : {platform::ads::LocalAdMediation::Mode::Fill, platform::ads::LocalAdMediation::Mode::Leave}) {
        const bool leaves = mode == platform::ads::LocalAdMediation::Mode::Leave;
        SCOPED_TRACE(leaves ? "the player leaves" : "watched");
        fx.Shutdown();
        auto local = std::make_shared<platform::ads::LocalAdMediation>();
        local->SetMode(mode);
        local->SetOnPlayerLeft([] { platform::android::AndroidNative::Host()->SetUserWentHome(true); });
        // The game stands still under a full-screen advert, as on a device: the play entry's time-out
        // (game time) does not run out during the advert's 15 s.
        local->SetOnCovering([](bool covering) { engine::Time::SetTimeScale(covering ? 0.0f : 1.0f); });
        platform::ads::AdMediationSdk::Install(local);
        platform::backend::FirebaseApp::Create(backend);
        fx.Create();
        VantorSDK::RegisterTemplates();
        engine::SceneManager::RegisterScene("game", [](engine::Scene) {});
        fx.Boot({}, "game");
        auto* manager = FirebaseScripts::FirebaseManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return manager->isReady; }));
        // The replies are set before the terms are agreed to, so that any backend call the
        // agreement sets off already finds its answer.
        backend->SetReply(AdMediator::kGET_AD_UNIT_ID_LIST_FUNCTION_NAME, Json{{"rewarded", "r-1"}, {"interstitial", "i-1"}, {"banner", "NA"}});
        backend->SetReply("termsAgreement", Json{{"ok", true}});
        AgreeToTerms();
        auto* play = engine::GameObject::Create("Play Entry")->AddComponent<PlayHandler>();
        std::vector<std::string> heard;
        // Four listeners write to one list, two on the play entry's events and two on the
        // mediator's, so the order between the two classes can be compared as well.
        PlayHandler::PostAdWatch += rt::Delegate<>([&] { heard.push_back("game"); });
        PlayHandler::OnAdDismissed += rt::Delegate<>([&] { heard.push_back("dismissed"); });
        AdMediator::AdWatchComplete += rt::Delegate<>([&] { heard.push_back("AdWatchComplete"); });
        AdMediator::AdWatchDismissed += rt::Delegate<>([&] { heard.push_back("AdWatchDismissed"); });
        // The SDK initialises in 0.5 s, the adverts load within 3 s.
        ASSERT_TRUE(RunUntil([] { return AdMediator::IsReady() && AdMediator::Instance()->Controller(Integrations::Ad::AdType::Rewarded)->AdReady(); },
                             engine::testing::FramesFor(4)));
        play->ShowAd();
        ASSERT_TRUE(PlayHandler::WaitingForAdCallback());
        // 16 s leave one second beyond the advert's 15 s.
        ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }, engine::testing::FramesFor(16)));
        // The wait ends as soon as anything is heard, so both events must have arrived by then:
        // the mediator's outcome first, then the play entry's own event that follows from it.
        EXPECT_EQ(heard, leaves ? (std::vector<std::string>{"AdWatchDismissed", "dismissed"})
                                : (std::vector<std::string>{"AdWatchComplete", "game"}));
    }
}

namespace {

using Ending = platform::ads::ScriptedAdMediation::Ending;

// The advert step, heard through every outcome event and the app-status plugin's lines, in order.
class PlayHandlerEndingTest : public PlayHandlerTest {
protected:
    void SetUp() override {
        PlayHandlerTest::SetUp();
        // Installed anew for each test and taken out again in TearDown before the base fixture is
        // dismantled, so the scripted platform does not leak into other tests.
        platform::android::AndroidNative::Install(native);
    }
    void TearDown() override {
        platform::android::AndroidNative::ResetForTesting();
        PlayHandlerTest::TearDown();
    }
    // With adverts, the mediator is ready and an advert of each format loaded before the step.
    void Start(const char* scene, bool fromDashboard, bool adverts = false) {
        // Shutting down first lets one test call Start many times, once for each ending. The
        // scripted platform object lives through all of them, which is why its went-home state is
        // set back by hand.
        fx.Shutdown();
        native->SetUserWentHome(false);
        BootIn(scene);
        if (adverts) { ASSERT_TRUE(ReadyAdverts()); }
        play->PostAdWatchFromDashboard = fromDashboard;
        game = engine::GameObject::Create("Lifecycle")->AddComponent<PlatformGameManager>();
        game->SetGameStatus(PlatformGameState::Playing);
        // The status is read while the event is being raised. "OnAdDismissed while Pause"
        // therefore proves that the pause came before the event and not just some time before the
        // check.
        PlayHandler::OnAdDismissed += rt::Delegate<>([this] {
            engine::Console::Log(std::string("heard: OnAdDismissed while ") + rt::EnumToString(game->GameStatus()));
        });
        PlayHandler::PostAdWatch += rt::Delegate<>([] { engine::Console::Log("heard: PostAdWatch"); });
        PlayHandler::OnAdCallbacksTimedOut += rt::Delegate<>([] { engine::Console::Log("heard: OnAdCallbacksTimedOut"); });
        // Set last, so that lines logged while booting and loading adverts are not counted as part
        // of the step.
        _from = fx.Messages().size();
    }
    // What was heard since Start, in order, with the app-status plugin's stop.
    std::vector<std::string> Heard() const {
        std::vector<std::string> heard;
        const auto messages = fx.Messages();
        for (size_t i = _from; i < messages.size(); ++i) {
            // "heard: " is 7 characters long, so "heard: PostAdWatch" becomes "PostAdWatch".
            if (auto at = messages[i].find("heard: "); at != std::string::npos) heard.push_back(messages[i].substr(at + 7));
            // This line is logged by the plugin itself and not by a listener above. Reading both
            // from the log gives their true order.
            if (messages[i].find("AppStatusPlugin: Listening [False]") != std::string::npos) heard.push_back("Listen(False)");
        }
        return heard;
    }
    // Index of the first console message that belongs to the current step.
    size_t _from = 0;
    std::shared_ptr<platform::android::ScriptedAndroidNative> native =
        std::make_shared<platform::android::ScriptedAndroidNative>();
    // Made again by each Start; a pointer kept from before belongs to the app that was shut down.
    PlatformGameManager* game = nullptr;
};

struct SceneCase {
    const char* scene;
    bool fromDashboard;
    bool goesOn; // PostAdWatch is raised where the step ends so that play goes on
};
// The dashboard stands here twice because its result turns on the flag: with it play goes on,
// without it the step ends with no PostAdWatch.
const SceneCase kScenes[] = {{"loading", false, true}, {"game1", false, true}, {"dashboard", false, false}, {"dashboard", true, true}};

std::string Trace(const SceneCase& c) { return std::string(c.scene) + (c.fromDashboard ? " (post from dashboard)" : ""); }
// Builds the expected list: Then(true, {"Listen(False)"}) gives "Listen(False)", "PostAdWatch",
// and Then(false) gives an empty list.
std::vector<std::string> Then(bool goesOn, std::vector<std::string> before = {}) {
    if (goesOn) before.push_back("PostAdWatch");
    return before;
}

// Four endings in each of four scene cases, each from a fresh Start so that flags, subscriptions
// and log positions do not carry over.
TEST_F(PlayHandlerEndingTest, EachEndingOfTheAdvertStepInEachScene) {
    for (const auto& c : kScenes) {
        SCOPED_TRACE(Trace(c));

        // Not shown.
        Start(c.scene, c.fromDashboard);
        play->ShowAd();
        // Without an advert on screen there is no stop of listening either, so PostAdWatch is the
        // most that can be heard.
        EXPECT_EQ(Heard(), Then(c.goesOn));

        // Watched: the outcome comes in the next frame.
        Start(c.scene, c.fromDashboard, true);
        ads->ScriptEnding(Ending::Watched);
        play->ShowAd();
        EXPECT_TRUE(PlayHandler::WaitingForAdCallback());
        EXPECT_TRUE(play->IsTimingOutAd());
        fx.Frames(2);
        // The app-status service stops listening as the advert closes, before the outcome is told.
        EXPECT_EQ(Heard(), Then(c.goesOn, {"Listen(False)"}));
        EXPECT_FALSE(PlayHandler::WaitingForAdCallback());
        EXPECT_FALSE(play->IsTimingOutAd());

        // Dismissed: the game is paused before it is told; play does not go on by itself.
        Start(c.scene, c.fromDashboard, true);
        ads->ScriptEnding(Ending::Dismissed);
        play->ShowAd();
        fx.Frames(2);
        EXPECT_EQ(Heard(), (std::vector<std::string>{"Listen(False)", "OnAdDismissed while Pause"}));
        EXPECT_FALSE(PlayHandler::WaitingForAdCallback());
        fx.Frames(2);
        EXPECT_FALSE(play->IsTimingOutAd()); // the time-out saw the cleared flag and ended quietly
        // 320 frames are about 5.3 s, longer than the time-out. If its routine were still alive, a
        // third entry would show up by now.
        fx.Frames(320);
        EXPECT_EQ(Heard().size(), 2u);

        // The SDK's show throws: the mediator logs it and answers that nothing was shown, with the
        // advert-in-progress flag taken back.
        Start(c.scene, c.fromDashboard, true);
        ads->ScriptEnding(Ending::Throws);
        play->ShowAd();
        // Either log type will do; what counts is that the failure's text reaches the console.
        EXPECT_TRUE(fx.HasLine(engine::LogType::Exception, "scripted advert failure") ||
                    fx.HasLine(engine::LogType::Error, "scripted advert failure"));
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "ad was not shown"));
        // The flag is kept in the player preferences, so one left at 1 would outlast this step.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(AdMediator::kAdInProgressPref), 0);
        // Unlike the plain not-shown case, the stop of listening is heard here, because the
        // mediator got as far as calling the SDK's show.
        EXPECT_EQ(Heard(), Then(c.goesOn, {"Listen(False)"}));
        EXPECT_EQ(AdMediator::AdWatchComplete->Count(), 1u); // only the empty handler
    }
}

// The advert stays on screen and reports nothing, so only the play entry's own timer can end the
// step.
TEST_F(PlayHandlerEndingTest, WithoutAnyCallbackTheStepTimesOutAfterFiveSecondsOfGameTime) {
    for (const auto& c : kScenes) {
        SCOPED_TRACE(Trace(c));
        Start(c.scene, c.fromDashboard, true);
        ads->ScriptEnding(Ending::Held);
        auto* mediator = AdMediator::Instance();
        play->ShowAd();
        ASSERT_TRUE(PlayHandler::WaitingForAdCallback());

        // While the game's time stands still the time-out does not advance.
        engine::Time::SetTimeScale(0);
        // 600 frames would be 10 s, twice the time-out, if game time were running.
        fx.Frames(600);
        EXPECT_TRUE(Heard().empty());
        engine::Time::SetTimeScale(1);
        // 295 frames are about 4.9 s, just short of the 300 that make 5 s. The time-out then has
        // to come within the next 10 frames, which pins it from both sides.
        fx.Frames(295);
        EXPECT_TRUE(Heard().empty());
        ASSERT_TRUE(RunUntil([&] { return !Heard().empty(); }, 10));
        EXPECT_EQ(Heard(), Then(c.goesOn, {"Listen(False)", "OnAdCallbacksTimedOut"}));
        EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "AdNotWatchedTimer: Timed out waiting for ad dismiss event in 5.0"));
        EXPECT_EQ(mediator->AdCallbacksTimedOutForTesting(), 1);
        // The advert's late end reaches the mediator, no longer the play entry.
        auto outcomes = [&] {
            // Leaves out the stops of listening, since the late end of the advert may log another
            // one; only events that move the game on are counted.
            auto heard = Heard();
            return std::count_if(heard.begin(), heard.end(), [](const std::string& h) { return h != "Listen(False)"; });
        };
        const auto before = outcomes();
        // True means the advert was still on screen: the time-out gives up waiting but does not
        // close it.
        ASSERT_TRUE(ads->EndAd(true));
        EXPECT_EQ(outcomes(), before);
        EXPECT_FALSE(PlayHandler::WaitingForAdCallback());
        EXPECT_FALSE(play->IsTimingOutAd());
        // Only the empty handler is left, so the late outcome finds no play entry to raise
        // PostAdWatch a second time.
        EXPECT_EQ(AdMediator::AdWatchComplete->Count(), 1u);
    }
}

TEST_F(PlayHandlerEndingTest, WithoutAnAdvertServiceTheStepEndsAsNotShown) {
    for (const auto& c : kScenes) {
        SCOPED_TRACE(Trace(c));
        Start(c.scene, c.fromDashboard);
        engine::Object::DestroyImmediate(AdMediator::Instance()->gameObject());
        // A second entry is created once the mediator is gone, because the one from BootIn could
        // already have picked it up.
        auto* other = engine::GameObject::Create("Other Entry")->AddComponent<PlayHandler>();
        other->PostAdWatchFromDashboard = c.fromDashboard;
        other->ShowAd();
        EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "PlayHandler: AdMediator is null!"));
        EXPECT_EQ(Heard(), Then(c.goesOn));
        EXPECT_EQ(AdMediator::AdWatchComplete->Count(), 1u);
    }
}

// Goes through the popup's buttons with no advert loaded, then checks the report that a new play
// entry sends when it starts.
TEST_F(PlayHandlerEndingTest, ThePopupsButtonsPlayOrCloseAndTheSceneStartIsReported) {
    Start("game", false);
    auto* button = engine::GameObject::CreateUI("Play Button")->AddComponent<engine::Button>();
    // Only the middle one of the three slots is filled, so ToggleButtons must also cope with empty
    // slots.
    play->buttons[1] = button;
    auto* popup = engine::GameObject::Create("Popup");
    play->PlayPopup = popup;
    int dismissed = 0;
    PlayHandler::OnDismissPopup += rt::Delegate<>([&] { ++dismissed; });

    play->OnWatchAdButtonPressed();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(Heard(), std::vector<std::string>{"PostAdWatch"}); // in a game scene the advert step ran
    play->OnClosePopupButtonPressed();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(popup->activeSelf());
    play->ToggleButtons(true);
    EXPECT_TRUE(button->interactable());

    // Once the backend connection is ready: "game_scene_start" with the displayed level, or the wins.
    VantorSDK::Scripts::Data::GameConfig::SetHasLevels(true);
    VantorSDK::Scripts::Helper::DisplayLevelManager::SetCurrentLevel(12);
    // The level is set before this entry exists, so the report it sends on starting can carry 12.
    auto* entry = engine::GameObject::Create("Scene Entry")->AddComponent<PlayHandler>();
    (void)entry;
    ASSERT_TRUE(RunUntil([] {
        for (const auto& record : platform::backend::FirebaseAnalytics::Events())
            if (record.Name == "game_scene_start") return true;
        return false;
    }));
    bool reported = false;
    // Looks through all records and not just the first, since the entry made by Start may have
    // sent its own. The size and name are tested before std::get, which throws if the value holds
    // another type.
    for (const auto& record : platform::backend::FirebaseAnalytics::Events())
        if (record.Name == "game_scene_start" && record.Parameters.size() == 1 &&
            record.Parameters[0].Name == "current_level" &&
            std::get<std::int64_t>(record.Parameters[0].Value) == 12)
            reported = true;
    EXPECT_TRUE(reported);
}

TEST_F(PlayHandlerEndingTest, AReusedGameSceneMakesItsButtonsInteractiveWhenALevelStarts) {
    Start("game", false);
    auto* object = engine::GameObject::Create("Reused Entry");
    // Kept inactive while the component is added and its fields are filled, so that it is first
    // enabled with gameSceneIsReused already set.
    object->SetActive(false);
    auto* reused = object->AddComponent<PlayHandler>();
    reused->gameSceneIsReused = true;
    auto* button = engine::GameObject::CreateUI("Retry")->AddComponent<engine::Button>();
    // The null entry must be passed over when the level starts.
    reused->interactiveButtons = {button, nullptr};
    object->SetActive(true);
    // Switched off only after the entry is enabled, so nothing but the level start can switch it
    // on again.
    button->SetInteractable(false);
    PlatformGameManager::OnGameStart->Raise();
    EXPECT_TRUE(button->interactable());
    // A disabled entry must no longer react to the level start, although the event itself outlives
    // it.
    object->SetActive(false);
    button->SetInteractable(false);
    PlatformGameManager::OnGameStart->Raise();
    EXPECT_FALSE(button->interactable());
}

TEST_F(PlayHandlerTest, ThePlayChoicePopupSlidesUpWhileItsBackgroundFadesIn) {
    BootIn("dashboard");
    auto* root = engine::GameObject::CreateUI("Popup");
    // Inactive until the fields are set, because activating it is what starts the slide.
    root->SetActive(false);
    auto* popup = root->AddComponent<iOSEntryPopup>();
    auto* tab = engine::GameObject::CreateUI("Tab", root->transform())->rectTransform();
    tab->SetSizeDelta({300, 190});
    tab->SetLocalPosition({5, 100, 0});
    auto* fade = engine::GameObject::CreateUI("Fade", root->transform())->AddComponent<engine::Image>();
    // The alpha and position set here are the resting values the slide has to arrive at, not where
    // it begins.
    fade->SetColor({0, 0, 0, 0.8f});
    popup->PopupTab = tab;
    popup->BackgroundFade = fade;

    // Frames of 1/16 s: p = 4t, s = 3p² − 2p³; the tab starts 190 / 1.9 = 100 below its resting height.
    struct Step {
        float s;
    };
    // After one frame p = 0.25, so s = 0.1875 − 0.03125 = 0.15625: the tab stands at 15.625 and
    // the alpha is 0.125. After four frames p = 1, and the sixth row checks that it stays there.
    const Step steps[] = {{0.0f}, {0.15625f}, {0.5f}, {0.84375f}, {1.0f}, {1.0f}};
    root->SetActive(true);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // The first row is checked without a frame, so the start position must be in place as soon
        // as the popup is activated, with no flash at the resting place.
        if (i > 0) fx.Frame(0.0625);
        EXPECT_NEAR(tab->localPosition().y, 100 * steps[i].s, 1e-3);
        EXPECT_NEAR(fade->color().a, 0.8f * steps[i].s, 1e-4);
        EXPECT_FLOAT_EQ(tab->localPosition().x, 5);
    }
    EXPECT_TRUE(popup->ValuesSet());
    EXPECT_FLOAT_EQ(popup->PopupTabHeight(), 100);
    // Shown again: it starts from the remembered values, not from where the last slide left them.
    popup->ShowPopup();
    EXPECT_NEAR(tab->localPosition().y, 0, 1e-3);
    // Six frames are 0.375 s, more than the 0.25 s the slide takes.
    fx.Frames(6, 0.0625);
    EXPECT_NEAR(tab->localPosition().y, 100, 1e-3);
    EXPECT_NEAR(fade->color().a, 0.8f, 1e-4);
}

} // namespace
