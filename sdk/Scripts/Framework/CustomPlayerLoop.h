#pragma once
// The trimmed frame loop. Once per run, when the root container creates it, this service takes the
// engine's default loop, inserts four SDK systems that call registered listeners at fixed points of the
// frame and of the fixed step, removes engine systems the game does not need (3D physics and cloth, XR,
// ARCore, Kinect, AI, wind, skinned meshes, Enlighten, light-probe proxy volumes) and installs the result;
// "Player Loop Config" switches each part. Nothing in the system registers a listener yet.
//
// Main thread only; the listener lists are not locked.
#include "engine/PlayerLoop.h"
#include "engine/RunStatic.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Config/CustomPlayerLoopConfig.h"
#include "sdk/Scripts/General/Singleton.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Framework {

class ICustomEarlyUpdateListener {
public:
    virtual ~ICustomEarlyUpdateListener() = default;
    virtual void CustomEarlyUpdate() = 0;
};
class ICustomLateUpdateListener {
public:
    virtual ~ICustomLateUpdateListener() = default;
    virtual void CustomLateUpdate() = 0;
};
class IEarlyFixedUpdateListener {
public:
    virtual ~IEarlyFixedUpdateListener() = default;
    virtual void CustomEarlyFixedUpdate() = 0;
};
class ILateFixedUpdateListener {
public:
    virtual ~ILateFixedUpdateListener() = default;
    virtual void CustomLateFixedUpdate() = 0;
};

struct UpdateListenerPair {
    ICustomEarlyUpdateListener* CustomEarlyUpdateListener;
    ICustomLateUpdateListener* CustomLateUpdateListener;
};
struct FixedUpdateListenerPair {
    IEarlyFixedUpdateListener* EarlyFixedUpdateListener;
    ILateFixedUpdateListener* LateFixedUpdateListener;
};

// The type tags of the four SDK systems; GetSystem builds each one's entry.
struct VantorEarlyUpdate {
    static engine::PlayerLoopSystem GetSystem();
};
struct VantorLateUpdate {
    static engine::PlayerLoopSystem GetSystem();
};
struct VantorEarlyFixedUpdate {
    static engine::PlayerLoopSystem GetSystem();
};
struct VantorLateFixedUpdate {
    static engine::PlayerLoopSystem GetSystem();
};

// Where an inserted entry goes within its phase.
enum class IndexLocation { First = 0, JustBeforeSpecified = 1, JustAfterSpecified = 2, Last = 3 };

// The visitor of the tree search: the found entry and the entry to insert (or an empty one).
using PlayerLoopSystemDelegate = std::function<void(engine::PlayerLoopSystem& found, engine::PlayerLoopSystem& userSystem)>;

class CustomPlayerLoop : public General::Singleton<CustomPlayerLoop> {
public:
    using PlayerLoopSystem = engine::PlayerLoopSystem;

    // The rewrite, in the wake of the live instance.
    void Awake() override;
    // Inside the editor, the default loop comes back with the live instance's end.
    void OnDestroy() override;

    // Each creates the service when nothing has yet (so the rewrite happens inside the read).
    static bool HasCustomUpdate();
    static bool HasCustomFixedUpdate();
    static bool HasCustomVantorTiming();

    // The two halves of the rewrite; nothing unless the config enables the custom loop.
    static void InstallCustomVantorTiming(PlayerLoopSystem& loop, const Config::CustomPlayerLoopConfig& config);
    static void RemoveUnusedSystems(PlayerLoopSystem& loop, const Config::CustomPlayerLoopConfig& config);

