/*
 * Builds the default frame loop as a tree of tagged entries and passes trees to and from the
 * running engine. Entries made by Step look up the current engine, and through it the part that
 * owns the method, each time they run, so the tree holds no pointer to either. Other working
 * entries call their subsystem directly, and the empty ones carry only a tag. Reading a tree gives
 * a copy, so a change takes the order get, edit, set.
 */
#include "engine/PlayerLoop.h"

#include "engine/Destruction.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/Lifecycle.h"
#include "engine/SceneRegistry.h"
#include "engine/input/Input.h"
#include "engine/tweening/Tweens.h"
#include "runtime/Threading.h"
#include "runtime/TypeName.h"

namespace engine {

// An entry without a tag, such as the root, has an empty name; Describe relies on this to skip it.
std::string PlayerLoopSystem::TypeName() const { return type ? rt::TypeNameOf(*type).Name : std::string(); }
std::string PlayerLoopSystem::TypeFullName() const { return type ? rt::TypeNameOf(*type).FullName : std::string(); }

namespace {
using namespace PlayerLoopPhases;

// Always sets the child list, even when it is empty, which tells a phase from a leaf entry.
template <class Tag>
PlayerLoopSystem Phase(std::vector<PlayerLoopSystem> systems) {
    auto phase = PlayerLoopSystem::Of<Tag>();
    phase.subSystemList = std::move(systems);
    return phase;
}

// No callback and no child list: the walk passes over it, but code can still find it by its tag.
template <class Tag>
PlayerLoopSystem Empty() {
    return PlayerLoopSystem::Of<Tag>();
}

// The part of the running engine whose frame system a step runs.
Clock& PartOf(Engine& engine, Clock*) { return engine.clock(detail::Key()); }
// The unnamed pointer is never read; its type alone selects the overload. A new kind of part needs
// its own overload here before Step can use its methods.
Destruction& PartOf(Engine& engine, Destruction*) { return engine.destruction(detail::Key()); }
Lifecycle& PartOf(Engine& engine, Lifecycle*) { return engine.lifecycle(detail::Key()); }
SceneRegistry& PartOf(Engine& engine, SceneRegistry*) { return engine.scenes(detail::Key()); }

// Runs one frame system of the running engine: a part's, or one the engine runs itself.
template <class Part>
void RunStep(void (Part::*step)()) {
    (PartOf(Engine::Current(), static_cast<Part*>(nullptr)).*step)();
}
// Engine's own steps take a key argument, so they do not match the template above and come here
// instead.
void RunStep(void (Engine::*step)(EngineKey)) { (Engine::Current().*step)(detail::Key()); }

template <class Tag, auto Method>
PlayerLoopSystem Step() {
    // The method is a template argument, so the callback captures nothing and stays valid when the
    // tree is copied.
    return PlayerLoopSystem::Of<Tag>([] { RunStep(Method); });
}

} // namespace

// Builds the whole tree anew on each call, so a caller may edit the result without affecting the
// installed loop or later calls.
PlayerLoopSystem PlayerLoop::GetDefaultPlayerLoop() {
    PlayerLoopSystem root;
    // The order of this list is the order of the frame. TimeUpdate comes ahead of TimerUpdate,
    // which passes on the engine's unscaled time multiplied by 1000, so 1.5 becomes 1500. Input is
    // updated after the fixed steps and before ScriptUpdate. At the end, end-of-frame routines
    // come first, then deferred destroys, then scene loads. Moving an entry changes what later
    // ones see within the same frame.
    root.subSystemList = std::vector<PlayerLoopSystem>{
        Phase<Initialization>({
            Empty<Initialization::XREarlyUpdate>(),
            Step<Initialization::TimeUpdate, &Clock::StepTime>(),
        }),
        Phase<EarlyUpdate>({
            PlayerLoopSystem::Of<EarlyUpdate::NextFrameCallbacks>([] { rt::RunFrameCallbacks(); }),
            PlayerLoopSystem::Of<EarlyUpdate::TimerUpdate>(
                [] { rt::Timers().AdvanceTo(Engine::Current().time(detail::Key()).unscaledTime * 1000.0); }),
            Empty<EarlyUpdate::InputEarlyUpdate>(),
            Empty<EarlyUpdate::XRUpdate>(),
            Empty<EarlyUpdate::ARCoreUpdate>(),
            Empty<EarlyUpdate::KinectUpdate>(),
            Step<EarlyUpdate::ScriptStart, &Lifecycle::StepStart>(),
        }),
        [] {
            // Built in a local variable because this phase alone also needs a loop condition,
            // which Phase does not set.
            auto fixed = Phase<FixedUpdate>({
                Empty<FixedUpdate::InputFixedUpdate>(),
                Step<FixedUpdate::ScriptFixedUpdate, &Lifecycle::StepFixedUpdate>(),
                Empty<FixedUpdate::Physics3DFixedUpdate>(),
                Empty<FixedUpdate::ClothFixedUpdate>(),
                Empty<FixedUpdate::Physics2DFixedUpdate>(),
                Empty<FixedUpdate::XRFixedUpdate>(),
                Step<FixedUpdate::DelayedScriptsFixedRate, &Engine::StepFixedRoutines>(),
            });
            // The children repeat while a fixed step is due, so the phase can run them several
            // times in one frame or not at all. The field is a plain function pointer, so this
            // lambda must not capture anything.
            fixed.loopConditionFunction = [] { return Engine::Current().clock(detail::Key()).FixedStepDue(); };
            return fixed;
        }(),
        Phase<PreUpdate>({
            PlayerLoopSystem::Of<PreUpdate::InputUpdate>([] { Input::Update(); }),
            Empty<PreUpdate::Physics3DUpdate>(),
            Empty<PreUpdate::Physics2DUpdate>(),
            Empty<PreUpdate::AIUpdate>(),
            Empty<PreUpdate::WindUpdate>(),
            Empty<PreUpdate::VideoUpdate>(),
        }),
        Phase<Update>({
            Step<Update::ScriptUpdate, &Lifecycle::StepUpdate>(),
            Step<Update::ScriptRoutines, &Engine::StepRoutines>(),
            Step<Update::MainThreadQueue, &Engine::StepMainQueue>(),
            PlayerLoopSystem::Of<Update::TweenUpdate>([] { Tweens::Update(); }),
            Step<Update::AnimatorUpdate, &Engine::StepAnimators>(),
            Step<Update::WebRequestUpdate, &Engine::StepWebRequests>(),
            Step<Update::AsyncOperationUpdate, &Engine::StepAsyncOperations>(),
        }),
        Phase<PreLateUpdate>({
            Empty<PreLateUpdate::AIUpdateAfterScripts>(),
            Step<PreLateUpdate::ScriptLateUpdate, &Lifecycle::StepLateUpdate>(),
        }),
        Phase<PostLateUpdate>({
            Empty<PostLateUpdate::FrameStartedNotification>(),
            Empty<PostLateUpdate::SkinnedClothBegin>(),
            Empty<PostLateUpdate::SkinnedClothFinish>(),
            Empty<PostLateUpdate::SkinnedMeshesUpdate>(),
            Empty<PostLateUpdate::EnlightenRuntimeUpdate>(),
            Empty<PostLateUpdate::LightProbeProxyVolumesUpdate>(),
            Empty<PostLateUpdate::XRPostLateUpdate>(),
            Empty<PostLateUpdate::XRPreEndOfFrame>(),
            Step<PostLateUpdate::EndOfFrameRoutines, &Engine::StepEndOfFrame>(),
            Step<PostLateUpdate::DeferredDestroys, &Destruction::StepDeferredDestroys>(),
            Step<PostLateUpdate::SceneLoads, &SceneRegistry::StepSceneLoads>(),
        }),
    };
    return root;
}

// Returns a copy of the installed tree; edits to it take effect only once it is passed to
// SetPlayerLoop.
PlayerLoopSystem PlayerLoop::GetCurrentPlayerLoop() { return *Engine::Current().CurrentLoop(detail::Key()); }

void PlayerLoop::SetPlayerLoop(const PlayerLoopSystem& loop) {
    // Checked before the engine is touched, as the loop may be replaced only from the main thread.
    detail::AssertMainThread("SetPlayerLoop");
    Engine::Current().SetLoop(detail::Key(), loop);
}

namespace {
// Adds the entry's own line before its children's, which gives walk order. The lines vector is
// shared by the whole recursion, while each level passes its own path down as the prefix.
void DescribeInto(const PlayerLoopSystem& system, const std::string& prefix, std::vector<std::string>& lines) {
    std::string name = system.type ? system.TypeName() : std::string();
    // An unnamed entry hands its prefix on unchanged. From the default root, prefix and name are
    // both empty, so the first phase is "Initialization" and its first child
    // "Initialization/XREarlyUpdate".
    std::string path = prefix.empty() ? name : (name.empty() ? prefix : prefix + "/" + name);
    if (!name.empty()) lines.push_back(path);
    // A leaf has no list at all, so the optional must be tested before it is read.
    if (system.subSystemList)
        for (const auto& child : *system.subSystemList) DescribeInto(child, path, lines);
}
} // namespace

std::vector<std::string> PlayerLoop::Describe(const PlayerLoopSystem& root) {
    std::vector<std::string> lines;
    // The empty prefix keeps top-level names free of a leading slash.
    DescribeInto(root, "", lines);
    return lines;
}

} // namespace engine
