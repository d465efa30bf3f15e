// The follow reward as the dashboard places it, on the scripted backend (and once on the development
// backend): the button the server's network gets, the confirmation's wording, the report and the reward
// window with its claim and count-up.
#include "sdk/Scripts/Follow Feature/FollowButtonManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "platform/backend/DevelopmentBackend.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "engine/PlayerPrefs.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Follow Feature/FollowButton.h"
#include "sdk/Scripts/Follow Feature/FollowTemplate.h"
#include "sdk/Scripts/General/AlertManager.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using FollowFeature::FollowButtonManager;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kConfig = "vantorsdk-userRewardConfig";

// Each case opens a signed-in session with a chosen configuration, runs single manager steps to
// their end and then looks at the labels, windows and backend calls they left.
class FollowButtonManagerTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // A whole reward configuration as the development backend writes one, with these keys in it.
    static Json WithIds(const Json& config) {
        platform::backend::DevelopmentBackend::Options options;
        options.SigningKey = kSigningKey;
        Json full = platform::backend::DevelopmentBackend(options).RewardConfig(std::nullopt);
        // The given keys overwrite the defaults one by one, so a case names only the values it is
        // about and the rest stays a complete configuration.
        for (const auto& [key, value] : config.items()) full[key] = value;
        return full;
    }
    void Open(Json config) {
        // The reply has to be in place before the sign-in, so that a configuration fetched from
        // then on is already this one.
        backend->SetReply(kConfig, WithIds(std::move(config)));
        firebase = BootReady();
        SignIn(firebase);
        // In a helper, ASSERT_TRUE leaves only the helper; the test that called it goes on.
        ASSERT_TRUE(RunUntil([] { return Data::UserDataManager::Instance()->IsSignedIn(); }));
        FollowFeature::RegisterFollowTemplates();
        manager = FollowFeature::BuildFollowFeature(nullptr);
        points = engine::GameObject::CreateUI("Points")->AddComponent<engine::TextLabel>();
        manager->NumPoints = points;
        fx.Frames(2);
    }
    // The reward configuration the server answers from now on, fetched.
    void Serve(Json config) {
        backend->SetReply(kConfig, WithIds(std::move(config)));
        // Forced, so the new reply replaces the held configuration. The manager's steps ask
        // without force and would otherwise go on using the old one.
        auto fetch = Data::UserDataManager::Instance()->GetUserRewardConfig(true, nullptr);
        ASSERT_TRUE(Settle(fetch));
    }
    // Starting the step puts its task in pending, and waiting on that lets the checks follow
    // directly. One step at a time, because a second start would take over the slot.
    bool Run(void (FollowButtonManager::*step)()) {
        (manager->*step)();
        return Settle(manager->pending);
    }
    engine::TextLabel* Label(engine::GameObject* root, const std::string& name) {
        for (auto* label : root->GetComponentsInChildren<engine::TextLabel>(true))
            if (label->gameObject()->name() == name) return label;
        return nullptr;
    }
    std::vector<FollowFeature::FollowButton*> Buttons() {
        std::vector<FollowFeature::FollowButton*> live;
        // Searches inactive objects too, and leaves out buttons already marked for destruction, so
        // the count is of those that will remain.
        for (auto* button : manager->GetComponentsInChildren<FollowFeature::FollowButton>(true))
            if (!button->gameObject()->IsDestroying()) live.push_back(button);
        return live;
    }
    bool Cover() const { return manager->loadScreen->activeSelf(); }
    static std::string AlertTitle() {
        auto* alerts = Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance() : nullptr;
        return alerts && alerts->CurrentAlert() ? alerts->CurrentAlert()->Title : "";
    }
    // The pending reward (X, 25) differs from the next offer (VIDEOS, 15) in both name and amount,
    // so a window that showed the wrong one of the two would fail the check for 25.
    static Json Pending(int points = 200) {
        return {{"vantorPoints", points},         {"followNetwork", "VIDEOS"}, {"followVantorReward", 15},
                {"notifyRewardFollowNetwork", "X"}, {"notifyRewardFollowVantorReward", 25}};
    }

    FirebaseScripts::FirebaseManager* firebase = nullptr;
    FollowButtonManager* manager = nullptr;
    engine::TextLabel* points = nullptr;
};

