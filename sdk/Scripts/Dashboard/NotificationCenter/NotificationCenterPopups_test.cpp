/*
 * Runs the pop-up check against a scripted web view, with each test playing both the server and
 * the player. A test puts a message map into the current reward configuration, starts a check
 * directly or through the game or loading-screen event, answers the page load and presses close.
 * The check advances only while frames run, so the tests alternate between calls and waits. The
 * results are read from the load count, the logged lines and a count of AllPopUpsClosed.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/General/LoadingScreenEvents.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::Dashboard::NotificationCenter;
using namespace VantorSDK::Scripts::Dashboard::NotificationCenter::testing;
using Json = nlohmann::ordered_json;

namespace {

class NotificationCenterPopupsTest : public NotificationCenterFixture {
protected:
    // The player is signed in first because an open is refused while signed out. The listener
    // stays attached for the whole test, so allClosed adds up over several checks.
    void SetUp() override {
        NotificationCenterFixture::SetUp();
        fx.WriteResource("Notification Center Config.json",
                         R"({"$type": "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterConfig",
                             "notificationCenterManagerTemplate": "Prefabs/Notification Center"})");
        SignInPlayer();
        popups = NotificationCenterPopups::Instance();
        popups->AllPopUpsClosed += rt::Delegate<>([this] { ++allClosed; });
    }
    // The server's pop-up map in the current reward configuration.
    static void Offer(std::optional<Json> popupMessages) {
        // The configuration is stored directly on the manager and no update event is raised, so
        // only an explicit check reads it. Without a map NotificationCenterData stays unset, while
        // an empty map is still stored under "popupMessages". Json is the ordered kind, so entries
        // open in the order they are written.
        auto config = std::make_shared<VantorSDK::Scripts::Data::Model::UserRewardConfig>();
        if (popupMessages) config->NotificationCenterData = Json{{"popupMessages", *popupMessages}};
        VantorSDK::Scripts::Data::UserDataManager::Instance()->UserRewardConfig = config;
    }
    // Frames until the pop-up's page is asked for; it loads; frames until the pop-up shows.
    bool ShowNextPopup(size_t loadsBefore) {
        // loadsBefore is the number of loads already made, since the view's list keeps growing: 0
        // for the first pop-up, 1 for the second.
        return AnswerNextLoad(loadsBefore) && RunUntil([&] { return manager->webView->WebViewVisible(); });
    }
    bool InPopupFrame() const {
        // All three signs must hold together: the window scaled to 0.8, the header off and the
        // pop-up's own close button on.
        return manager->notificationCenterWindow->localScale().x == 0.8f && !manager->notificationCenterHeader->activeSelf() &&
               manager->popupCloseButtton->activeSelf();
    }

    NotificationCenterPopups* popups = nullptr;
    int allClosed = 0;
};

} // namespace

TEST_F(NotificationCenterPopupsTest, EachMessageOpensInThePopupFrameAndTheCheckEndsWhenTheLastIsClosed) {
    // Id 0 in the second entry must be passed over, which the single load counted at the end
    // confirms.
    Offer(Json{{"first", {{"mid", 7}, {"type", "promo"}}}, {"second", {{"mid", 0}, {"type", "ignored"}}}});
    popups->CheckForMessages(true);
    // No frame has run yet: the flag must be set within the call itself, because callers read it
    // straight afterwards to decide whether to wait.
    EXPECT_TRUE(popups->PopUpDisplayed());
    ASSERT_TRUE(ShowNextPopup(0));
    EXPECT_TRUE(LastLoad().starts_with(std::string(kCenter) + "popup/7/?appId=")) << LastLoad();
    EXPECT_TRUE(LastLoad().ends_with("&action=ncPopupDeepLink&mid=7&popupSeen=true&type=promo")) << LastLoad();
    EXPECT_TRUE(InPopupFrame());
    EXPECT_TRUE(manager->IsNotificationCenterVisible());
    EXPECT_EQ(allClosed, 0);

    // Closing completes the check's wait for this pop-up, and Settle then runs frames until the
    // check's task is done.
    manager->OnCloseNotificationCenterButtonPressed();
    ASSERT_TRUE(Settle(popups->pending));
    EXPECT_EQ(allClosed, 1);
    EXPECT_FALSE(popups->PopUpDisplayed());
    EXPECT_EQ(Loads(), 1u);
    // The normal frame is back.
    EXPECT_FLOAT_EQ(manager->notificationCenterWindow->localScale().x, 1.0f);
    EXPECT_TRUE(manager->notificationCenterHeader->activeSelf());
    EXPECT_FALSE(manager->popupCloseButtton->activeSelf());

    // Asked not to report, the check ends without the event.
    popups->CheckForMessages(false);
    // One load has been made already, so this waits for the second. The event count must stay at 1
    // afterwards.
    ASSERT_TRUE(ShowNextPopup(1));
    manager->OnCloseNotificationCenterButtonPressed();
    ASSERT_TRUE(Settle(popups->pending));
    EXPECT_EQ(allClosed, 1);
}

TEST_F(NotificationCenterPopupsTest, WithoutMessagesNothingIsHeld) {
    // Both ways of having nothing to show are covered: no message data at all and an empty map.
    // The event stays silent although it was asked for, so a caller must rely on PopUpDisplayed
    // rather than wait.
    for (const auto& offered : std::vector<std::optional<Json>>{std::nullopt, Json::object()}) {
        Offer(offered);
        popups->CheckForMessages(true);
        EXPECT_FALSE(popups->PopUpDisplayed());
    }
    EXPECT_EQ(allClosed, 0);
    EXPECT_EQ(Loads(), 0u);
}

TEST_F(NotificationCenterPopupsTest, PopupsThatCannotShowDoNotHoldTheCheck) {
    // Entries that are no map or whose type is no text are skipped, and so are ids of 0 and below; a page
    // that never loads times out and closes the message center; the next one still shows.
    Offer(Json{{"text", "nope"},
               {"numeric type", {{"mid", 3}, {"type", 5}}},
               {"negative", {{"mid", -2}}},
               {"silent", {{"mid", "5"}, {"type", "news"}}},
               {"last", {{"mid", 6}}}});
    int closes = 0;
    manager->Closed += rt::Delegate<>([&] { ++closes; });
    popups->CheckForMessages(true);
    // The load is deliberately left unanswered, so this pop-up never shows and runs into the
    // timeout. Its id was given as the text "5" and is still read as 5.
    ASSERT_TRUE(RunUntil([&] { return Loads() == 1; }));
    EXPECT_TRUE(LastLoad().starts_with(std::string(kCenter) + "popup/5/")) << LastLoad();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "NotificationCenterPopups: skipped the popup entry 'text': not a map"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "NotificationCenterPopups: skipped the popup entry 'numeric type': its type is not text"));
    // 30000 / 1000 + 0.1 gives 30.1 seconds of frames, just past the limit.
    fx.Frames(engine::testing::FramesFor(NotificationCenterPopups::kNC_POPUP_MESSAGE_TIMEOUT_MS / 1000.0 + 0.1));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "NotificationCenterPopups: NotificationCenterPopups.cs: popup message timed out"));
    EXPECT_EQ(closes, 1);
    // The unanswered load counts too, hence 1. The last entry has no type at all and still opens.
    ASSERT_TRUE(ShowNextPopup(1));
    EXPECT_TRUE(LastLoad().starts_with(std::string(kCenter) + "popup/6/")) << LastLoad();
    EXPECT_TRUE(popups->PopUpDisplayed());
    manager->OnCloseNotificationCenterButtonPressed();
    ASSERT_TRUE(Settle(popups->pending));
    // One event for the whole check, not one per entry.
    EXPECT_EQ(allClosed, 1);
    EXPECT_FALSE(popups->PopUpDisplayed());
}

TEST_F(NotificationCenterPopupsTest, TheGameBridgeContinuesOnceThePopupsAfterALevelAreClosed) {
    auto* game = engine::GameObject::Create("Game")->AddComponent<VantorSDK::Scripts::Game::PlatformGameManager>();
    int continues = 0;
    auto counted = VantorSDK::Scripts::Game::PlatformGameManager::OnGameContinue->Subscribe(rt::Delegate<>([&] { ++continues; }));
    Offer(Json{{"after level", {{"mid", 9}}}});
    game->CheckForPopups();
    // With a pop-up waiting, the game must not continue within the call, nor once the pop-up is
    // merely shown, but only after it is closed.
    EXPECT_EQ(continues, 0);
    ASSERT_TRUE(ShowNextPopup(0));
    EXPECT_EQ(continues, 0);
    manager->OnCloseNotificationCenterButtonPressed();
    ASSERT_TRUE(Settle(popups->pending));
    EXPECT_EQ(continues, 1);
}

TEST_F(NotificationCenterPopupsTest, TheFirstLoadingScreenChecksOnTheDashboardUnlessAPushNamedAMessage) {
    engine::SceneManager::RegisterScene("dashboard", [](engine::Scene) {});
    // Loaded additively so that the objects the fixture has built stay alive; the frame after it
    // lets the scene come up.
    engine::SceneManager::LoadScene("dashboard", engine::LoadSceneMode::Additive);
    fx.Frame();
    Offer(Json{{"waiting", {{"mid", 4}}}});
    struct Case {
        bool pushNamedAMessage;
        bool checks;
    };
    // The order matters: the second case leaves a check running with PopUpDisplayed set, which
    // would spoil the first case's expectation if it came earlier.
    for (const auto& c : std::vector<Case>{{true, false}, {false, true}}) {
        SCOPED_TRACE(c.pushNamedAMessage);
        *NotificationCenterPopups::PushNotificationPopupAvailable = c.pushNamedAMessage;
        // Lines of the previous case would otherwise satisfy the search below.
        fx.ClearLines();
        VantorSDK::Scripts::Loading::LoadingScreenEvents::OnLoadingScreenTransitionOut->Raise(true);
        // A push holds back only the automatic check; pop-ups become allowed in both cases.
        EXPECT_TRUE(NotificationCenterPopups::CanPopUp());
        EXPECT_EQ(fx.HasLine(engine::LogType::Log, "NotificationCenterPopups.cs: CheckForMessages()"), c.checks);
        EXPECT_EQ(popups->PopUpDisplayed(), c.checks);
    }
    // Finishes the check that the second case started, which makes the only load of this test.
    ASSERT_TRUE(ShowNextPopup(0));
    manager->OnCloseNotificationCenterButtonPressed();
    ASSERT_TRUE(Settle(popups->pending));
    // A negative id is refused with a line; signed out, an open is refused before it starts.
    popups->OpenPopUpMessage({-2, "news"});
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "NotificationCenterPopups: NotificationCenterPopups.cs: popup message id '-2' is invalid"));
    firebase->GetAuth()->SignOut();
    // Signing out takes frames to reach the user data manager, and the refusal depends on that
    // state.
    ASSERT_TRUE(RunUntil([] { return !VantorSDK::Scripts::Data::UserDataManager::Instance()->IsSignedIn(); }));
    popups->OpenPopUpMessage({4, "news"});
    // A few frames give a wrongly started open the chance to ask for its page; the count must stay
    // at 1.
    fx.Frames(3);
    EXPECT_EQ(Loads(), 1u);
}