    // Depth first, in pre-order: the first entry tagged TTargetSystem goes to onFound; true when found.
    template <class TTargetSystem>
    static bool FindSystem(PlayerLoopSystem& root, PlayerLoopSystem& userSystem, const PlayerLoopSystemDelegate& onFound);
    // Inserts userSystem into the phase TTargetSystem at location, TTargetSubsystem being the anchor of
    // the two "Specified" locations. A missing anchor: InvalidOperationException "Could not find {0} in
    // {1}"; an unknown location: ArgumentOutOfRangeException "location". False when the phase is absent.
    template <class TTargetSystem, class TTargetSubsystem>
    static bool InsertSystem(PlayerLoopSystem& root, PlayerLoopSystem& userSystem, IndexLocation location);
    // Removes every TTargetSystem from the phase TOwnerSystem. A phase without a child list:
    // InvalidOperationException "{0} has no subsystems". False when the phase is absent.
    template <class TOwnerSystem, class TTargetSystem>
    static bool RemoveSystem(PlayerLoopSystem& root);
    // Removes the children of the phase whose tag's simple name is subsystemName; true only when the
    // phase was found and something matched.
    template <class TTargetSystem>
    static bool RemoveSystemByTypeName(PlayerLoopSystem& loop, const std::string& subsystemName);

    // Listeners. The single adds fail while their system is not installed; a listener added twice is
    // called twice. A pair starts at the next early call after the next late call of its kind.
    static void AddEarlyUpdateListener(ICustomEarlyUpdateListener* listener);
    static void AddLateUpdateListener(ICustomLateUpdateListener* listener);
    static void AddEarlyFixedUpdateListener(IEarlyFixedUpdateListener* listener);
    static void AddLateFixedUpdateListener(ILateFixedUpdateListener* listener);
    static void RemoveEarlyUpdateListener(ICustomEarlyUpdateListener* listener);
    static void RemoveLateUpdateListener(ICustomLateUpdateListener* listener);
    static void RemoveEarlyFixedUpdateListener(IEarlyFixedUpdateListener* listener);
    static void RemoveLateFixedUpdateListener(ILateFixedUpdateListener* listener);
    static void AddPairedUpdateListener(ICustomEarlyUpdateListener* customEarlyUpdateListener,
                                        ICustomLateUpdateListener* customLateUpdateListener);
    static void AddPairedFixedUpdateListener(IEarlyFixedUpdateListener* earlyFixedUpdateListener,
                                             ILateFixedUpdateListener* lateFixedUpdateListener);

    // The callbacks of the four SDK systems.
    static void PlayerLoopEarlyUpdate();
    static void PlayerLoopLateUpdate();
    static void PlayerLoopEarlyFixedUpdate();
    static void PlayerLoopLateFixedUpdate();

    // The installed systems and the listeners of the run.
    static inline engine::RunStatic<bool> _hasVantorEarlyUpdate{false};
    static inline engine::RunStatic<bool> _hasVantorLateUpdate{false};
    static inline engine::RunStatic<bool> _hasVantorEarlyFixedUpdate{false};
    static inline engine::RunStatic<bool> _hasVantorLateFixedUpdate{false};
    static inline engine::RunStatic<std::vector<ICustomEarlyUpdateListener*>> EarlyUpdateListeners;
    static inline engine::RunStatic<std::vector<ICustomLateUpdateListener*>> LateUpdateListeners;
    static inline engine::RunStatic<std::vector<IEarlyFixedUpdateListener*>> EarlyFixedUpdateListeners;
    static inline engine::RunStatic<std::vector<ILateFixedUpdateListener*>> LateFixedUpdateListeners;
    static inline engine::RunStatic<std::vector<UpdateListenerPair>> PairedUpdateListeners;
    static inline engine::RunStatic<std::vector<FixedUpdateListenerPair>> PairedFixedUpdateListeners;

private:
    template <class T>
    static const std::string& FullNameOf() {
        return rt::TypeName<T>().FullName;
    }
};

template <class TTargetSystem>
bool CustomPlayerLoop::FindSystem(PlayerLoopSystem& root, PlayerLoopSystem& userSystem,
                                  const PlayerLoopSystemDelegate& onFound) {
    if (root.Is<TTargetSystem>()) {
        onFound(root, userSystem);
        return true;
    }
    if (root.subSystemList)
        for (auto& child : *root.subSystemList)
            if (FindSystem<TTargetSystem>(child, userSystem, onFound)) return true;
    return false;
}