TEST_F(FollowButtonManagerTest, NetworkNamesAreFormattedWithOnlyTheFirstLetterInCapitals) {
    // The empty name covers the early return, and the two lower-case names show that the first
    // letter is raised, not merely kept.
    for (auto [name, shown] : std::vector<std::pair<std::string, std::string>>{
             {"X", "X"}, {"VIDEOS", "Videos"}, {"", ""}, {"x", "X"}, {"discord", "Discord"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FollowButtonManager::FormatNetworkName(name), shown);
    }
}

TEST_F(FollowButtonManagerTest, TheButtonConfirmsWithTheFollowOrVisitWordingAndReportsTheFollow) {
    struct Case {
        const char* network;
        const char* label;   // the button's label
        const char* message; // the confirmation's
        const char* banner;
        float scrollY;
    };
    const Case cases[] = {
        {"X", "Follow", "You are about to leave the app to follow us on X. Do you still want to proceed?", "Follow Us!", -186.5f},
        {"VIDEOS", "Videos", "You are about to leave the app to visit our Videos page. Do you still want to proceed?", "", -156.5f},
    };
    // Only the start of the session; each pass serves its own network before it checks anything.
    Open(Json{{"vantorPoints", 40}, {"followNetwork", "X"}, {"followVantorReward", 25}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        Serve(Json{{"vantorPoints", 40}, {"followNetwork", c.network}, {"followVantorReward", 25}});
        // CheckForMedia does not read the lock when called directly. Clearing it here makes the
        // later check prove that this pass's press set it.
        manager->LockButton = false;
        ASSERT_TRUE(Run(&FollowButtonManager::CheckForMedia));
        auto buttons = Buttons();
        ASSERT_EQ(buttons.size(), 1u);
        // Follow is the template's own label, left alone for a network that can be followed;
        // Videos was written by the overload with a label.
        EXPECT_EQ(buttons[0]->followText->text(), c.label);
        EXPECT_EQ(buttons[0]->rewardAmount->text(), "25");
        ASSERT_TRUE(buttons[0]->button->Click());
        auto* window = manager->alertWindow.Get();
        ASSERT_TRUE(window->activeSelf());
        EXPECT_EQ(Label(window, "Message")->text(), c.message);
        EXPECT_EQ(Label(window, "Banner Text")->text(), c.banner);
        EXPECT_EQ(Label(window, "amount")->text(), "25");
        // The message's parent is the part that PopUpMessage moves, so its height tells which of
        // the two layouts was chosen.
        EXPECT_FLOAT_EQ(Label(window, "Message")->transform()->parent()->localPosition().y, c.scrollY);

        backend->SetReply("userFollowed", Json{{"success", true}});
        // The list of opened pages grows across both passes, so the check below compares with the
        // count taken here.
        const size_t opened = engine::Application::openedURLs().size();
        backend->ClearCalls();
        // The open button is reached from its label by going up to the Button that holds it.
        Label(window, "Text")->GetComponentInParent<engine::Button>()->Click();
        // Checked before the reply is awaited: the lock and the closed window must come with the
        // press, not with the answer.
        EXPECT_TRUE(manager->LockButton);
        EXPECT_FALSE(window->activeSelf());
        // The press has started the report, so pending is now that task and no longer the media
        // check.
        ASSERT_TRUE(Settle(manager->pending));
        auto calls = backend->CallsTo("userFollowed");
        // One call exactly, also in the second pass, where the same open button is wired again. A
        // listener left over from the first pass would report twice.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Data["followNetwork"], c.network);
        EXPECT_EQ(calls[0].Data["followVantorReward"], 25);
        ASSERT_EQ(engine::Application::openedURLs().size(), opened + 1);
        EXPECT_TRUE(engine::Application::openedURLs().back().starts_with("https://"));
        // The follow removed the button through Reset.
        EXPECT_TRUE(Buttons().empty());
        // The next dashboard set-up unlocks it.
        Dashboard::DashboardManager::OnSetupAuth->Raise();
        EXPECT_FALSE(manager->LockButton);
    }
}

TEST_F(FollowButtonManagerTest, NoButtonForAnUnsupportedNetworkAndAFailedReportLocksTheButtonWithTheAlert) {
    // This network has no row in the medias table, so the check ends with an error line and no
    // button.
    Open(Json{{"vantorPoints", 40}, {"followNetwork", "TIKTOK"}, {"followVantorReward", 25}});
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForMedia));
    EXPECT_TRUE(Buttons().empty());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "FollowButtonManager: Media Network is unsupported: TIKTOK"));
    // No network is given this time, which takes the other error path.
    Serve(Json{{"vantorPoints", 40}});
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForMedia));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "FollowButtonManager: No Follow Networks"));

    Serve(Json{{"vantorPoints", 40}, {"followNetwork", "X"}, {"followVantorReward", 25}});
    // This run makes a button only because both failed checks before it cleared checkMedia; a flag
    // left set would end it early.
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForMedia));
    backend->SetFailure("userFollowed", platform::backend::FunctionsErrorCode::Internal, "down");
    ASSERT_TRUE(Buttons().at(0)->button->Click());
    Label(manager->alertWindow.Get(), "Text")->GetComponentInParent<engine::Button>()->Click();
    ASSERT_TRUE(Settle(manager->pending));
    EXPECT_EQ(AlertTitle(), "Follow Reward Failed");
    EXPECT_TRUE(manager->LockButton);
    // Unlock is registered only after a report that succeeded, so this raise finds nothing to run
    // and the lock stays.
    Dashboard::DashboardManager::OnSetupAuth->Raise();
    EXPECT_TRUE(manager->LockButton) << "no unlock without a reported follow";
}

