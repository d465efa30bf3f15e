/*
 * Runs the reward effect, single coin streams and a pooled coin flight frame by frame in the
 * engine fixture and checks what an observer would notice: events, progress values, log lines and
 * the moment an object goes away. SetUp hooks the effect's static events to lists in the fixture,
 * and the points target adds its own switching on and off to the same list, so one comparison
 * covers the order between them. Targets have to exist before the effect's Setup is called,
 * because a missing one is reported there, before a frame has run. The tests of one stream bypass
 * the effect and listen to the stream itself.
 */
#include "sdk/Scripts/UI/Effects/RewardAnimation.h"

#include "engine/Prefab.h"
#include "engine/Time.h"
#include "runtime/Exceptions.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/UI/CoinFlyAnimation.h"
#include "sdk/Scripts/UI/Effects/CoinEffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VantorSDK::Scripts::UI;
using namespace VantorSDK::Scripts::UI::Effects;
using namespace VantorSDK::Scripts::UI::Effects::testing;
using TargetTracking::StreakCoinTarget;
using TargetTracking::VantorCoinTarget;

namespace {

class RewardAnimationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        // Subscribed after Boot: the events are run statics that begin a run holding just an empty
        // handler.
        RewardAnimation::AnimationStarted += [this] { events.push_back("started"); };
        RewardAnimation::AnimationFinished += [this] { events.push_back("finished"); };
        RewardAnimation::VantorPointAnimationProgress += [this](float p) { points.push_back(p); };
        RewardAnimation::StreakPointAnimationProgress += [this](float p) { streaks.push_back(p); };
    }
    void Targets() {
        pointsTarget = MakeTarget<VantorCoinTarget>("points counter", {10, 0, 0});
        // Written to the same list as the effect's events, so that a test can check their order
        // relative to each other.
        pointsTarget->activated += [this](bool on) { events.push_back(on ? "target on" : "target off"); };
        streakTarget = MakeTarget<StreakCoinTarget>("streak counter", {-10, 0, 0});
    }
    bool RunUntilGone(engine::Ref<RewardAnimation> effect, int frames = 2000) {
        // The Ref turns false once its object is destroyed, which is how the effect ends; the
        // frame limit keeps a stuck effect from hanging the test.
        return fx.RunUntil([&] { return !effect; }, frames);
    }

    VantorCoinTarget* pointsTarget = nullptr;
    StreakCoinTarget* streakTarget = nullptr;
    std::vector<std::string> events;
    std::vector<float> points, streaks;
};

TEST_F(RewardAnimationTest, TheStreakStreamCarriesItsShareOfTheStreakBonus) {
    Targets();
    struct Case {
        float bonus;
        int particles;
    };
    // The stream is made with 20 particles and keeps 20 times the bonus: 0.5 gives 10, 0.01 gives
    // 0.2 and is raised to 1, 3.0 gives 60 and is held at 20, 0.125 gives 2.5 and becomes 2.
    for (const Case c : {Case{0.5f, 10}, Case{0.01f, 1}, Case{3.0f, 20}, Case{0.125f, 2}}) {
        auto* effect = MakeRewardAnimation(nullptr, {}, {20});
        effect->Setup(1, c.bonus);
        EXPECT_EQ(effect->streakPointAnimation->MaxParticles(), c.particles) << c.bonus; // 2.5 rounds to even
        // Destroyed at once, so that the effect of one case is gone before the next is set up.
        engine::Object::DestroyImmediate(effect->gameObject());
    }
}

