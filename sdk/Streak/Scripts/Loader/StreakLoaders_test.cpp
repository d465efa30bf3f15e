// The streak view loaders over a signed-in player, on the shipped templates and the fixed frame step.
#include "sdk/Streak/Scripts/Loader/DashboardPanelLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakPointAnimationLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"

#include "engine/SceneManager.h"
#include "platform/addressables/Addressables.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimation.h"
#include "sdk/Streak/Scripts/UI/StreakPointAnimation.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include "engine/rendering/Camera.h"
#include "sdk/Streak/Scripts/UI/ClaimButton.h"

#include <gtest/gtest.h>

namespace VantorSDK::Streak::Scripts::Loader {
namespace {

using platform::addressables::Addressables;
using VantorSDK::Scripts::Data::UserDataManager;

template <class T>
std::shared_ptr<VantorSDK::Scripts::AssetLoading::ComponentReference<T>> Ref(const char* key) {
    return std::make_shared<VantorSDK::Scripts::AssetLoading::ComponentReference<T>>(key);
}

// Each test starts with a signed-in player, a fetched reward config, a main camera and an enabled
// window loader whose onUnloading events are counted in unloaded.
class StreakLoadersTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // The catalogue is reset on both sides of a test, since tests register keys and switch on
        // modes such as held loads and empty results.
        Addressables::ResetForTesting();
        for (const auto& key : StreakAddressableKeys()) Addressables::RegisterTemplate(key.key, key.templateName);
        backend->SetReply("vantorsdk-userRewardConfig", VantorSDK::Scripts::Data::testing::UrcReply(100));
        BootReady();
        SignIn(VantorSDK::Scripts::FirebaseScripts::FirebaseManager::Instance());
        // Fetched before any loader exists: without a config SpawnAsync logs an error and spawns
        // nothing.
        auto fetch = UserDataManager::Instance()->GetUserRewardConfig(true);
        ASSERT_TRUE(Settle(fetch));
        // The camera the window is drawn by.
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->gameObject()->SetTag("MainCamera");
        auto* object = engine::GameObject::Create("Window Loader");
        // Kept inactive while its fields are set, so that OnEnable runs on a fully configured
        // loader.
        object->SetActive(false);
        windowLoader = object->AddComponent<StreakWindowLoader>();
        windowLoader->streakWindow = Ref<UI::StreakWindow>("streak-window");
        windowLoader->onUnloading += rt::Delegate<>([this] { ++unloaded; });
        object->SetActive(true);
        fx.Frame();
    }
    void TearDown() override {
        BackendTestFixture::TearDown();
        Addressables::ResetForTesting();
    }
    static int Windows() { return static_cast<int>(engine::Object::FindObjectsOfType<UI::StreakWindow>(true).size()); }
    bool Logged(const std::string& text) const {
        for (const auto& line : fx.Lines())
            if (line.message.find(text) != std::string::npos) return true;
        return false;
    }

    StreakWindowLoader* windowLoader = nullptr;
    int unloaded = 0;
};

// Covers the slot that serialises requests, and the close command that the loader hands to its
// window.
TEST_F(StreakLoadersTest, TwoOpeningsInOneFrameMakeOneWindowAndItsCloseReleasesIt) {
    windowLoader->OpenStreakWindow();
    windowLoader->OpenStreakWindow();
    ASSERT_TRUE(RunUntil([&] { return windowLoader->Spawned(); }, 20));
    // Extra frames give the second request time to take the slot, find the window there and stop;
    // a second window would have appeared by now.
    fx.Frames(3);
    EXPECT_EQ(Windows(), 1);
    auto* window = windowLoader->Window();
    EXPECT_EQ(window->gameObject()->name(), "Streak Display Window"); // the window names itself at its set-up
    EXPECT_TRUE(window->gameObject()->activeInHierarchy());
    // The window was made under a temporary holder and must have left it, or it would go when the
    // holder is destroyed.
    EXPECT_EQ(window->transform()->parent(), nullptr);
    // The button reaches DoDespawn directly through the close command, without queuing for the
    // slot, so one frame is enough.
    window->closeButton->button->Click();
    fx.Frame();
    EXPECT_FALSE(windowLoader->Spawned());
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(unloaded, 1);
}