// Follows the cover and the window through four stages: before focus, with focus, after the window
// has been shown, and after focus is lost.
TEST_F(FollowButtonManagerTest, APendingRewardWaitsForFocusAndItsWindowGatesOnlyThePointsSetUp) {
    Open(Pending());
    // Stands in for the balance the dashboard writes; the set-up takes it as the start of the
    // count.
    manager->CurrentNumber = 40;
    // Not refocused yet: the cover of the points set-up, then no window and the cover gone.
    ASSERT_TRUE(Run(&FollowButtonManager::SetUpPoints));
    EXPECT_TRUE(Cover());
    EXPECT_FLOAT_EQ(manager->InitialNumber, 40);
    EXPECT_FLOAT_EQ(manager->DesiredNumber(), 200);
    // ShowReward is still false, so the step lowers the cover and leaves the pending reward for
    // later.
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForReward));
    EXPECT_FALSE(manager->RewardWindowVisible());
    EXPECT_FALSE(Cover());

    // Gaining focus sets ShowReward, the one condition that was missing.
    manager->OnApplicationFocus(true);
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForReward));
    ASSERT_TRUE(manager->RewardWindowVisible());
    EXPECT_EQ(Label(manager->rewardWindow.Get(), "Title")->text(), "Thanks for following us!");
    // 25 is the reward already earned; 15 would be the amount of the next offer.
    EXPECT_EQ(Label(manager->rewardWindow.Get(), "amount")->text(), "25");
    // Shown once: no new cover from the points set-up; the cover is refused while the window shows.
    manager->InitialNumber = 0;
    // InitialNumber was set to 0 as a marker: had the set-up gone past the shown flag, it would be
    // 40 again.
    ASSERT_TRUE(Run(&FollowButtonManager::SetUpPoints));
    EXPECT_FALSE(Cover());
    EXPECT_FLOAT_EQ(manager->InitialNumber, 0);
    manager->SetLoadScreenVisible(true);
    EXPECT_FALSE(Cover());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "Tried to show load screen while reward window is visible; ignoring"));
    // The reward check does not look at the flag.
    manager->SetRewardWindowVisible(false);
    // Hiding the window leaves the shown flag set, yet the window returns, because this step asks
    // only for a pending reward and ShowReward.
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForReward));
    EXPECT_TRUE(manager->RewardWindowVisible());
    // Losing focus resets it.
    manager->OnApplicationFocus(false);
    EXPECT_FALSE(manager->ShowReward);
    // Cleared by the Reset that losing focus runs, so a later points set-up can raise the cover
    // again.
    EXPECT_FALSE(manager->RewardShown());
}

TEST_F(FollowButtonManagerTest, TheClaimCountsTheBalanceUpAtItsRateAndStopsAtTheNewBalance) {
    // The configuration starts with the same 40 points as the display, so the whole span of 100
    // comes from the claim.
    Open(Pending(40));
    manager->CurrentNumber = 40;
    ASSERT_TRUE(Run(&FollowButtonManager::SetUpPoints));
    manager->OnApplicationFocus(true);
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForReward));
    backend->SetReply("userNotifiedOfFollowReward", Json{{"success", true}});
    // Changed only after the window is up. The claim's forced fetch is what brings in the 140.
    backend->SetReply(kConfig, WithIds(Json{{"vantorPoints", 140}}));
    auto* claim = manager->rewardWindow->transform()->GetChild(0)->gameObject()->GetComponent<engine::Button>();
    ASSERT_TRUE(claim->Click());
    ASSERT_TRUE(Settle(manager->pending));
    EXPECT_EQ(backend->CallsTo("userNotifiedOfFollowReward").at(0).Data["followNetwork"], "X");
    ASSERT_TRUE(manager->PointsChanging());
    // The stored balance is final at once, while the label still has to count.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentPoints", 0), 140);
    // 0.6 of the difference of 100 per second: 60 points in a second, then capped at 140.
    fx.Frames(engine::testing::FramesFor(1.0));
    // The tolerance of 1.5 allows for frame steps that do not add up to exactly one second.
    EXPECT_NEAR(manager->CurrentNumber, 100, 1.5);
    fx.Frames(engine::testing::FramesFor(1.0));
    // The remaining 40 points need about 0.7 seconds at 60 per second, so the rest of this second
    // tests the cap.
    EXPECT_FLOAT_EQ(manager->CurrentNumber, 140);
    EXPECT_EQ(points->text(), "140");
    // Update drops the flag one update after the target is reached, not in the step that reaches
    // it.
    fx.Frame();
    EXPECT_FALSE(manager->PointsChanging());
}

