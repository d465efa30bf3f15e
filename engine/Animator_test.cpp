/*
 * Drives animators through the engine's frame loop and checks their states, clip events, curves,
 * parameters, behaviours and hold on clips. Two fixtures boot an engine and put an animator on an
 * object: one has a ready layer of three states, the other an empty layer beside a component that
 * records the clip events it receives. A test sets the animator up, runs frames with a chosen
 * delta, then reads the current state, the recorded calls or the log. Transitions and the events
 * of playing clips need a frame, so their checks follow one; Rebind and FireEvent show their
 * effect at once.
 */
#include "engine/Animator.h"

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::EngineFixture;

namespace {

// Tests built on this fixture rely on its lengths: Open takes 0.5 s and then leads to Idle, Idle
// loops every second, and Close takes 0.25 s and has no way out of its own. Changing a length
// shifts the frame counts and normalized times they expect.
class EngineAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Boot comes before the first object and clip are created. It also resets the static
        // instant-clips flag, so a test that sets it cannot change the next one.
        fx.Boot();
        go = GameObject::Create("panel");
        animator = go->AddComponent<Animator>();
        open = AnimationClip::Create("open", 0.5f);
        idle = AnimationClip::Create("idle", 1.0f, true);
        base = animator->AddLayer("Base Layer");
        // Open is added first and so becomes the current state. It takes its length and its lack
        // of looping from its clip.
        animator->AddState(base, "Open", {open});
        animator->AddState(base, "Idle", {idle});
        // Close has no clip, so its length must be given here; at length 0 its time would not
        // advance.
        animator->AddState(base, "Close", {}, 0.25f);
        animator->AddTransition(base, "Open", "Idle");
        // An empty source state lets the trigger fire from whichever state is current.
        animator->AddTransition(base, "", "Close", "close");
    }
    EngineFixture fx;
    // Plain pointers that own nothing; they are valid only while the engine keeps the objects and
    // clips.
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    AnimationClip* open = nullptr;
    AnimationClip* idle = nullptr;
    int base = 0;
};

TEST_F(EngineAnimatorTest, TimeAdvancesInTheFrameLoopAndEndOfStateTransitionsFollow) {
    // The first state is current as soon as it is added, before a frame has run.
    auto state = animator->GetCurrentAnimatorStateInfo(base);
    EXPECT_TRUE(state.IsName("Open"));
    EXPECT_FLOAT_EQ(state.normalizedTime, 0.0f);
    ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(base).size(), 1u);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(base)[0].clip, open);

    fx.Frames(15, 1.0 / 60.0); // a quarter of a second of the half-second clip
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 0.5f, 1e-3);
    // 31 frames in all make about 0.517 s, one frame more than the 0.5 s of Open, so rounding in
    // the summed deltas cannot leave the state just short of its end.
    fx.Frames(16, 1.0 / 60.0);
    state = animator->GetCurrentAnimatorStateInfo(base);
    EXPECT_TRUE(state.IsName("Idle"));
    EXPECT_TRUE(state.loop);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(base)[0].clip, idle);

    // A looping state runs on past 1.
    fx.Frames(90, 1.0 / 60.0);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 1.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Idle"));
}

TEST_F(EngineAnimatorTest, TriggersSwitchStatesOnceAndInactiveAnimatorsStandStill) {
    // One frame is enough: a transition on a condition is tested before time moves on, and taking
    // it consumes the trigger.
    animator->SetTrigger("close");
    EXPECT_TRUE(animator->GetTrigger("close"));
    fx.Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Close"));
    EXPECT_FALSE(animator->GetTrigger("close"));

    animator->SetNormalizedTime(base, 0.2f);
    // Two ways of standing still are tried in turn, an inactive object and a disabled component.
    // Both must keep the time at 0.2 and let it go on from there afterwards.
    go->SetActive(false);
    fx.Frames(5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 0.2f);
    go->SetActive(true);
    animator->SetEnabled(false);
    fx.Frames(5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 0.2f);
    animator->SetEnabled(true);
    // 0.05 s of the 0.25 s state adds 0.2 to the normalized time, giving 0.4.
    fx.Frame(0.05);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 0.4f, 1e-4);

    animator->SetBool("visible", true);
    animator->SetFloat("blend", 0.5f);
    animator->SetInteger("step", 3);
    EXPECT_TRUE(animator->GetBool("visible"));
    EXPECT_FLOAT_EQ(animator->GetFloat("blend"), 0.5f);
    EXPECT_EQ(animator->GetInteger("step"), 3);
    EXPECT_FALSE(animator->GetBool("unknown"));
}