template <class TTargetSystem, class TTargetSubsystem>
bool CustomPlayerLoop::InsertSystem(PlayerLoopSystem& root, PlayerLoopSystem& userSystem, IndexLocation location) {
    return FindSystem<TTargetSystem>(root, userSystem, [location](PlayerLoopSystem& phase, PlayerLoopSystem& inserted) {
        std::vector<PlayerLoopSystem> old = phase.subSystemList ? *phase.subSystemList : std::vector<PlayerLoopSystem>{};
        std::vector<PlayerLoopSystem> children;
        children.reserve(old.size() + 1);
        switch (location) {
        case IndexLocation::First:
            children.push_back(inserted);
            children.insert(children.end(), old.begin(), old.end());
            break;
        case IndexLocation::Last:
            children = old;
            children.push_back(inserted);
            break;
        case IndexLocation::JustBeforeSpecified:
        case IndexLocation::JustAfterSpecified: {
            auto anchor = std::find_if(old.begin(), old.end(),
                                       [](const PlayerLoopSystem& child) { return child.Is<TTargetSubsystem>(); });
            if (anchor == old.end())
                throw rt::InvalidOperationException(
                    rt::Format("Could not find {0} in {1}", FullNameOf<TTargetSubsystem>(), FullNameOf<TTargetSystem>()));
            auto at = anchor - old.begin() + (location == IndexLocation::JustAfterSpecified ? 1 : 0);
            children = old;
            children.insert(children.begin() + at, inserted);
            break;
        }
        default:
            throw rt::ArgumentOutOfRangeException("location");
        }
        phase.subSystemList = std::move(children);
    });
}

template <class TOwnerSystem, class TTargetSystem>
bool CustomPlayerLoop::RemoveSystem(PlayerLoopSystem& root) {
    PlayerLoopSystem none;
    return FindSystem<TOwnerSystem>(root, none, [](PlayerLoopSystem& phase, PlayerLoopSystem&) {
        if (!phase.subSystemList)
            throw rt::InvalidOperationException(rt::Format("{0} has no subsystems", FullNameOf<TOwnerSystem>()));
        std::vector<PlayerLoopSystem> children;
        for (const auto& child : *phase.subSystemList)
            if (!child.Is<TTargetSystem>()) children.push_back(child);
        phase.subSystemList = std::move(children);
    });
}

template <class TTargetSystem>
bool CustomPlayerLoop::RemoveSystemByTypeName(PlayerLoopSystem& loop, const std::string& subsystemName) {
    PlayerLoopSystem none;
    bool matched = false;
    bool found = FindSystem<TTargetSystem>(loop, none, [&](PlayerLoopSystem& phase, PlayerLoopSystem&) {
        if (!phase.subSystemList) return;
        std::vector<PlayerLoopSystem> children;
        for (const auto& child : *phase.subSystemList) {
            if (child.type && child.TypeName() == subsystemName)
                matched = true;
            else
                children.push_back(child);
        }
        phase.subSystemList = std::move(children);
    });
    return found && matched;
}

} // namespace VantorSDK::Scripts::Framework

RT_TYPE_NAME(VantorSDK::Scripts::Framework::CustomPlayerLoop, "VantorSDK.Scripts.Framework.CustomPlayerLoop")
RT_TYPE_NAME(VantorSDK::Scripts::Framework::VantorEarlyUpdate, "VantorSDK.Scripts.Framework.VantorEarlyUpdate")
RT_TYPE_NAME(VantorSDK::Scripts::Framework::VantorLateUpdate, "VantorSDK.Scripts.Framework.VantorLateUpdate")
RT_TYPE_NAME(VantorSDK::Scripts::Framework::VantorEarlyFixedUpdate, "VantorSDK.Scripts.Framework.VantorEarlyFixedUpdate")
RT_TYPE_NAME(VantorSDK::Scripts::Framework::VantorLateFixedUpdate, "VantorSDK.Scripts.Framework.VantorLateFixedUpdate")
