// A component's owner-bound task that awaits a backend reply held by the scripted backend: once the
// component (or the scene it lives in) is gone, the reply still arrives, but nothing of the component runs
// and the task ends cancelled.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OwnerBoundTaskTests {

using VantorSDK::Scripts::Data::UserDataManager;

// What the component did after its await: kept outside it, so a test can read it once it is gone.
std::vector<std::string> g_ran;

class PointsLabel : public engine::Component {
public:
    // The member shape: owned by the label.
    rt::BoundTask<int> Show() {
        auto fetch = UserDataManager::Instance()->GetUserRewardConfig(true, nullptr);
        UserDataManager::UserRewardConfigPtr config = co_await fetch;
        points = config ? config->VantorPoints : -1;
        g_ran.push_back(gameObject()->name() + " shows " + std::to_string(points));
        co_return points;
    }
    // The first-parameter shape: owned by the label the handle names.
    static rt::BoundTask<int> ShowLater(engine::Ref<PointsLabel> self) {
        auto shown = self->Show();
        int points = co_await shown;
        g_ran.push_back(self->gameObject()->name() + " done");
        co_return points;
    }

    int points = 0;
};

constexpr const char* kFunction = "vantorsdk-userRewardConfig";

class OwnerBoundTaskTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        g_ran.clear();
        backend->SetReply(kFunction, VantorSDK::Scripts::Data::testing::UrcReply(1200));
        BootReady();
    }

    // Lets the held reply go and runs until the reward configuration call has ended.
    void ReleaseAndSettle() {
        backend->SetHold(kFunction, false);
        ASSERT_TRUE(RunUntil([&] {
            backend->ReleaseHeld(kFunction);
            return !UserDataManager::Instance()->IsUserRewardConfigUpdateInFlight();
        }));
        fx.Frames(2);
    }

    static void ExpectEndedCancelled(const rt::Task<int>& task) {
        ASSERT_EQ(task.Status(), rt::TaskStatus::Canceled);
        EXPECT_EQ(rt::ExceptionMessage(task.State()->Cancellation()), rt::kOwnerGoneMessage);
    }
};

} // namespace OwnerBoundTaskTests

RT_TYPE_NAME(OwnerBoundTaskTests::PointsLabel, "Tests.PointsLabel")

namespace OwnerBoundTaskTests {

TEST_F(OwnerBoundTaskTest, ALivingComponentGoesOnWithTheReply) {
    auto* label = engine::GameObject::Create("Label")->AddComponent<PointsLabel>();
    backend->SetHold(kFunction, true);
    auto task = PointsLabel::ShowLater(engine::Ref<PointsLabel>(label));
    fx.Frames(2);
    EXPECT_FALSE(task.IsCompleted());
    ReleaseAndSettle();
    ASSERT_EQ(task.Status(), rt::TaskStatus::RanToCompletion);
    EXPECT_EQ(task.Result(), 1200);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"Label shows 1200", "Label done"}));
}

TEST_F(OwnerBoundTaskTest, AComponentDestroyedWhileItsTaskAwaitsAHeldReplyRunsNoMoreAndItsTaskEndsCancelled) {
    auto* label = engine::GameObject::Create("Label")->AddComponent<PointsLabel>();
    backend->SetHold(kFunction, true);
    rt::Task<int> member = label->Show();
    rt::Task<int> outer = PointsLabel::ShowLater(engine::Ref<PointsLabel>(label));
    fx.Frames(2);
    ASSERT_FALSE(member.IsCompleted());
    engine::Object::DestroyImmediate(label->gameObject());
    ReleaseAndSettle();
    EXPECT_EQ(g_ran, std::vector<std::string>{}); // the reply came; nothing of the label ran
    ExpectEndedCancelled(member);
    ExpectEndedCancelled(outer);
    EXPECT_TRUE(UserDataManager::Instance()->UserRewardConfig) << "the manager itself took the reply";
}

TEST_F(OwnerBoundTaskTest, AComponentWhoseSceneIsUnloadedWhileItsTaskAwaitsAHeldReplyRunsNoMore) {
    engine::SceneManager::RegisterScene("labels", [](engine::Scene) {
        engine::GameObject::Create("Label")->AddComponent<PointsLabel>();
    });
    engine::SceneManager::LoadScene("labels", engine::LoadSceneMode::Additive);
    fx.Frames(2);
    auto scene = engine::SceneManager::GetSceneByName("labels");
    ASSERT_TRUE(scene.isLoaded());
    PointsLabel* label = nullptr;
    for (auto* root : scene.GetRootGameObjects())
        if (auto* found = root->GetComponent<PointsLabel>()) label = found;
    ASSERT_NE(label, nullptr);
    backend->SetHold(kFunction, true);
    rt::Task<int> task = PointsLabel::ShowLater(engine::Ref<PointsLabel>(label));
    fx.Frames(2);
    ASSERT_FALSE(task.IsCompleted());
    engine::SceneManager::UnloadSceneAsync(scene);
    ASSERT_TRUE(RunUntil([&] { return !engine::SceneManager::GetSceneByName("labels").isLoaded(); }));
    ReleaseAndSettle();
    EXPECT_EQ(g_ran, std::vector<std::string>{});
    ExpectEndedCancelled(task);
}

} // namespace OwnerBoundTaskTests