TEST_F(EngineAnimatorTest, TheCurrentStateIsAskedByItsTag) {
    // The tag belongs to Close, so it is not reported while Open is current.
    animator->SetStateTag(base, "Close", "Moving");
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(base).IsTag("Moving"));
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(base).IsTag("")); // an untagged state has no tag to match
    animator->SetTrigger("close");
    fx.Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsTag("Moving"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(base).tag, "Moving");
    // Tagging an unknown state or layer throws, unlike Play and the state queries, which log and
    // carry on.
    EXPECT_THROW(animator->SetStateTag(base, "Missing", "Moving"), rt::ArgumentOutOfRangeException);
    EXPECT_THROW(animator->SetStateTag(7, "Close", "Moving"), rt::ArgumentOutOfRangeException);
}

TEST_F(EngineAnimatorTest, BadLayersAndStatesAreReportedNotFatal) {
    auto info = animator->GetCurrentAnimatorStateInfo(3);
    EXPECT_EQ(info.name, "");
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Invalid Layer Index '3'"));
    // The list starts with an entry to show that it is cleared even when the layer index is
    // invalid.
    std::vector<AnimatorClipInfo> clips{{open, 1}};
    animator->GetCurrentAnimatorClipInfo(-1, clips);
    EXPECT_TRUE(clips.empty());
    animator->Play("Nowhere", base);
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "State could not be found: Nowhere"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Open"));

    int empty = animator->AddLayer("Empty");
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Empty"), empty);
    // A layer without states reads as played through, so code waiting for normalized time 1 does
    // not wait forever. An invalid layer gives time 0 instead.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(empty).normalizedTime, 1.0f);

    int events = 0;
    // The comparison adds 1 for a matching name and 0 otherwise. The listener hears the event
    // although no component on this object handles "hit".
    animator->animationEvent += [&](const std::string& name) { events += name == "hit"; };
    animator->FireEvent("hit");
    EXPECT_EQ(events, 1);
}

// A component that records the animation events it receives, with their parameters.
class EventLog : public Component {
public:
    void Awake() override {
        // The lambda keeps a copy of the name pointer; it stays valid because it points to a
        // string literal.
        for (const char* name : {"Begin", "Middle", "End", "Again"})
            RegisterAnimationEvent(name, [this, name](const AnimationEvent& e) {
                // An entry reads name, integer parameter and frame number: "Begin:1:1" is Begin
                // with parameter 1 in frame 1.
                seen.push_back(std::string(name) + ":" + std::to_string(e.intParameter) + ":" +
                               std::to_string(Time::frameCount()));
            });
    }
    std::vector<std::string> seen;
};

// The layer starts without states, so the first state a test adds is the one that plays.
class AnimationEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        fx.Boot();
        go = GameObject::Create("popup");
        log = go->AddComponent<EventLog>();
        animator = go->AddComponent<Animator>();
        base = animator->AddLayer("Base Layer");
    }
    // Keeps the part before the first colon, so "Begin:1:1" becomes "Begin" and order can be
    // compared without parameters or frame numbers.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& s : log->seen) names.push_back(s.substr(0, s.find(':')));
        return names;
    }
    EngineFixture fx;
    GameObject* go = nullptr;
    EventLog* log = nullptr;
    Animator* animator = nullptr;
    int base = 0;
};

