/*
 * Checks the bar's step arithmetic, its single award and its behaviour across sign-out, against
 * the scripted backend. MakeBar() sets the stored fill before the bar wakes, then the tests step
 * it and let frames move the fill.
 */
#include "sdk/Scripts/Game/ProgressBar.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Game/RewardDisplayBackendTest.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using Game::PlatformGameManager;
using Game::ProgressBar;

namespace {

class ProgressBarTest : public Game::testing::RewardDisplayBackendTest {
protected:
    // A bar on its own object, enabled once its fields are in place, with the stored fill given.
    ProgressBar* MakeBar(std::optional<float> stored) {
        if (stored)
            engine::PlayerPrefs::SetFloat(ProgressBar::kProgressPref, *stored);
        else
            engine::PlayerPrefs::DeleteKey(ProgressBar::kProgressPref);
        auto* go = engine::GameObject::Create("ProgressBar");
        // Kept inactive while being built, so the image is in place when Awake() looks for it and
        // OnEnable() runs once, on the finished object.
        go->SetActive(false);
        go->AddComponent<engine::Image>();
        auto* bar = go->AddComponent<ProgressBar>();
        go->SetActive(true);
        return bar;
    }
    void StartGame() {
        engine::GameObject::Create("PlatformGameManager")->AddComponent<PlatformGameManager>();
        PlatformGameManager::OnGameReward += [this] { ++rewards; };
    }
    int rewards = 0;
};

TEST_F(ProgressBarTest, AFullStoredBarStartsOverAndTheThirtySixthStepAwardsOnce) {
    Start();
    StartGame();
    auto* bar = MakeBar(1.0f);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.24f);
    EXPECT_FLOAT_EQ(bar->targetProgress, 0.24f);

    for (int step = 1; step <= 35; ++step) bar->Increment();
    // In exact arithmetic 35 steps would reach 1, but rounding in single precision leaves the sum
    // just below it, so one more step is needed.
    EXPECT_FLOAT_EQ(bar->targetProgress, 0.99999946f);
    ASSERT_TRUE(RunUntil([&] { return bar->Fill() >= bar->targetProgress; }));
    // The fill has already reached its target; these extra frames show that 0.99999946 does not
    // count as full.
    fx.Frames(5);
    EXPECT_EQ(rewards, 0);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(ProgressBar::kProgressPref), 0.99999946f);

    bar->Increment(); // the 36th
    ASSERT_TRUE(RunUntil([&] { return rewards > 0; }));
    // Long enough for a repeated award to show up, and for the bar to be seen staying at its
    // starting fill.
    fx.Frames(60);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "ProgressBar: AwardPoints()"));
    EXPECT_FLOAT_EQ(bar->Fill(), 0.24f);
    EXPECT_FLOAT_EQ(bar->targetProgress, 0.24f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(ProgressBar::kProgressPref), 0.24f);
    EXPECT_TRUE(bar->canFill);
}

TEST_F(ProgressBarTest, SigningOutEmptiesTheBarAndStopsItFillingUntilSignedInAgain) {
    Start();
    auto* bar = MakeBar(0.5f);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.5f);
    FirebaseScripts::FirebaseManager::Instance()->GetAuth()->SignOut();
    ASSERT_TRUE(RunUntil([&] { return !bar->signedIn; }));
    EXPECT_FLOAT_EQ(bar->Fill(), 0.0f);
    // Only the visible fill drops to 0; the target returns to the starting offset.
    EXPECT_FLOAT_EQ(bar->targetProgress, 0.24f);
    fx.ClearLines();
    bar->Increment();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "ProgressBar: Increment() => User not signed in"));
    fx.Frames(30);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.0f);

    // Enabled again while signed out: the stored fill shows, and stays.
    bar->AddValue(0.1f);
    bar->gameObject()->SetActive(false); // stores the target
    bar->gameObject()->SetActive(true);
    // The target was 0.24 after the sign-out and 0.1 was added, giving 0.34. Disabling stored it,
    // and enabling restores it after the signed-out reset.
    EXPECT_NEAR(bar->Fill(), 0.34f, 1e-6);
    fx.Frames(30);
    EXPECT_NEAR(bar->Fill(), 0.34f, 1e-6);
}

} // namespace