TEST_F(RewardAnimationTest, CoinsFlyToTheirTargetsAndTheEffectEndsOnceTheTargetHasShrunkBack) {
    Targets();
    // Four points coins, so progress moves in quarters, and two streak coins.
    auto* effect = MakeRewardAnimation(nullptr, {4}, {2});
    // The raw pointer serves while the effect lives; waiting for its end needs the Ref, which
    // notices the destruction.
    engine::Ref<RewardAnimation> ref(effect);
    effect->Setup(1, 1.0f);
    // No frame has run yet: Setup itself switches the target on and then announces the start.
    EXPECT_EQ(events, (std::vector<std::string>{"target on", "started"}));
    ASSERT_TRUE(fx.RunUntil([&] { return effect->VantorPointProgress() > 0; }));
    EXPECT_TRUE(pointsTarget->IsScaled()); // bumped by the first coin
    ASSERT_TRUE(RunUntilGone(ref));
    // The target is switched off before the end is announced, so a listener of the finish finds it
    // already off.
    EXPECT_EQ(events, (std::vector<std::string>{"target on", "started", "target off", "finished"}));
    // The points rose as coins landed (0, then steps of a quarter, then 1), each stream ending at 1.
    EXPECT_EQ(points.front(), 0.0f);
    EXPECT_EQ(points.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
    // Two of four coins is 0.5, which a float holds exactly, so an exact search works.
    EXPECT_NE(std::find(points.begin(), points.end(), 0.5f), points.end());
    EXPECT_EQ(streaks.back(), 1.0f);
    EXPECT_FALSE(pointsTarget->IsScaled());
}

TEST_F(RewardAnimationTest, WithoutStreakPointsTheStreakStreamIsOffAndThePointsStreamEndsTheEffect) {
    Targets();
    auto* effect = MakeRewardAnimation(nullptr);
    engine::Ref<RewardAnimation> ref(effect);
    // No streak points awarded: the bonus of 0.5 does not bring the stream to life.
    effect->Setup(0, 0.5f);
    EXPECT_FALSE(effect->streakPointAnimation->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntilGone(ref));
    EXPECT_EQ(events.back(), "finished");
    // A single 1 with no 0 before it, since the stream was not set up to fly.
    EXPECT_EQ(streaks, std::vector<float>{1.0f}); // its listeners still hear the end
    // Zero streak points is an ordinary result and logs no error, unlike a missing streak target.
    EXPECT_FALSE(fx.HasLine(engine::LogType::Error, "streak"));
}

TEST_F(RewardAnimationTest, AStuckEffectTimesOutWithItsTwoLinesAndStillEnds) {
    Targets();
    auto* effect = MakeRewardAnimation(nullptr, {3, 0.1f, 1000.0f}, {3, 0.1f, 1000.0f}); // flights never land
    engine::Ref<RewardAnimation> ref(effect);
    effect->Setup(1, 1.0f);
    // Nine seconds of frames, short of the default time-out of 10; the two seconds that follow
    // carry the effect past it.
    fx.Frames(9 * 60);
    EXPECT_TRUE(ref);
    ASSERT_TRUE(RunUntilGone(ref, 2 * 60));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "RewardAnimation: timed out! maybe animation got stuck"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "State: 0/0, False/False, True"));
    // Both streams report 1 although no coin landed, so a display that follows the progress still
    // reaches its end value.
    EXPECT_EQ(points.back(), 1.0f);
    EXPECT_EQ(streaks.back(), 1.0f);
    // The same events in the same order as in a run that was not cut short.
    EXPECT_EQ(events, (std::vector<std::string>{"target on", "started", "target off", "finished"}));
}

TEST_F(RewardAnimationTest, WithoutAPointsTargetTheEffectSaysSoStartsNothingAndEndsByItsTimeOut) {
    streakTarget = MakeTarget<StreakCoinTarget>("streak counter", {-10, 0, 0});
    auto* effect = MakeRewardAnimation(nullptr);
    engine::Ref<RewardAnimation> ref(effect);
    effect->Setup(1, 1.0f);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "Could not find target for vantor point coin animation"));
    fx.Frames(9 * 60);
    EXPECT_TRUE(ref); // nothing flies and nothing is announced
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(streaks.empty());
    ASSERT_TRUE(RunUntilGone(ref, 2 * 60)); // the time-out is what ends it, so the points display goes on
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "RewardAnimation: timed out! maybe animation got stuck"));
    // Neither a start nor a target switch was recorded, yet the finish still comes: code that
    // waits for it must not count on a start before it.
    EXPECT_EQ(events, std::vector<std::string>{"finished"});
    EXPECT_EQ(points, std::vector<float>{1.0f});
    EXPECT_EQ(streaks, std::vector<float>{1.0f});
}

TEST_F(RewardAnimationTest, WithoutAStreakTargetOnlyThePointsFly) {
    pointsTarget = MakeTarget<VantorCoinTarget>("points counter", {10, 0, 0});
    auto* effect = MakeRewardAnimation(nullptr);
    engine::Ref<RewardAnimation> ref(effect);
    effect->Setup(3, 1.0f);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "Could not find target for streak point coin animation"));
    // Switched off just as when no streak points are awarded, so the points stream alone decides
    // when the effect ends.
    EXPECT_FALSE(effect->streakPointAnimation->gameObject()->activeSelf());
    EXPECT_TRUE(RunUntilGone(ref));
}

// --- one stream ---

TEST_F(RewardAnimationTest, ParticlesAreReleasedDelayApartLastIndexFirst) {
    auto* destination = engine::GameObject::Create("destination")->transform();
    destination->SetPosition({5, 0, 0});
    auto* stream = MakeStream("coins", nullptr, {3, 0.1f, 10.0f, 0.05f});
    std::vector<float> progress;
    stream->progressChanged += [&](float p) { progress.push_back(p); };
    stream->Setup(destination);
    // Setup reports 0 itself, before the first frame.
    EXPECT_EQ(progress, std::vector<float>{0.0f});
    std::vector<int> order;
    std::vector<float> starts;
    for (int frame = 0; frame < 60 && order.size() < 3; ++frame) {
        // Steps of 0.01 s are finer than the 0.05 s between releases, so particles start in
        // different frames and their order can be read from the states.
        fx.Frame(0.01);
        const auto& states = stream->States();
        for (int i = 0; i < static_cast<int>(states.size()); ++i)
            if (states[static_cast<size_t>(i)].IsMoving && std::find(order.begin(), order.end(), i) == order.end()) {
                order.push_back(i);
                starts.push_back(states[static_cast<size_t>(i)].StartTime);
            }
    }
    ASSERT_EQ(order, (std::vector<int>{2, 1, 0}));
    // A start can be off by one frame of 0.01 s; the extra 0.001 covers rounding.
    EXPECT_NEAR(starts[1] - starts[0], 0.05f, 0.011f);
    EXPECT_NEAR(starts[2] - starts[1], 0.05f, 0.011f);
}