TEST_F(AnimationEventTest, ClipEventsCallTheNamedHandlersOnceWhenTheirTimeIsPassed) {
    auto* clip = AnimationClip::Create("show", 0.5f);
    // The events are added out of time order on purpose: they must fire by time. End and the
    // clamped Again both land on 0.5 and fire in the order they were added.
    clip->AddEvent({0.5f, "End", 0, 3});
    clip->AddEvent({0.0f, "Begin", 0, 1});
    clip->AddEvent({0.25f, "Middle", 0, 2});
    clip->AddEvent({9.0f, "Again"}); // clamped to the clip's end
    EXPECT_FLOAT_EQ(clip->events().back().time, 0.5f);
    animator->AddState(base, "Show", {clip});
    animator->AddState(base, "Idle", {}, 1.0f);
    animator->AddTransition(base, "Show", "Idle");

    // Deltas of 0.125 are exact in binary, so the sums hit 0.25 and 0.5 exactly and the edges of
    // the time window are really tested.
    fx.Frame(0.125); // frame 1: time 0 .. 0.125
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Begin:1:1"}));
    fx.Frame(0.125); // 0.25: the middle, exactly at the end of the frame's window
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin", "Middle"}));
    // The events at the clip's end must fire before the end-of-state transition; otherwise End and
    // Again would be lost with the state.
    fx.Frames(2, 0.125); // 0.5: the end, then the state is left
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin", "Middle", "End", "Again"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Idle"));
    fx.Frames(20, 0.125);
    EXPECT_EQ(log->seen.size(), 4u); // nothing fires twice

    // A long frame passes several events at once, in time order; re-entering plays them again.
    log->seen.clear();
    animator->SetUpdateMode(Animator::UpdateMode::UnscaledTime); // the scaled delta is capped
    animator->Play("Show", base);
    fx.Frame(2.0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin", "Middle", "End", "Again"}));
}

TEST_F(AnimationEventTest, LoopingClipsFireOncePerPassAndUnreceivedEventsAreReported) {
    // At 0.1 s a frame, a pass of 0.2 s takes two frames. Middle lies on the edge between them,
    // where an event could be missed or fired twice; Nobody lies inside the second.
    auto* loop = AnimationClip::Create("pulse", 0.2f, true);
    loop->AddEvent({0.1f, "Middle"});
    loop->AddEvent({0.15f, "Nobody"});
    animator->AddState(base, "Pulse", {loop});
    fx.Frames(10, 0.1); // one second: five passes
    const auto names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Middle"), 5);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "AnimationEvent 'Nobody' on animation 'pulse' has no receiver!"));

    // FireEvent reaches the handlers too, with the listeners of animationEvent first.
    std::vector<std::string> order;
    animator->animationEvent += [&](const std::string& name) { order.push_back("event " + name); };
    log->seen.clear();
    // Passing a whole event rather than a name carries the integer parameter 7 to the handler.
    animator->FireEvent(AnimationEvent{0, "Begin", 0, 7});
    EXPECT_EQ(order, (std::vector<std::string>{"event Begin"}));
    ASSERT_EQ(log->seen.size(), 1u);
    // The first eight characters are compared, which leaves out the frame number.
    EXPECT_EQ(log->seen[0].substr(0, 8), "Begin:7:");
}

