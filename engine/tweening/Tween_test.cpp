/*
 * Drives the tween engine through simulated frames and checks the values, callbacks and log lines
 * that come out. A test sets up tweens through Tweens, then steps fx, whose frames are a sixtieth
 * of a second long, so the asserted values follow from frame counts: 30 frames are half of a
 * one-second tween. Settings are chained before the first frame runs, since the tween pass reads
 * them from then on. The references that Tweens returns own nothing, so a test that asks about a
 * tween after its end first takes a shared handle.
 */
#include "engine/tweening/Tweens.h"

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// The lambdas of ValueTo capture this, so its tweens all read and write the one value field. A
// test that runs several cases resets the field and gets rid of the previous tween before it makes
// the next.
class TweenTest : public engine::testing::EngineTest {
protected:
    // Absolute frame numbers in the assertions count from this boot: the first fx.Frame() after it
    // is frame 1.
    void SetUp() override { fx.Boot(); }
    // Runs frames until (and including) the one in which the condition first holds; its frame number.
    long long FrameWhen(const std::function<bool()>& condition, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            fx.Frame();
            if (condition()) return Time::frameCount();
        }
        // No frame has this number, so a condition that stays false fails the caller's comparison
        // instead of looping forever.
        return -1;
    }
    float value = 0;
    ValueTween<float>& ValueTo(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

// The value goes from 0 to 10 in 60 frames, so frame 30 reads 5 and frame 60 reads 10.
TEST_F(TweenTest, ALinearSecondEndsOnTheSixtiethFrameAndCompletesOnce) {
    int completed = 0, killed = 0;
    auto& tween = ValueTo(10, 1.0f);
    tween.SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    // The handle shares ownership. After the auto-kill the pass drops its own pointer, and the
    // plain reference could no longer be used for the IsActive check below.
    auto handle = Tweens::Handle(tween);
    fx.Frames(30);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_TRUE(handle->IsPlaying());
    // FrameWhen continues from frame 30, so its thirtieth step is frame 60.
    EXPECT_EQ(FrameWhen([&] { return completed > 0; }), 60);
    EXPECT_FLOAT_EQ(value, 10.0f);
    // Running on past the end shows that neither callback fires a second time.
    fx.Frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1); // auto-kill after completion
    EXPECT_FALSE(handle->IsActive());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesFirst) {
    // What is expected after the kill: the value left behind and how often OnComplete ran. OnKill
    // is expected once in both cases.
    struct Case {
        const char* name;
        bool complete;
        float value;
        int completions;
    };
    // Both cases use the id "fill". Kill still reports 1 the second time because the first case's
    // tween is no longer active.
    for (const Case c : {Case{"without completion", false, 5.0f, 0}, Case{"with completion", true, 10.0f, 1}}) {
        value = 0;
        int completed = 0, killed = 0;
        auto& tween = ValueTo(10, 1.0f);
        tween.SetEase(Ease::Linear).SetId("fill").OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
        fx.Frames(30);
        EXPECT_EQ(Tweens::Kill("fill", c.complete), 1) << c.name;
        // Frame 30 plus 40 is past the natural end at 60, so a tween that survived the kill would
        // show up as a value of 10 and a completion.
        fx.Frames(40);
        EXPECT_NEAR(value, c.value, 1e-4f) << c.name;
        EXPECT_EQ(completed, c.completions) << c.name;
        EXPECT_EQ(killed, 1) << c.name;
        EXPECT_FALSE(Tweens::IsTweening("fill")) << c.name;
    }
}

TEST_F(TweenTest, ALinkedTweenStopsWithItsObjectAndATargetedOneWithItsTarget) {
    auto* owner = GameObject::Create("owner");
    int writes = 0;
    // The getter is constant because only the number of setter calls matters here: one per frame
    // while the tween lives.
    auto& linked = Tweens::To([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f);
    linked.SetLink(owner);
    auto* mover = GameObject::Create("mover");
    auto& moved = Tweens::Move(mover->transform(), {5, 0, 0}, 1.0f);
    // Taken before the objects are destroyed, as the pass releases both tweens once they are
    // killed.
    auto linkedHandle = Tweens::Handle(linked), movedHandle = Tweens::Handle(moved);
    fx.Frames(10);
    int before = writes;
    Object::Destroy(owner);
    Object::Destroy(mover);
    fx.Frames(5);
    EXPECT_EQ(writes, before + 1); // the frame of the destroy still ran its tween pass
    EXPECT_FALSE(linkedHandle->IsActive());
    EXPECT_FALSE(movedHandle->IsActive());
    // A setter that ran on the destroyed transform would be expected to leave a line here.
    EXPECT_EQ(fx.CountLines(LogType::Error) + fx.CountLines(LogType::Exception), 0u);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStands) {
    float scaled = 0, unscaled = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween independent of the time scale: the pass feeds it the
    // unscaled delta.
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    fx.Frames(30);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    // From here 15 frames are 0.25 s unscaled and 0.5 s scaled. The scaled tween moves from 0 to
    // 0.5, the unscaled one from 0.5 to 0.75.
    Time::SetTimeScale(2);
    fx.Frames(15);
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-4f);
}