TEST_F(StreakLoadersTest, SigningOutReleasesTheWindowOnce) {
    windowLoader->OpenStreakWindow();
    ASSERT_TRUE(RunUntil([&] { return windowLoader->Spawned(); }, 20));
    // No loader call is needed: despawnOnSignedOut is true by default, and the loader listens to
    // the login status.
    UserDataManager::Instance()->SignoutUser();
    ASSERT_TRUE(RunUntil([&] { return !windowLoader->Spawned(); }, 20));
    // Leaves time for a second release to show itself. DoDespawn raises onUnloading only while it
    // holds a handle, so the count must stay at 1.
    fx.Frames(2);
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(Windows(), 0);
    // Signed out, a request is refused before anything is loaded.
    windowLoader->OpenStreakWindow();
    fx.Frames(2);
    EXPECT_EQ(Windows(), 0);
}

// The scene check runs at the end of the opening, so the window is made first and then removed
// through the ordinary despawn.
TEST_F(StreakLoadersTest, AWindowOpenedInAnExcludedSceneIsReleasedAtOnce) {
    engine::SceneManager::RegisterScene("game", [](engine::Scene) {});
    // Loaded additively, so the scene that holds the loader stays.
    engine::SceneManager::LoadScene("game", engine::LoadSceneMode::Additive);
    fx.Frame();
    windowLoader->excludedScenes = {"game"};
    windowLoader->OpenStreakWindow();
    // Waits for the unloading count, not for Spawned(), because the window exists only briefly and
    // Spawned() is false both before and after it.
    ASSERT_TRUE(RunUntil([&] { return unloaded == 1; }, 20));
    EXPECT_TRUE(Logged("despawn streak window - excluded scene game"));
    EXPECT_FALSE(windowLoader->Spawned());
    // No excluded scene: the window stays.
    windowLoader->excludedScenes.clear();
    windowLoader->OpenStreakWindow();
    ASSERT_TRUE(RunUntil([&] { return windowLoader->Spawned(); }, 20));
    // A despawn queued by the opening would have run within these frames.
    fx.Frames(3);
    EXPECT_TRUE(windowLoader->Spawned());
}

// Goes through a half-done spawn, its repair by the next request, the command given to the
// progress animation, and a load that succeeds without an object.
TEST_F(StreakLoadersTest, TheAnimationsCountAsSpawnedOnlyTogether) {
    auto* object = engine::GameObject::Create("Animation Loader");
    object->SetActive(false);
    auto* loader = object->AddComponent<StreakPointAnimationLoader>();
    loader->streakPointAnimationRef = std::make_shared<platform::addressables::AssetReference>("streak-point-animation");
    // No such key is registered, so this load fails while the point animation arrives.
    loader->questProgressAnimationRef = Ref<UI::QuestProgressAnimation>("missing-quest-progress-animation");
    loader->streakPointAnimationContainer = engine::GameObject::Create("Points")->transform();
    loader->questProgressAnimationContainer = engine::GameObject::Create("Quests")->transform();
    loader->streakWindowLoader = windowLoader;
    object->SetActive(true);
    loader->SpawnFireAndForget();
    ASSERT_TRUE(RunUntil([&] { return loader->PointAnimation() != nullptr; }, 20));
    fx.Frames(2);
    EXPECT_FALSE(loader->Spawned());
    // The failed load is logged under this tag and does not fail the spawn as a whole.
    EXPECT_TRUE(Logged("LoadAnimation"));
    // A Ref turns false when its object is destroyed, which is how the release of the first
    // animation is seen below.
    engine::Ref<UI::StreakPointAnimation> first(loader->PointAnimation());

    // The next request releases the one that exists and loads both.
    loader->questProgressAnimationRef = Ref<UI::QuestProgressAnimation>("quest-progress-animation");
    // The half-done state does not block this request, since Spawned() needs both animations.
    loader->SpawnFireAndForget();
    ASSERT_TRUE(RunUntil([&] { return loader->Spawned(); }, 20));
    fx.Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(loader->PointAnimation()->gameObject()->name(), "Streak Point Animation");
    EXPECT_EQ(loader->ProgressAnimation()->gameObject()->name(), "Quest Progress Animation");
    // Its command opens the streak window once a completed quest's panel has gone.
    loader->ProgressAnimation()->TestComplete();
    // The limit is far larger than for a plain load, because the completed quest's panel has to go
    // away first.
    EXPECT_TRUE(RunUntil([&] { return windowLoader->Spawned(); }, 600));

    // A template that yields no object fails that animation's load.
    Addressables::SetEmptySuccessForTesting(Addressables::OperationKind::Instantiate, true);
    // Earlier lines are dropped, so the final check can match only what the empty loads write.
    fx.ClearLines();
    // Both animations exist, so this request does nothing; the despawn after it is the task that
    // Pending() returns.
    loader->SpawnFireAndForget();
    loader->DespawnFireAndForget();
    ASSERT_TRUE(Settle(loader->Pending()));
    loader->SpawnFireAndForget();
    // The spawn settles normally even though both loads fail, so the failure has to be read from
    // Spawned() and the log.
    ASSERT_TRUE(Settle(loader->Pending()));
    EXPECT_FALSE(loader->Spawned());
    EXPECT_TRUE(Logged("failed to load animation instance"));
}