TEST_F(AnimationEventTest, AHandlerThatChangesTheStateStopsTheRestOfTheOldStatesEvents) {
    auto* clip = AnimationClip::Create("hide", 1.0f);
    clip->AddEvent({0.2f, "Begin"});
    clip->AddEvent({0.4f, "Middle"});
    auto* other = AnimationClip::Create("other", 1.0f);
    other->AddEvent({0.0f, "Again"});
    animator->AddState(base, "Hide", {clip});
    animator->AddState(base, "Other", {other});
    // A second handler for Begin, next to the recording one; both run. It switches the state while
    // the events of Hide are still being fired, so Middle at 0.4 must be dropped.
    log->RegisterAnimationEvent("Begin", [this] { animator->Play("Other", base); });
    fx.Frame(0.5);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin"}));
    // Again is at time 0 of Other and waits for that state's first advance, which is this next
    // frame.
    fx.Frame(0.1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin", "Again"}));
}

TEST_F(AnimationEventTest, ConditionsOverParametersDriveTransitionsAndHasParameterTellsTheDeclaredOnes) {
    animator->AddParameter("Appear", Animator::ParameterType::Int);
    animator->AddState(base, "Hidden", {}, 0.1f);
    animator->AddState(base, "Shown", {}, 0.1f);
    animator->AddState(base, "Sliding", {}, 0.5f);
    // Transitions with conditions and no source state start from any state but their target.
    // Without that rule, Shown would restart in every frame in which Appear stays 1.
    animator->AddTransition(base, "", "Shown", {{"Appear", Animator::Condition::Equals, 1}});
    animator->AddTransition(base, "", "Hidden", {{"Appear", Animator::Condition::Equals, 0}});
    animator->AddTransition(base, "", "Sliding", {{"Slide", Animator::Condition::If}});
    animator->AddTransition(base, "Sliding", "Hidden", std::vector<Animator::Condition>{}, true);
    animator->AddTransition(base, "", "Hidden", "hide");

    EXPECT_TRUE(animator->HasParameter("Appear"));
    // No AddParameter call names Slide or hide: the If condition declares a bool, the trigger
    // overload a trigger.
    EXPECT_EQ(animator->GetParameterType("Slide"), Animator::ParameterType::Bool);
    EXPECT_EQ(animator->GetParameterType("hide"), Animator::ParameterType::Trigger);
    EXPECT_FALSE(animator->HasParameter("Show"));
    animator->SetBool("Show", true); // undeclared parameters still hold values
    EXPECT_FALSE(animator->HasParameter("Show"));

    // A row changes a parameter, runs one frame and names the state expected after it.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* state;
    };
    // The rows build on one another, so their order matters. Appear must be 2 before Slide is set:
    // left at 0, its condition would pull the layer out of Sliding to Hidden in the following
    // frame.
    const Step steps[] = {
        {"Appear 1", [&] { animator->SetInteger("Appear", 1); }, "Shown"},
        {"stays without restarting", [] {}, "Shown"},
        {"Appear 0", [&] { animator->SetInteger("Appear", 0); }, "Hidden"},
        {"Appear 2 matches nothing", [&] { animator->SetInteger("Appear", 2); }, "Hidden"},
        {"Slide", [&] { animator->SetBool("Slide", true); }, "Sliding"},
    };
    for (const auto& step : steps) {
        step.change();
        fx.Frame(0.05);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName(step.state)) << step.what;
    }
    // The transition is taken before time moves on, so the same frame already plays 0.05 s of the
    // 0.5 s state, which is 0.1.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, 0.1f, 1e-4); // no restart each frame
    // Sliding ends around the ninth of the ten frames. With Slide still true, the layer could go
    // straight back to it from Hidden.
    animator->SetBool("Slide", false);
    fx.Frames(10, 0.05); // played through: the exit-time transition
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Hidden"));
    animator->SetTrigger("hide"); // a trigger may re-enter the state it leaves, and is consumed
    fx.Frame(0.05);
    EXPECT_FALSE(animator->GetTrigger("hide"));
}

TEST_F(AnimationEventTest, CurvesWriteTransformValuesAndInstantClipsPlayThroughAtOnce) {
    auto* child = GameObject::Create("Panel");
    // Curve paths are looked up from the animator's object, so the child must hang below it under
    // the name Panel.
    child->transform()->SetParent(go->transform(), false);
    auto* appear = AnimationClip::Create("appear", 1.0f);
    appear->SetCurve("Panel", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 0, 1, 1));
    appear->SetCurve("Panel", AnimatedProperty::LocalScaleY, AnimationCurve::Linear(0, 0, 1, 2));
    appear->SetCurve("Panel", AnimatedProperty::LocalScaleY, AnimationCurve::Linear(0, 0, 1, 1)); // replaces
    // An empty path means the animator's own object.
    appear->SetCurve("", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 10, 1, 20));
    // A path that leads to no object is kept as a curve, and playing it must not disturb the
    // others.
    appear->SetCurve("Missing/Path", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 0, 1, 1));
    appear->AddEvent({1.0f, "End"});
    EXPECT_EQ(appear->curves().size(), 4u); // one per path and property
    animator->AddState(base, "Appear", {appear});
    animator->AddState(base, "Done", {}, 1.0f);
    animator->AddTransition(base, "Appear", "Done");

    fx.Frame(0.25);
    EXPECT_NEAR(child->transform()->localScale().x, 0.25f, 1e-4);
    // The replaced curve would have given 0.5 here, so 0.25 shows that the later one took over.
    EXPECT_NEAR(child->transform()->localScale().y, 0.25f, 1e-4);
    // A quarter of the way from 10 to 20 is 12.5.
    EXPECT_NEAR(go->transform()->localPosition().x, 12.5f, 1e-3);
    // The last values are written before the state is left. Done has no clips, so nothing
    // overwrites them afterwards.
    fx.Frames(3, 0.25); // the end: the curve's last value
    EXPECT_FLOAT_EQ(child->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Done"));

    Animator::SetInstantClipsForTesting(true);
    log->seen.clear();
    animator->Play("Appear", base);
    // At normal speed 0.01 s would bring the scale to about 0.01. Instantly played, this one frame
    // fires the event, writes the final value and takes the transition.
    fx.Frame(0.01);
    EXPECT_EQ(Names(), (std::vector<std::string>{"End"}));
    EXPECT_FLOAT_EQ(child->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Done"));
    fx.Restart();
    EXPECT_FALSE(Animator::InstantClipsForTesting()); // every boot starts without
}

} // namespace