TEST_F(RewardAnimationTest, AParticleWithinTheKillDistanceDiesEarlyAndProgressFollowsTheLiveCount) {
    auto* destination = engine::GameObject::Create("destination")->transform();
    destination->SetPosition({10, 0, 0});
    auto* stream = MakeStream("coins", nullptr, {2, 0.02f, 1.0f, 0.5f});
    // The threshold is compared with the squared distance, so 4 stands for 2 units.
    stream->killDistanceThreshold = 4; // within 2 units
    std::vector<float> progress;
    int finished = 0;
    stream->progressChanged += [&](float p) { progress.push_back(p); };
    stream->finished += [&] { ++finished; };
    stream->Setup(destination);
    // The first particle flies from 0 s: it is within 2 units of 10 at 0.8 s, before its flight's end.
    ASSERT_TRUE(fx.RunUntil([&] { return stream->ownParticleSystem->particleCount() < 2; }, 200, 0.02));
    EXPECT_LT(engine::Time::unscaledTime(), 1.0f);
    ASSERT_TRUE(fx.RunUntil([&] { return stream->Finished(); }, 200, 0.02));
    // Values may repeat: 0 comes twice before a particle has died, 0.5 when one of two is left,
    // and 1 twice at the end. A listener has to accept repeats, while finished fires once.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.0f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(finished, 1);
}

TEST_F(RewardAnimationTest, AStreamThatIsNotActiveOrHasNoParticlesFinishesAtOnceWithItsLine) {
    auto* destination = engine::GameObject::Create("destination")->transform();
    auto* inactive = MakeStream("hidden", nullptr, {});
    // An inactive stream is finished when Setup returns; the two cases below need frames to find
    // out that nothing can fly.
    inactive->gameObject()->SetActive(false);
    inactive->Setup(destination);
    EXPECT_TRUE(inactive->Finished());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "hidden not active in hierarchy, when it should be. You broke it!"));

    auto* empty = MakeStream("empty", nullptr, {0});
    empty->Setup(destination);
    EXPECT_FALSE(empty->Finished());
    fx.Frames(30);
    EXPECT_TRUE(empty->Finished());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "starting particle count is 0 on empty"));

    auto* died = MakeStream("died", nullptr, {});
    // The particles live 0.05 s, too short for the stream to begin moving them.
    died->ownParticleSystem->main.startLifetime = 0.05f;
    died->ownParticleSystem->main.duration = 0.05f;
    died->Setup(destination);
    fx.Frames(30);
    EXPECT_TRUE(died->Finished());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "particle system died before we could start animation on died"));

    // A null destination is the caller's mistake and throws, where the cases above log a line and
    // finish.
    EXPECT_THROW(MakeStream("no target", nullptr, {})->Setup(nullptr), rt::ArgumentNullException);
}

// --- pooled coins ---

TEST_F(RewardAnimationTest, APooledBurstSendsOnlyTheFreeCoins) {
    engine::Prefab::Register("Coin", [](engine::Transform* parent) {
        auto* coin = engine::GameObject::Create("coin");
        coin->transform()->SetParent(parent, false);
        return coin;
    });
    auto* target = engine::GameObject::Create("wallet")->transform();
    target->SetPosition({0, 100, 0});
    auto* start = engine::GameObject::Create("gift")->transform();
    auto* go = engine::GameObject::Create("coins");
    // Kept inactive while the fields are filled in; switching the object on is what fills the
    // pool, using coin and maxObjects.
    go->SetActive(false);
    auto* fly = go->AddComponent<CoinFlyAnimation>();
    fly->coin = engine::Prefab("Coin");
    fly->target = target;
    fly->startPosition = start;
    fly->maxObjects = 5;
    fly->minAnimDuration = 0.2f;
    fly->maxAnimDuration = 0.4f;
    fly->spread = 3;
    go->SetActive(true);
    EXPECT_EQ(fly->PooledCount(), 5u);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "CoinFlyAnimation: (0.00, 100.00, 0.00)"));
    fly->Animate(); // 7 asked, 5 free
    EXPECT_EQ(fly->PooledCount(), 0u);
    // Half a second, longer than the longest flight of 0.4 s, so every coin has landed and is back
    // in the pool.
    fx.Frames(30);
    EXPECT_EQ(fly->Objects(), 5);
    EXPECT_EQ(fly->PooledCount(), 5u);
}

} // namespace
