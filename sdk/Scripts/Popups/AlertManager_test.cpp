/*
 * Drives the alert queue and its panel from end to end: alerts are built, shown through the queue
 * and closed by a button click or by code. The tests collect callbacks and game events as strings
 * in one vector, so that their order is compared along with their number. BootInto creates the
 * engine, registers the templates and boots a scene with sounds; the panel itself comes into being
 * with the first Show. Tests that need no sounds or no template do their own setup instead. Clicks
 * take effect at once, so most checks run no frames.
 */
#include "sdk/Scripts/General/AlertManager.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Popups/AlertPanel.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/UI/SoundEffectsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::Popups;
using VantorSDK::Scripts::Game::PlatformGameManager;
using VantorSDK::Scripts::Game::PlatformGameState;
using VantorSDK::Scripts::UI::SoundEffects;
using VantorSDK::Scripts::UI::testing::AddSoundEffects;
using VantorSDK::Scripts::UI::testing::PlayedClips;
using engine::LogType;
using ::testing::ElementsAre;

namespace {

class AlertTest : public engine::testing::EngineTest {
protected:
    // Boots into the named scene with a sound service and the panel's template.
    void BootInto(const std::string& scene) {
        // The engine has to exist before the registration, since templates belong to one engine,
        // and the registration has to precede the first Show, which needs the template to make the
        // panel.
        fx.Create();
        VantorSDK::RegisterTemplates();
        fx.Boot([](engine::Scene) { AddSoundEffects(); }, scene);
    }
    static std::string Label(const engine::Ref<engine::Button>& button) {
        return button->GetComponentInChildren<engine::TextLabel>(true)->text();
    }
    // Reads the button's own flag and not that of its parents: Dismiss hides only the panel
    // object, so a button shown last stays "shown" here after the panel has gone.
    static bool Shown(const engine::Ref<engine::Button>& button) { return button->gameObject()->activeSelf(); }
};

} // namespace

TEST_F(AlertTest, AlertsShowOneAtATimeInArrivalOrder) {
    BootInto("first");
    std::vector<std::string> trace;
    auto first = Alert::SomethingWentWrong([&] { trace.push_back("okay"); });
    first->SetOnDismiss([&] { trace.push_back("first dismissed"); });
    auto second = std::make_shared<Alert>("Second", "Body", false);
    // The null handler is deliberate: SetupButton puts Noop in its place, and the dismissal is a
    // separate listener that the last argument asks for.
    second->SetNegativeButton("Close", nullptr, true).SetOnDismiss([&] { trace.push_back("second dismissed"); });
    auto third = std::make_shared<Alert>("Third", "Body", true);
    third->SetOnDismiss([&] { trace.push_back("third dismissed"); });

    first->Show();
    second->Show();
    third->Show();
    auto* panel = AlertPanel::Instance();
    EXPECT_EQ(panel->CurrentAlert(), first);
    EXPECT_EQ(first->Title, "Oops!");
    EXPECT_EQ(first->Message, "Something went wrong. Please try again later.");
    EXPECT_EQ(first->PositiveButton->Title, "Okay");
    EXPECT_TRUE(fx.HasLine(LogType::Log, "AlertManager.ShowNext(): 1 alerts in queue"));

    // The second alert is still waiting ahead of the third, so this also covers removal from
    // behind another queued alert, with the panel left as it is.
    third->Dismiss(); // queued: taken out at once, its callback runs
    EXPECT_EQ(trace, std::vector<std::string>{"third dismissed"});
    EXPECT_EQ(panel->CurrentAlert(), first);

    // All of this happens inside Click: "okay" comes from the handler, "first dismissed" from
    // Dismiss, and the second alert is on the panel before the call returns.
    panel->positiveButton->Click(); // handler, then the dismissal, then the next alert
    EXPECT_EQ(trace, (std::vector<std::string>{"third dismissed", "okay", "first dismissed"}));
    EXPECT_EQ(panel->CurrentAlert(), second);
    EXPECT_FALSE(Shown(panel->positiveButton)); // hidden: the second alert has a negative button only
    panel->negativeButton->Click(); // no handler: the tap only dismisses
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_FALSE(panel->alertPanelObject->activeSelf());
    EXPECT_EQ(trace.back(), "second dismissed");
    // Two alerts reached the panel and two buttons were clicked. The third was taken out before
    // its turn, so it adds no sound.
    EXPECT_EQ(PlayedClips(SoundEffects::Instance()), (std::vector<std::string>{"alert", "click", "alert", "click"}));
    // The four entries are the third's dismissal, "okay", and the dismissals of the first and
    // second; a repeated callback would make five.
    third->Dismiss(); // gone already: nothing
    EXPECT_EQ(trace.size(), 4u);
}