namespace {

TEST_F(EngineAnimatorTest, RebindPutsEveryLayerBackToItsFirstStateWithoutPendingTriggers) {
    // 40 frames are about 0.67 s, past the 0.5 s of Open.
    fx.Frames(40, 1.0 / 60.0);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Idle"));
    // No transition uses this trigger, so it stays set until Rebind clears it.
    animator->SetTrigger("pending");
    animator->Rebind();
    auto state = animator->GetCurrentAnimatorStateInfo(base);
    EXPECT_TRUE(state.IsName("Open"));
    EXPECT_FLOAT_EQ(state.normalizedTime, 0.0f);
    EXPECT_FALSE(animator->GetTrigger("pending"));
}

// Records every call it is told, as "<call> <state> <normalized time rounded to 0.1>".
struct RecordingBehaviour : StateMachineBehaviour {
    // The list is borrowed and must outlive the behaviour's last call; the animator owns the
    // behaviour.
    explicit RecordingBehaviour(std::vector<std::string>* calls) : calls(calls) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& state, int) override { calls->push_back("enter " + state.name); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) override {
        // Updates before the end are counted but not listed, which keeps the expected lists short.
        if (state.normalizedTime >= 1.0f) calls->push_back("played " + state.name);
        ++updates;
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& state, int) override { calls->push_back("exit " + state.name); }
    std::vector<std::string>* calls;
    int updates = 0;
};

TEST_F(EngineAnimatorTest, StateBehavioursAreToldEnterUpdatesAndExitOfTheirOwnState) {
    std::vector<std::string> calls;
    // The returned pointer stays valid as long as the animator holds the behaviour.
    auto* onOpen = animator->AddStateBehaviour<RecordingBehaviour>(base, "Open", &calls);
    animator->AddStateBehaviour<RecordingBehaviour>(base, "Close", &calls);
    EXPECT_TRUE(calls.empty()); // nothing before the first advance

    fx.Frames(31, 1.0 / 60.0); // Open plays through (0.5 s) and the end transition to Idle is taken
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(base).IsName("Idle"));
    // The update at normalized time 1 comes before the exit, so a behaviour can still react to the
    // end of its state.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Open", "played Open", "exit Open"}));
    // One of the 31 frames brings Open no update: its 0.5 s are 30 steps of 1/60 s.
    EXPECT_EQ(onOpen->updates, 30);

    calls.clear();
    animator->SetTrigger("close");
    fx.Frame(1.0 / 60.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Close"}));
    // Without a layer argument, Play acts on the first layer.
    animator->Play("Open");
    fx.Frame(1.0 / 60.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Close", "exit Close", "enter Open"}));

    // A state whose enter was never told has no exit either.
    calls.clear();
    animator->Play("Close");
    animator->Play("Idle");
    fx.Frame(1.0 / 60.0);
    // Open was entered in the frame before, so it is owed an exit. Idle has no behaviour and
    // leaves no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"exit Open"}));

    EXPECT_THROW(animator->AddStateBehaviour<RecordingBehaviour>(base, "Missing", &calls), rt::ArgumentOutOfRangeException);
    EXPECT_THROW(animator->AddStateBehaviour<RecordingBehaviour>(7, "Open", &calls), rt::ArgumentOutOfRangeException);
}

TEST_F(EngineAnimatorTest, ABehaviourThatDeactivatesItsObjectStopsTheAnimatorWithoutHarm) {
    struct Deactivate : StateMachineBehaviour {
        // The object is switched off from inside the animator's own advance, which must then stop
        // without moving time further or taking transitions.
        void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int) override {
            if (state.normalizedTime >= 0.5f) animator.gameObject()->SetActive(false);
        }
    };
    animator->AddStateBehaviour<Deactivate>(base, "Open");
    // 20 frames would carry Open to about 0.67 if nothing stopped it.
    fx.Frames(20, 1.0 / 60.0);
    EXPECT_FALSE(go->activeSelf());
    const float stopped = animator->GetCurrentAnimatorStateInfo(base).normalizedTime;
    // One frame is about 0.033 of the state, so the tolerance allows for stopping a frame early or
    // late.
    EXPECT_NEAR(stopped, 0.5f, 0.04f);
    fx.Frames(5, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(base).normalizedTime, stopped);
}