TEST_F(TweenTest, EasesFollowTheirFormulas) {
    const float pi = 3.14159265358979f;
    // Four parabolas of equal curvature, each shifted to its own centre and raised. For t = 0.5
    // the second applies: t becomes -0.04545, and 7.5625 * 0.002066 + 0.75 = 0.765625. At t = 1
    // the last gives 0.015625 + 0.984375 = 1.
    auto outBounce = [](float t) {
        if (t < 1 / 2.75f) return 7.5625f * t * t;
        if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
        if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
        t -= 2.625f / 2.75f;
        return 7.5625f * t * t + 0.984375f;
    };
    struct Case {
        Ease ease;
        std::function<float(float)> formula;
    };
    // Sets how far the Back curves overshoot. InBack at 0.5 is 0.25 * (1.35079 - 1.70158) =
    // -0.0877, below its start value.
    const float s = 1.70158f;
    // Several formulas capture pi, s and outBounce by reference, so the table must not outlive
    // them. The Expo entries special-case one end because the bare power misses it: InExpo at 0
    // would be 2^-10, about 0.001, far outside the tolerance.
    const std::vector<Case> cases = {
        {Ease::Linear, [](float t) { return t; }},
        {Ease::InSine, [&](float t) { return 1 - std::cos(t * pi / 2); }},
        {Ease::OutSine, [&](float t) { return std::sin(t * pi / 2); }},
        {Ease::InOutSine, [&](float t) { return 0.5f * (1 - std::cos(pi * t)); }},
        {Ease::InQuad, [](float t) { return t * t; }},
        {Ease::OutQuad, [](float t) { return t * (2 - t); }},
        {Ease::InOutQuad, [](float t) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; }},
        {Ease::InCubic, [](float t) { return t * t * t; }},
        {Ease::OutCubic, [](float t) { float u = t - 1; return u * u * u + 1; }},
        {Ease::InOutCubic, [](float t) { return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }},
        {Ease::InQuart, [](float t) { return t * t * t * t; }},
        {Ease::OutQuart, [](float t) { float u = t - 1; return 1 - u * u * u * u; }},
        {Ease::InQuint, [](float t) { return t * t * t * t * t; }},
        {Ease::OutQuint, [](float t) { float u = t - 1; return 1 + u * u * u * u * u; }},
        {Ease::InExpo, [](float t) { return t == 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1)); }},
        {Ease::OutExpo, [](float t) { return t == 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t); }},
        {Ease::InCirc, [](float t) { return 1 - std::sqrt(1 - t * t); }},
        {Ease::OutCirc, [](float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
        {Ease::InBack, [&](float t) { return t * t * ((s + 1) * t - s); }},
        {Ease::OutBack, [&](float t) { float u = t - 1; return u * u * ((s + 1) * u + s) + 1; }},
        {Ease::OutBounce, outBounce},
        {Ease::InBounce, [&](float t) { return 1 - outBounce(1 - t); }},
        {Ease::OutElastic, [&](float t) {
             // Without this, t = 1 would give 2^-10 * 0.5 + 1, about 1.0005, and miss the end by
             // more than the tolerance.
             if (t == 0 || t == 1) return t;
             return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * pi) / 0.3f) + 1;
         }},
    };
    for (const auto& c : cases) {
        // The samples reach all four branches of outBounce: 0.25 the first, 0.5 and 0.7 the
        // second, 0.9 the third (its limit is 0.909) and 1 the last.
        for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1.0f})
            EXPECT_NEAR(EaseEvaluate(c.ease, t), c.formula(t), 2e-5f) << rt::EnumToString(c.ease) << " at " << t;
    }
    // Every named curve starts at 0 and ends at 1, and reads the same from its name.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        // The cast needs the enumerators from Linear to InOutBounce to be consecutive. This loop
        // also covers curves that have no formula in the table.
        auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(EaseEvaluate(ease, 0), 0, 1e-6f) << rt::EnumToString(ease);
        EXPECT_NEAR(EaseEvaluate(ease, 1), 1, 1e-6f) << rt::EnumToString(ease);
        EXPECT_EQ(rt::TryParseEnum<Ease>(rt::EnumToString(ease), true), ease);
    }
}