// A failed acknowledgement must leave the claim open for another press: the window stays, the
// cover is down, and no count begins.
TEST_F(FollowButtonManagerTest, AFailedAcknowledgementKeepsTheWindowAndExplainsItself) {
    Open(Pending());
    manager->OnApplicationFocus(true);
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForReward));
    backend->SetFailure("userNotifiedOfFollowReward", platform::backend::FunctionsErrorCode::Unavailable, "down");
    auto* claim = manager->rewardWindow->transform()->GetChild(0)->gameObject()->GetComponent<engine::Button>();
    ASSERT_TRUE(claim->Click());
    ASSERT_TRUE(Settle(manager->pending));
    EXPECT_FALSE(Cover());
    EXPECT_TRUE(manager->RewardWindowVisible());
    EXPECT_EQ(AlertTitle(), "Oops!");
    // The claim returns before it reaches the coins and the count.
    EXPECT_FALSE(manager->PointsChanging());
}

// The same helpers on a backend that keeps balances itself, so the whole round from follow to
// claim can be checked against stored points.
class FollowAgainstTheDevelopmentBackendTest : public FollowButtonManagerTest {
protected:
    void SetUp() override {
        FollowButtonManagerTest::SetUp();
        platform::backend::DevelopmentBackend::Options options;
        options.SigningKey = kSigningKey;
        // A single network, so after one follow there is nothing left to offer.
        options.Promotions.FollowNetworks = {{"X", 25}};
        development = std::make_shared<platform::backend::DevelopmentBackend>(options);
        // Comes after the base set-up, so the app is created again with this backend before the
        // case boots.
        platform::backend::FirebaseApp::Create(development);
    }
    std::shared_ptr<platform::backend::DevelopmentBackend> development;
};

TEST_F(FollowAgainstTheDevelopmentBackendTest, AFollowIsRewardedOnce) {
    Boot(false);
    auto* firebase = FirebaseScripts::FirebaseManager::Instance();
    Data::UserDataManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return firebase->isReady; }));
    auto user = SignIn(firebase, "follower@example.com");
    ASSERT_TRUE(RunUntil([] { return Data::UserDataManager::Instance()->IsSignedIn(); }));
    FollowFeature::RegisterFollowTemplates();
    manager = FollowFeature::BuildFollowFeature(nullptr);
    fx.Frames(2);
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForMedia));
    ASSERT_EQ(Buttons().size(), 1u);
    ASSERT_TRUE(Buttons()[0]->button->Click());
    Label(manager->alertWindow.Get(), "Text")->GetComponentInParent<engine::Button>()->Click();
    // The report also refreshes the configuration, which is how the unforced steps below come to
    // see the pending reward.
    ASSERT_TRUE(Settle(manager->pending));
    // The points are credited by the follow itself, before anything is claimed.
    EXPECT_EQ(development->Store().LoadBalance(user->UserId())->Points, 25);
    // Back on the dashboard: the reward shows, is claimed, and never comes again.
    manager->OnApplicationFocus(true);
    ASSERT_TRUE(Run(&FollowButtonManager::SetUpPoints));
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForReward));
    ASSERT_TRUE(manager->RewardWindowVisible());
    ASSERT_TRUE(manager->rewardWindow->transform()->GetChild(0)->gameObject()->GetComponent<engine::Button>()->Click());
    ASSERT_TRUE(Settle(manager->pending));
    // The claim leaves the window open, so it is hidden by hand. Reset then clears the shown flag,
    // and only the configuration can keep the reward from showing again.
    manager->SetRewardWindowVisible(false);
    manager->Reset();
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForReward));
    EXPECT_FALSE(manager->RewardWindowVisible());
    ASSERT_TRUE(Run(&FollowButtonManager::CheckForMedia));
    EXPECT_TRUE(Buttons().empty()) << "no network left to follow";
    // Still 25: the claim only acknowledged the reward and added no points.
    EXPECT_EQ(development->Store().LoadBalance(user->UserId())->Points, 25);
}

} // namespace