// Clips live as long as an animator or animation that plays them: a popup shown and destroyed again
// and again leaves none behind, and a clip two of them share stays until the second goes.
TEST_F(EngineAnimatorTest, ClipsGoWithTheLastAnimatorOrAnimationThatPlaysThem) {
    // A Ref tests false once its clip is gone and does not keep it alive, so the test can watch
    // clips whose plain pointers may no longer be used.
    Ref<AnimationClip> openRef(open), idleRef(idle);
    auto* shared = AnimationClip::Create("shared", 1.0f);
    Ref<AnimationClip> sharedRef(shared);
    auto* other = GameObject::Create("other");
    auto* otherAnimator = other->AddComponent<Animator>();
    otherAnimator->AddState(otherAnimator->AddLayer("Base Layer"), "Shared", {shared});
    auto* legacy = GameObject::Create("legacy")->AddComponent<Animation>();
    legacy->AddClip(shared, "shared");
    legacy->AddClip(idle, "idle");
    // The shared clip now has three holders: this animator, the other animator and the Animation
    // component.
    animator->AddState(base, "Shared", {shared});
    auto* unused = AnimationClip::Create("unused", 1.0f);
    Ref<AnimationClip> unusedRef(unused);
    // A copy that never woke (kept inactive, as a pool keeps its spares) lets go of its clips too.
    auto* spare = GameObject::Create("spare");
    spare->SetActive(false);
    // The component is added while its object is inactive, so it does not wake; its clips are let
    // go by the destructor.
    auto* spareAnimator = spare->AddComponent<Animator>();
    auto* spareClip = AnimationClip::Create("spare", 1.0f);
    Ref<AnimationClip> spareRef(spareClip);
    spareAnimator->AddState(spareAnimator->AddLayer("Base Layer"), "Spare", {spareClip});
    Object::Destroy(spare);
    // Destroy is followed by a frame so that the removal is done before the clip is checked.
    fx.Frame();
    EXPECT_FALSE(spareRef);

    Object::Destroy(go);
    fx.Frame();
    EXPECT_FALSE(openRef);    // only the destroyed animator played it
    EXPECT_TRUE(idleRef);     // the animation still does
    EXPECT_TRUE(sharedRef);   // so do the other two
    // This leaves the Animation component as the last holder of the shared clip.
    Object::Destroy(other);
    fx.Frame();
    EXPECT_TRUE(sharedRef);
    // With it go the last holds on both the shared and the idle clip.
    Object::Destroy(legacy->gameObject());
    fx.Frame();
    EXPECT_FALSE(sharedRef);
    EXPECT_FALSE(idleRef);
    EXPECT_TRUE(unusedRef); // never given to one: it stays with the engine
}

} // namespace