TEST_F(TweenTest, ASequenceRunsItsItemsInOrderAndRestartsEachLoop) {
    std::vector<std::string> log;
    float a = 0, b = 0, c = 0;
    // Stamps each event with its frame, so the final comparison checks both order and timing.
    auto note = [&](std::string what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
    auto seq = Tweens::Sequence();
    seq->AppendCallback([&] { note("begin"); });
    seq->Append(Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { note("a"); }));
    seq->Join(Tweens::To([&] { return b; }, [&](float v) { b = v; }, 2.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { note("b"); }));
    seq->AppendInterval(0.25f);
    seq->AppendCallback([&] { note("after interval"); });
    // Insert takes an absolute time in the sequence. This item ends at 0.5 s, inside the existing
    // length, so the duration stays 0.75.
    seq->Insert(0.25f, Tweens::To([&] { return c; }, [&](float v) { c = v; }, 3.0f, 0.25f).SetEase(Ease::Linear));
    seq->SetLoops(2, LoopType::Restart).OnStepComplete([&] { note("loop"); }).OnComplete([&] { note("done"); });
    // With false the duration is that of one loop, although two are set.
    EXPECT_FLOAT_EQ(seq->Duration(false), 0.75f);

    fx.Frames(15); // 0.25 s
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    fx.Frames(15); // 0.5 s
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 3.0f, 1e-4f);
    fx.Frames(16); // 0.7667 s: the second loop started again from the start values
    // Frame 46 is one frame into the second loop: a is (1/60) / 0.5 = 1/30 and b is 2 * (1/60) /
    // 0.25 = 2/15.
    EXPECT_NEAR(a, 1.0f / 30, 1e-3f);
    EXPECT_NEAR(b, 2.0f / 15, 1e-3f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    fx.Frames(60);
    // At frame 45 the first loop ends and the second begins within the same frame, so "begin"
    // follows "loop". At frame 90 no loop is left, and "done" follows instead.
    EXPECT_THAT(log, ElementsAre("begin@1", "b@15", "a@30", "after interval@45", "loop@45", "begin@45", "b@60", "a@75",
                                 "after interval@90", "loop@90", "done@90"));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, ControlsPauseRestartRewindAndCompleteByIdOrTarget) {
    auto* box = GameObject::Create("box");
    auto& move = Tweens::MoveX(box->transform(), 4.0f, 1.0f);
    // Without auto-kill the tween stays findable after completion, which the Complete and Kill
    // checks at the end depend on.
    move.SetEase(Ease::Linear).SetAutoKill(false);
    auto handle = Tweens::Handle(move);
    fx.Frames(15);
    EXPECT_EQ(Tweens::Pause(box->transform()), 1); // a shortcut's target is its object
    fx.Frames(15);
    EXPECT_NEAR(box->transform()->position().x, 1.0f, 1e-4f);
    EXPECT_FALSE(handle->IsPlaying());
    Tweens::Play(box->transform());
    fx.Frames(15);
    // Only played frames count: 15 before the pause and 15 after it make half of the way to 4.
    EXPECT_NEAR(box->transform()->position().x, 2.0f, 1e-4f);
    handle->Rewind();
    EXPECT_FLOAT_EQ(box->transform()->position().x, 0.0f);
    fx.Frames(5);
    EXPECT_FLOAT_EQ(box->transform()->position().x, 0.0f); // rewound and paused
    // Restart also resumes playing, unlike Rewind, so 30 frames lead to the halfway point again.
    handle->Restart();
    fx.Frames(30);
    EXPECT_NEAR(box->transform()->position().x, 2.0f, 1e-4f);
    EXPECT_EQ(Tweens::Complete(box->transform()), 1);
    EXPECT_FLOAT_EQ(box->transform()->position().x, 4.0f);
    EXPECT_TRUE(handle->IsComplete());
    EXPECT_TRUE(handle->IsActive()); // auto-kill off
    EXPECT_EQ(Tweens::Kill(box->transform()), 1);
    // A killed tween is no longer matched, so the same call now reaches none.
    EXPECT_EQ(Tweens::Kill(box->transform()), 0);
}