// Covers the panel's place and state, its tap that opens the window, and the clean-up when the
// loader is destroyed during a load.
TEST_F(StreakLoadersTest, TheDashboardPanelOpensTheWindowAndALoaderGoneMidLoadReleasesWhatArrives) {
    auto* bar = engine::GameObject::CreateUI("Right Bar");
    // Gives the bar a child beforehand, so that sibling index 0 proves the panel was put in front
    // and was not merely alone.
    engine::GameObject::CreateUI("Other Button", bar->transform());
    auto* object = engine::GameObject::Create("Panel Loader");
    object->SetActive(false);
    auto* loader = object->AddComponent<DashboardPanelLoader>();
    loader->dashboardRightBar = bar->transform();
    loader->windowLoader = windowLoader;
    loader->streakDashboardDisplay = Ref<UI::StreakPointPanelDisplay>("streak-dashboard-panel");
    // The player is already signed in, so the spawn comes from the status that the loader reads
    // after it is enabled, not from a login event.
    loader->spawnOnSignedIn = true;
    object->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return loader->Spawned(); }, 20));
    auto* panel = loader->Panel();
    EXPECT_EQ(panel->gameObject()->name(), "Streak Dashboard Panel Display");
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), 0);
    EXPECT_TRUE(panel->panelAnimator->GetBool(UI::StreakPointPanelDisplay::kVisible)); // shown at once
    EXPECT_TRUE(panel->panelAnimator->GetTrigger(UI::StreakPointPanelDisplay::kInstantlyVisible));
    loader->AllowPanelToBeTapped(false);
    EXPECT_FALSE(panel->button->Click());
    loader->AllowPanelToBeTapped(true);
    EXPECT_TRUE(panel->button->Click());
    EXPECT_TRUE(RunUntil([&] { return windowLoader->Spawned(); }, 20));

    // Destroyed while its panel is on its way: the panel that arrives goes too.
    loader->DespawnFireAndForget();
    fx.Frame();
    // Holding the instantiation keeps the load unfinished while the loader is destroyed; lifting
    // the hold lets the panel arrive with no loader to keep it.
    Addressables::SetHoldForTesting(Addressables::OperationKind::Instantiate, true);
    loader->SpawnFireAndForget();
    fx.Frame();
    engine::Object::Destroy(object);
    fx.Frame();
    Addressables::SetHoldForTesting(Addressables::OperationKind::Instantiate, false);
    fx.Frames(3);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<UI::StreakPointPanelDisplay>(true).empty());
    // The tap left the streak window open. It has to go first, so that a live operation count of 0
    // also proves that the late panel's operation was released.
    windowLoader->DespawnFireAndForget();
    fx.Frames(2);
    EXPECT_EQ(Addressables::LiveOperationCountForTesting(), 0);
}

} // namespace
} // namespace VantorSDK::Streak::Scripts::Loader