// Looks at the alert objects alone: nothing is shown, so the test boots no scene.
TEST_F(AlertTest, TheStandardAlertsCarryTheirTextsAndAnOkayButtonThatDismisses) {
    struct Case {
        const char* name;
        std::shared_ptr<Alert> alert;
        const char* title;
        const char* message;
    };
    int okays = 0;
    // Captures the counter by reference, so the copies held by the three alerts count into the
    // same variable.
    auto okay = [&] { ++okays; };
    const Case cases[] = {
        {"standard", Alert::SomethingWentWrong(okay), "Oops!", "Something went wrong. Please try again later."},
        {"own texts", Alert::SomethingWentWrong("Title", "Message", "Fine", okay), "Title", "Message"},
        {"signed out", Alert::YouWereSignedOut(okay), "Oops", "You were signed out! Please sign in again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.alert->Title, c.title);
        EXPECT_EQ(c.alert->Message, c.message);
        EXPECT_TRUE(c.alert->Cancelable);
        // Must be an ASSERT, because the next line reads through the optional.
        ASSERT_TRUE(c.alert->PositiveButton);
        EXPECT_TRUE(c.alert->PositiveButton->DismissOnClick);
        EXPECT_FALSE(c.alert->NegativeButton);
        EXPECT_FALSE(c.alert->OnDismiss);
    }
    EXPECT_EQ(cases[1].alert->PositiveButton->Title, "Fine");
    EXPECT_EQ(cases[2].alert->PositiveButton->Title, "Okay");
    // Called directly, past the panel, the handler runs the caller's function and nothing else;
    // the dismissal is a listener that SetupButton adds on its own.
    cases[2].alert->PositiveButton->Handler();
    EXPECT_EQ(okays, 1);
}

// Sends three alerts through one panel, with two buttons, one button and none, so that anything
// left over from one would show up in the next.
TEST_F(AlertTest, ThePanelShowsTheTextsAndSetsEachButtonUpAfresh) {
    BootInto("first");
    std::vector<std::string> trace;
    auto both = std::make_shared<Alert>("Leave Game?", "Your progress will be lost.", true);
    // The last argument decides whether a click also dismisses: Leave runs its handler and keeps
    // the alert up, Stay closes it.
    both->SetPositiveButton("Leave", [&] { trace.push_back("leave"); }, false)
        .SetNegativeButton("Stay", [&] { trace.push_back("stay"); }, true);
    both->Show();
    auto* panel = AlertPanel::Instance();
    EXPECT_EQ(panel->titleText->text(), "Leave Game?");
    EXPECT_EQ(panel->messageText->text(), "Your progress will be lost.");
    EXPECT_EQ(Label(panel->positiveButton), "Leave");
    EXPECT_EQ(Label(panel->negativeButton), "Stay");
    EXPECT_TRUE(Shown(panel->positiveButton));
    EXPECT_TRUE(Shown(panel->negativeButton));

    panel->positiveButton->Click(); // no dismissal: the alert stays
    EXPECT_EQ(panel->CurrentAlert(), both);
    panel->negativeButton->Click();
    EXPECT_THAT(trace, ElementsAre("leave", "stay"));

    auto bare = std::make_shared<Alert>("", "", false);
    bare->SetPositiveButton("Only", nullptr, true);
    bare->Show();
    EXPECT_EQ(Label(panel->positiveButton), "Only");
    EXPECT_FALSE(Shown(panel->negativeButton));
    // SetupButton clears the listeners before it hides a button. With the old ones left in place,
    // this click could add a second "stay" and close the new alert.
    panel->negativeButton->Click(); // the earlier alert's listeners are gone
    EXPECT_EQ(panel->CurrentAlert(), bare);
    panel->positiveButton->Click();
    EXPECT_THAT(trace, ElementsAre("leave", "stay"));
    EXPECT_FALSE(panel->IsShowing());

    // Without buttons an alert is taken down only by code.
    auto silent = std::make_shared<Alert>("Wait", "Working", false);
    silent->Show();
    EXPECT_FALSE(Shown(panel->positiveButton));
    EXPECT_FALSE(Shown(panel->negativeButton));
    silent->Dismiss();
    EXPECT_FALSE(panel->IsShowing());
    // One "alert" for each of the three shows, one "click" each for Leave, Stay and Only. The
    // click on the hidden button and the dismissal by code add nothing.
    EXPECT_EQ(PlayedClips(SoundEffects::Instance()),
              (std::vector<std::string>{"alert", "click", "click", "alert", "click", "alert"}));
}

// The panel pauses only when the scene is exactly "game" and the state is Playing, but resumes in
// any scene whose name contains "game" if the state is Pause or the panel itself paused. The
// "game1" rows pin down that difference.
TEST_F(AlertTest, AnAlertPausesARunningLevelOnlyInTheGameSceneAndResumesIt) {
    struct Case {
        const char* scene;
        std::optional<PlatformGameState> status; // none: no lifecycle instance
        std::vector<std::string> onShow;
        std::vector<std::string> onDismiss;
    };
    using S = PlatformGameState;
    const Case cases[] = {
        {"game", S::Playing, {"pause"}, {"playing"}},
        {"game", S::Pause, {}, {"playing"}}, // paused by leaving the advert: resumed as well
        {"game", S::None, {}, {}},
        {"game", std::nullopt, {}, {}},
        {"game1", S::Playing, {}, {}}, // pauses only in "game" itself
        {"game1", S::Pause, {}, {"playing"}},
        {"dashboard", S::Playing, {}, {}},
        {"dashboard", S::Pause, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + (c.status ? rt::EnumToString(*c.status) : std::string("none")));
        // Each row runs in a new engine. The templates go with the old one, which is why BootInto
        // registers them again every time.
        fx.Shutdown();
        BootInto(c.scene);
        // The checks below ask for the absence of log lines as well as their presence, so a line
        // from an earlier row must not remain.
        fx.ClearLines();
        if (c.status)
            engine::GameObject::Create("Lifecycle")->AddComponent<PlatformGameManager>()->SetGameStatus(*c.status);
        std::vector<std::string> calls;
        PlatformGameManager::OnGamePause += rt::Delegate<>([&] { calls.push_back("pause"); });
        PlatformGameManager::OnGamePlaying += rt::Delegate<>([&] { calls.push_back("playing"); });
        auto alert = Alert::SomethingWentWrong(nullptr);
        alert->Show();
        EXPECT_EQ(calls, c.onShow);
        calls.clear();
        AlertPanel::Instance()->positiveButton->Click();
        EXPECT_EQ(calls, c.onDismiss);
        EXPECT_EQ(fx.HasLine(LogType::Log, "AlertPanel: Pausing the game."), !c.onShow.empty());
        EXPECT_EQ(fx.HasLine(LogType::Log, "AlertPanel: Resuming the game."), !c.onDismiss.empty());
        // Neither event changes the stored state. In the first row it is still Playing at the
        // dismissal, so the resume rests on the panel's own flag; in the second row it rests on
        // the Pause state.
        if (c.status) {
            EXPECT_EQ(PlatformGameManager::Instance()->GameStatus(), *c.status);
        }
    }
}

TEST_F(AlertTest, ASecondQueuedAlertResumesAndPausesAgainAndHoldsThePauseUntilItGoes) {
    BootInto("game");
    engine::GameObject::Create("Lifecycle")->AddComponent<PlatformGameManager>()->SetGameStatus(
        PlatformGameState::Playing);
    std::vector<std::string> calls;
    PlatformGameManager::OnGamePause += rt::Delegate<>([&] { calls.push_back("pause"); });
    PlatformGameManager::OnGamePlaying += rt::Delegate<>([&] { calls.push_back("playing"); });
    auto first = Alert::SomethingWentWrong([&] { calls.push_back("first okay"); });
    auto second = Alert::SomethingWentWrong([&] { calls.push_back("second okay"); });
    second->SetOnDismiss([&] { calls.push_back("second dismissed"); });
    first->Show();
    second->Show();
    auto* panel = AlertPanel::Instance();
    panel->positiveButton->Click();
    // The first Show pauses. The click runs the handler, Dismiss resumes, and only then does the
    // second alert come up and pause again. If the next alert were shown before the resume,
    // "playing" would come last and the level would run behind the alert.
    EXPECT_THAT(calls, ElementsAre("pause", "first okay", "playing", "pause"));
    EXPECT_EQ(panel->CurrentAlert(), second);
    fx.Frames(3);
    EXPECT_EQ(calls.size(), 4u); // still paused
    panel->positiveButton->Click();
    // The alert's own dismiss callback runs before the level resumes, so "second dismissed" stands
    // ahead of "playing".
    EXPECT_THAT(calls, ElementsAre("pause", "first okay", "playing", "pause", "second okay", "second dismissed",
                                   "playing"));
}

TEST_F(AlertTest, OnePanelFromTheTemplateServesEveryAlertAcrossScenes) {
    fx.Create();
    VantorSDK::RegisterTemplates();
    engine::SceneManager::RegisterScene("dashboard", [](engine::Scene) {});
    // Boots without a sound service, so the panel also has to work when there is nothing to play
    // its clips.
    fx.Boot({}, "splash");
    auto alert = std::make_shared<Alert>("One", "", true);
    alert->SetPositiveButton("Okay", nullptr, true).Show();
    auto* panel = AlertPanel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject()->name(), "Alert(Clone)");
    panel->positiveButton->Click();

    engine::SceneManager::LoadScene("dashboard");
    fx.Frames(2);
    alert->Show(); // the same object may be shown again
    EXPECT_EQ(AlertPanel::Instance(), panel);
    EXPECT_EQ(panel->CurrentAlert(), alert);
    EXPECT_EQ(engine::Object::FindObjectsOfType<AlertPanel>(true).size(), 1u);
    // Living in the persistent scene is what lets the panel outlast LoadScene; the count of one
    // above shows that no second panel was made.
    EXPECT_EQ(panel->gameObject()->scene().name(), engine::SceneManager::kPersistentSceneName);
}

// Leaves out RegisterTemplates at first, so the first Show finds neither a panel nor a template to
// make one from.
TEST_F(AlertTest, WithoutAPanelOrItsTemplateAnAlertWaitsInTheQueue) {
    fx.Boot();
    auto waiting = std::make_shared<Alert>("Waiting", "", true);
    waiting->Show();
    EXPECT_TRUE(fx.HasLine(LogType::Error, "AlertPanel: no alert panel in the scenes and no template 'Prefabs/Alert'"));
    ASSERT_EQ(AlertManager::Instance()->Queue().size(), 1u);
    EXPECT_EQ(AlertManager::Instance()->CurrentAlert(), nullptr);

    // With the template in place, the next Show makes the panel and takes the queue up again:
    // "Waiting" goes on screen and "Next" stays queued.
    VantorSDK::RegisterTemplates();
    auto next = std::make_shared<Alert>("Next", "", true);
    next->Show();
    EXPECT_EQ(AlertPanel::Instance()->CurrentAlert(), waiting); // oldest first, nothing lost
    EXPECT_EQ(AlertManager::Instance()->Queue().front(), next);
}
