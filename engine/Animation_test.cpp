/*
 * Tests named clip playback on an Animation component, then the collector mode, memory counters
 * and low-memory event. The fixture drives the engine: Boot starts a run, Frames moves time
 * forward by whole frames, and Restart begins a new run. The playback tests share three clips
 * registered in SetUp, while the memory test owns its fixture because it restarts the engine
 * midway.
 */
#include "engine/Animation.h"

#include "engine/AnimationClip.h"
#include "engine/Memory.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::EngineTest;
using ::testing::ElementsAre;

namespace {

class LegacyAnimationTest : public EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        animation = GameObject::Create("clouds")->AddComponent<Animation>();
        // The second argument is the name used for playing; it differs from the clip's own name,
        // so lookups by the wrong one would fail.
        animation->AddClip(AnimationClip::Create("in", 1.0f), "Cloud In");
        animation->AddClip(AnimationClip::Create("out", 0.5f), "Cloud Out");
        animation->AddClip(AnimationClip::Create("idle", 2.0f, true), "Idle");
    }
    Animation* animation = nullptr;
};

TEST_F(LegacyAnimationTest, AClipPlaysForItsLengthAndThePlaysAreRecorded) {
    EXPECT_EQ(animation->GetClipCount(), 3);
    EXPECT_EQ(animation->clip(), animation->GetClip("Cloud In")); // the first clip is the default
    EXPECT_FALSE(animation->isPlaying());

    ASSERT_TRUE(animation->Play("Cloud Out"));
    EXPECT_TRUE(animation->IsPlaying("Cloud Out"));
    EXPECT_FALSE(animation->IsPlaying("Cloud In"));
    fx.Frames(24); // 0.4 s
    EXPECT_TRUE(animation->isPlaying());
    // 32 frames in all at 60 a second is about 0.53 s, just over the clip's 0.5 s.
    fx.Frames(8); // past 0.5 s
    EXPECT_FALSE(animation->isPlaying());

    // Without a name the default clip plays. Idle replaces it before a frame passes, yet both must
    // appear in played().
    ASSERT_TRUE(animation->Play());
    ASSERT_TRUE(animation->Play("Idle"));
    // 600 frames are 10 s, five passes of the 2 s clip.
    fx.Frames(600);
    EXPECT_TRUE(animation->IsPlaying("Idle")); // a looping clip plays until stopped
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_THAT(animation->played(), ElementsAre("Cloud Out", "Cloud In", "Idle"));
}

TEST_F(LegacyAnimationTest, AnUnknownClipIsRefusedWithAWarning) {
    EXPECT_FALSE(animation->Play("Cloud Sideways"));
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "Cloud Sideways"));
    // A refused play must leave no record.
    EXPECT_TRUE(animation->played().empty());
    EXPECT_EQ(animation->GetClip("Cloud Sideways"), nullptr);
}

TEST(EngineMemoryTest, CollectorModeChangesAreReportedAndCollectionsCounted) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    EXPECT_EQ(GarbageCollector::GCMode(), GarbageCollector::Mode::Enabled);
    std::vector<GarbageCollector::Mode> changes;
    GarbageCollector::GCModeChanged() +=
        rt::Delegate<GarbageCollector::Mode>([&](GarbageCollector::Mode m) { changes.push_back(m); });
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Disabled);
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Disabled); // unchanged: not reported
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Enabled);
    EXPECT_THAT(changes, ElementsAre(GarbageCollector::Mode::Disabled, GarbageCollector::Mode::Enabled));

    GarbageCollector::Collect();
    auto unload = Memory::UnloadUnusedAssets();
    EXPECT_TRUE(unload->isDone());
    // Only the explicit Collect counts here; neither the mode changes nor the unload adds to it.
    EXPECT_EQ(GarbageCollector::CollectCount(), 1);
    EXPECT_EQ(Memory::UnloadUnusedAssetsCount(), 1);

    int lowMemory = 0;
    Application::lowMemory() += rt::Delegate<>([&] { ++lowMemory; });
    Memory::SimulateLowMemory();
    EXPECT_EQ(lowMemory, 1);

    // A new run starts from the defaults.
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Manual);
    // The mode was set to Manual just before, so finding Enabled afterwards proves a reset rather
    // than a leftover.
    fx.Restart();
    EXPECT_EQ(GarbageCollector::GCMode(), GarbageCollector::Mode::Enabled);
    EXPECT_EQ(GarbageCollector::CollectCount(), 0);
    Memory::SimulateLowMemory();
    EXPECT_EQ(lowMemory, 1); // listeners of the earlier run are gone
}

} // namespace
