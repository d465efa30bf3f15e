#pragma once
// The frame loop as a tree of named systems. The top level holds the phases of a frame; each phase holds
// its systems in the order they run. Every frame the engine walks the installed tree depth first: an
// entry's native update hook and callback run, then its children; an entry with a loop condition runs
// its children as long as the condition holds (the fixed step). Code may read the default tree (a fresh
// copy every time), edit it and install it. docs/FrameLoop.md lists the default tree.
//
// Systems the stand-in has nothing to do for (3D physics, XR, AR, AI, wind, skinned meshes, global
// illumination, ...) are present as empty entries, so that code which trims the loop finds them.
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

// The type tags of the default tree: one empty struct per phase, with its systems nested inside.
namespace PlayerLoopPhases {
struct Initialization {
    struct XREarlyUpdate {};
    struct TimeUpdate {};
};
struct EarlyUpdate {
    struct NextFrameCallbacks {};
    struct TimerUpdate {};
    struct InputEarlyUpdate {};
    struct XRUpdate {};
    struct ARCoreUpdate {};
    struct KinectUpdate {};
    struct ScriptStart {};
};
struct FixedUpdate {
    struct FixedTimeStep {};
    struct InputFixedUpdate {};
    struct ScriptFixedUpdate {};
    struct Physics3DFixedUpdate {};
    struct ClothFixedUpdate {};
    struct Physics2DFixedUpdate {};
    struct XRFixedUpdate {};
    struct DelayedScriptsFixedRate {};
};
struct PreUpdate {
    struct InputUpdate {};
    struct Physics3DUpdate {};
    struct Physics2DUpdate {};
    struct AIUpdate {};
    struct WindUpdate {};
    struct VideoUpdate {};
};
struct Update {
    struct ScriptUpdate {};
    struct ScriptRoutines {};
    struct MainThreadQueue {};
    struct TweenUpdate {};
    struct AnimatorUpdate {};
    struct WebRequestUpdate {};
    struct AsyncOperationUpdate {};
};
struct PreLateUpdate {
    struct AIUpdateAfterScripts {};
    struct ScriptLateUpdate {};
};
struct PostLateUpdate {
    struct FrameStartedNotification {};
    struct SkinnedClothBegin {};
    struct SkinnedClothFinish {};
    struct SkinnedMeshesUpdate {};
    struct EnlightenRuntimeUpdate {};
    struct LightProbeProxyVolumesUpdate {};
    struct XRPostLateUpdate {};
    struct XRPreEndOfFrame {};
    struct EndOfFrameRoutines {};
    struct DeferredDestroys {};
    struct SceneLoads {};
};
} // namespace PlayerLoopPhases

struct PlayerLoopSystem {
    using NativeUpdate = void (*)();
    using NativeCondition = bool (*)();

    // The type tag that identifies the entry; null for an empty entry.
    const std::type_info* type = nullptr;
    // Absent for leaf systems; a phase has a list (possibly empty).
    std::optional<std::vector<PlayerLoopSystem>> subSystemList;
    // Called each time the walk reaches the entry.
    std::function<void()> updateDelegate;
    // Native hooks: an update called before the delegate, and a loop condition for the children.
    NativeUpdate updateFunction = nullptr;
    NativeCondition loopConditionFunction = nullptr;

    template <class Tag>
    static PlayerLoopSystem Of(std::function<void()> callback = {}) {
        PlayerLoopSystem system;
        system.type = &typeid(Tag);
        system.updateDelegate = std::move(callback);
        return system;
    }
    template <class Tag>
    bool Is() const {
        return type && *type == typeid(Tag);
    }
    bool SameType(const PlayerLoopSystem& other) const {
        return type && other.type && *type == *other.type;
    }
    // The simple name of the type tag ("ScriptUpdate"), empty without one.
    std::string TypeName() const;
    // The dotted full name of the type tag.
    std::string TypeFullName() const;
};

class PlayerLoop {
public:
    // A fresh copy of the engine's default tree.
    static PlayerLoopSystem GetDefaultPlayerLoop();
    // A copy of the installed tree.
    static PlayerLoopSystem GetCurrentPlayerLoop();
    // Installs a tree; the next frame walks it.
    static void SetPlayerLoop(const PlayerLoopSystem& loop);

    // The first entry with the tag, depth first; null when absent.
    template <class Tag>
    static const PlayerLoopSystem* Find(const PlayerLoopSystem& root) {
        if (root.Is<Tag>()) return &root;
        if (root.subSystemList)
            for (const auto& child : *root.subSystemList)
                if (auto* found = Find<Tag>(child)) return found;
        return nullptr;
    }
    // "Phase/System" lines of a tree, one per entry in walk order, for diagnostics and tests.
    static std::vector<std::string> Describe(const PlayerLoopSystem& root);
};

} // namespace engine