TEST_F(TweenTest, DelayLoopsYoyoAndRelativeValues) {
    struct Case {
        const char* name;
        std::function<void(ValueTween<float>&)> setup;
        // The frame counts are totals from the start of the case, not steps between entries.
        std::vector<std::pair<int, float>> expected; // after this many frames, the value
    };
    // With the delay, frame 45 is 15 frames into the motion: 0.25. Restarting loops are at 0.25
    // again on frame 75, while yoyo is 15 frames into its way back: 0.75. Speed based reads the
    // 1.0f duration as units per second, so a distance of 1 still takes 60 frames.
    const std::vector<Case> cases = {
        {"delay", [](ValueTween<float>& t) { t.SetDelay(0.5f); }, {{30, 0.0f}, {45, 0.25f}, {90, 1.0f}}},
        {"restart loops", [](ValueTween<float>& t) { t.SetLoops(3); }, {{30, 0.5f}, {75, 0.25f}, {180, 1.0f}, {200, 1.0f}}},
        {"yoyo", [](ValueTween<float>& t) { t.SetLoops(2, LoopType::Yoyo); }, {{30, 0.5f}, {75, 0.75f}, {120, 0.0f}}},
        {"relative", [](ValueTween<float>& t) { t.SetRelative(); }, {{30, 2.5f}, {60, 3.0f}}},
        {"speed based", [](ValueTween<float>& t) { t.SetSpeedBased(); }, {{30, 0.5f}, {60, 1.0f}}},
    };
    for (const auto& c : cases) {
        // Starting at 2 tells a relative end from an absolute one: the tween must finish at 2 + 1
        // = 3, not at 1.
        value = c.name == std::string("relative") ? 2.0f : 0.0f;
        auto& tween = ValueTo(1.0f, 1.0f);
        tween.SetEase(Ease::Linear);
        c.setup(tween);
        int done = 0;
        for (auto [frames, expected] : c.expected) {
            // Runs only the frames missing since the last entry, for example 45 - 30 = 15.
            fx.Frames(frames - done);
            done = frames;
            EXPECT_NEAR(value, expected, 1e-4f) << c.name << " after " << frames << " frames";
        }
        // A tween still running would go on writing the shared value during the next case.
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, PathsPassTheirWaypointsAndShakesComeBack) {
    auto* flyer = GameObject::Create("flyer");
    // The transform's own position is the first point, so two waypoints make two segments.
    auto& path = Tweens::Path(flyer->transform(), {{2, 2, 0}, {4, 0, 0}}, 1.0f, PathType::CatmullRom, 5);
    path.SetEase(Ease::Linear);
    std::vector<Vector3> seen;
    path.OnUpdate([&] { seen.push_back(flyer->transform()->position()); });
    fx.Frames(60);
    EXPECT_EQ(flyer->transform()->position(), Vector3(4, 0, 0));
    float highest = 0;
    // Positions are sampled once per frame and need not land exactly on the waypoint, hence the
    // wider tolerance below.
    for (auto p : seen) highest = std::max(highest, p.y);
    EXPECT_NEAR(highest, 2.0f, 0.05f); // it goes through the middle waypoint

    auto* linear = GameObject::Create("linear");
    // Both legs are 2 long, so half of the total length of 4 ends at the corner (2, 0, 0).
    Tweens::Path(linear->transform(), {{2, 0, 0}, {2, 2, 0}}, 1.0f).SetEase(Ease::Linear);
    fx.Frames(30);
    EXPECT_NEAR(linear->transform()->position().x, 2.0f, 1e-3f); // half the length: the corner
    EXPECT_NEAR(linear->transform()->position().y, 0.0f, 1e-3f);

    auto* shaken = GameObject::Create("shaken");
    shaken->transform()->SetPosition({1, 1, 0});
    float widest = 0;
    auto& shake = Tweens::ShakePosition(shaken->transform(), 0.2f, {1, 1, 0}, 25, 180);
    shake.OnUpdate([&] { widest = std::max(widest, (shaken->transform()->position() - Vector3(1, 1, 0)).magnitude()); });
    // 15 frames are 0.25 s, past the end of the 0.2 s shake, so the object must be back where it
    // began.
    fx.Frames(15);
    EXPECT_EQ(shaken->transform()->position(), Vector3(1, 1, 0));
    EXPECT_GT(widest, 0.1f);
    // Each axis may move by at most 1, which bounds the offset by the diagonal of x and y, the
    // square root of 2.
    EXPECT_LE(widest, std::sqrt(2.0f) + 1e-4f);
}

TEST_F(TweenTest, ShortcutsTweenTheirObjectsHalfWayInHalfTheTime) {
    auto* go = GameObject::CreateUI("ui");
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    auto* spinner = GameObject::Create("spinner");
    auto* turner = GameObject::Create("turner");
    // Takes the base type because the shortcuts return different ones: ValueTween of several
    // types, or plain Tween.
    auto linear = [](Tween& t) { t.SetEase(Ease::Linear); };
    linear(Tweens::Scale(go->transform(), 3.0f, 1.0f));
    linear(Tweens::AnchorPos(go->rectTransform(), {10, -20}, 1.0f));
    linear(Tweens::FillAmount(image, 0.0f, 1.0f));
    linear(Tweens::Fade(group, 0.0f, 1.0f));
    linear(Tweens::Color(sprite, Color{0, 0, 1, 1}, 1.0f));
    // FastBeyond360 keeps the full angle, so half of the time gives -500 degrees. The shortest way
    // would end up elsewhere at that point.
    linear(Tweens::Rotate(spinner->transform(), {0, 0, -1000}, 1.0f, RotateMode::FastBeyond360));
    linear(Tweens::Rotate(turner->transform(), {0, 0, 270}, 1.0f)); // the short way: -90 degrees
    fx.Frames(30);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(go->rectTransform()->anchoredPosition(), Vector2(5, -10));
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(sprite->color().r, 0.5f, 1e-4f);
    EXPECT_NEAR(sprite->color().b, 1.0f, 1e-4f);
    EXPECT_EQ(spinner->transform()->rotation(), Quaternion::Euler(0, 0, -500));
    EXPECT_EQ(turner->transform()->rotation(), Quaternion::Euler(0, 0, -45));
    // A tween's target is the object passed to its shortcut. The scale and anchor tweens of the
    // same GameObject therefore do not count for its image.
    EXPECT_EQ(Tweens::TweensByTarget(image).size(), 1u);
    EXPECT_THROW(Tweens::Scale(nullptr, 1.0f, 1.0f), rt::ArgumentNullException);
}

// The handle is passed by value so that the coroutine's frame keeps the tween alive while it is
// suspended. The log is a bare pointer and must outlive the routine.
Routine AwaitTween(std::shared_ptr<Tween> tween, std::vector<std::string>* log) {
    log->push_back("waiting");
    co_yield tween->WaitForCompletion();
    log->push_back("frame " + std::to_string(Time::frameCount()));
}

// Adds nothing to Component; the test just needs an instance to start the coroutine on.
class RoutineHost : public Component {};

TEST_F(TweenTest, RoutinesWaitForCompletionAndCallbackFailuresAreLogged) {
    std::vector<std::string> log;
    auto& tween = ValueTo(1.0f, 0.5f);
    // Throws on each update, so reaching the end value shows that the failure is contained every
    // time.
    tween.OnUpdate([] { throw rt::InvalidOperationException("broken listener"); });
    auto* host = GameObject::Create("host")->AddComponent<RoutineHost>();
    host->StartCoroutine(AwaitTween(Tweens::Handle(tween), &log));
    fx.Frames(40);
    // The tween completes in frame 30's tween pass, after that frame's routines: the wait ends in frame 31.
    EXPECT_THAT(log, ElementsAre("waiting", "frame 31"));
    EXPECT_FLOAT_EQ(value, 1.0f); // the failing callback did not stop the tween
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "broken listener"));
}

TEST_F(TweenTest, AStartedSequenceRefusesChangesAndNestedTweensIgnoreTheirControls) {
    auto seq = Tweens::Sequence();
    auto& inner = ValueTo(1.0f, 1.0f);
    seq->Append(inner);
    // The refusal is a logged error, not an exception, so the test simply carries on.
    seq->Append(inner); // already in a sequence
    EXPECT_TRUE(fx.HasLine(LogType::Error, "only a new tween that is not in another sequence can be added"));
    // One frame starts the sequence, after which its contents are fixed.
    fx.Frame();
    seq->AppendInterval(1.0f);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "a sequence cannot change once it has started"));
    // Had the second append or the interval been accepted, the length would exceed 1.
    EXPECT_FLOAT_EQ(seq->Duration(false), 1.0f);
    // A nested tween ignores its own Kill; it ends when the sequence that contains it is killed.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    seq->Kill();
    EXPECT_FALSE(inner.IsActive());
}

} // namespace
