/*
 * Rewrites the engine's frame loop once and then dispatches listeners from the systems it
 * inserted. Awake edits a copy of the default loop according to the config and installs it; the
 * install step also sets the flags that the single Add methods check. From then on the engine
 * calls the four static PlayerLoop callbacks, which walk the shared listener lists. Paired
 * listeners wait in separate lists and join the live ones at the end of a late callback, so both
 * halves start in the same cycle.
 */
#include "sdk/Scripts/Framework/CustomPlayerLoop.h"

#include "engine/Application.h"
#include "engine/Console.h"

namespace VantorSDK::Scripts::Framework {

namespace P = engine::PlayerLoopPhases;

namespace {
// Calls every listener from the last to the first; a listener that takes others out of the list does
// not make the walk read past its end.
template <class T, class F>
void CallBackwards(std::vector<T*>& listeners, F call) {
    // The test compares before it decrements, so the body sees size - 1 down to 0 and an empty
    // list is skipped without the unsigned index wrapping.
    for (size_t i = listeners.size(); i-- > 0;) {
        // The size is read again on each step. With three listeners, if the one at index 2 removes
        // two entries, the size is 1: index 1 is skipped and index 0 is still called. Indexing
        // also survives a reallocation when a listener adds another.
        if (i >= listeners.size()) continue;
        call(listeners[i]);
    }
}

// Takes out one entry at most and keeps the order of the rest. A listener added twice therefore
// stays registered once, and an unknown one changes nothing.
template <class T>
void RemoveFirst(std::vector<T*>& listeners, T* listener) {
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) listeners.erase(it);
}

// Drops every waiting pair whose member matches, scanning from the last pair to the first; a removed
// pair's place is taken by the last pair.
template <class Pair, class Match>
void DropWaitingPairs(std::vector<Pair>& pairs, Match matches) {
    for (size_t i = pairs.size(); i-- > 0;) {
        if (!matches(pairs[i])) continue;
        // The pair moved into this slot comes from the end, which the backward scan has already
        // checked, so it needs no second look. With pairs A, B, C and B matching, C moves to index
        // 1 and the scan goes on to A.
        pairs[i] = pairs.back();
        pairs.pop_back();
    }
}
} // namespace

// The tag type identifies the entry in the loop tree, and the callback is static, so the entry
// holds no pointer to the service instance.
engine::PlayerLoopSystem VantorEarlyUpdate::GetSystem() {
    return engine::PlayerLoopSystem::Of<VantorEarlyUpdate>(&CustomPlayerLoop::PlayerLoopEarlyUpdate);
}
engine::PlayerLoopSystem VantorLateUpdate::GetSystem() {
    return engine::PlayerLoopSystem::Of<VantorLateUpdate>(&CustomPlayerLoop::PlayerLoopLateUpdate);
}
engine::PlayerLoopSystem VantorEarlyFixedUpdate::GetSystem() {
    return engine::PlayerLoopSystem::Of<VantorEarlyFixedUpdate>(&CustomPlayerLoop::PlayerLoopEarlyFixedUpdate);
}
engine::PlayerLoopSystem VantorLateFixedUpdate::GetSystem() {
    return engine::PlayerLoopSystem::Of<VantorLateFixedUpdate>(&CustomPlayerLoop::PlayerLoopLateFixedUpdate);
}

void CustomPlayerLoop::Awake() {
    Singleton<CustomPlayerLoop>::Awake();
    // Only the live singleton may rewrite the loop; a duplicate stops here before it touches the
    // config or the engine.
    if (IsDuplicate() || IsShuttingDown() || _instance->Get() != this) return;
    Config::CustomPlayerLoopConfig* config = nullptr;
    if (!Config::CustomPlayerLoopConfig::TryRetrieve(config)) {
        engine::Console::Log("CustomPlayerLoopConfig not found, using default player loop.");
        // On this return and the next the installed flags stay false, so the single Add methods
        // throw instead of queuing listeners that nothing would call.
        return;
    }
    if (!config->enableCustomPlayerLoop) {
        engine::Console::LogWarning("CustomPlayerLoopConfig found, but it is disabled. Using default player loop");
        return;
    }
    // The engine's default loop, not whatever is installed now.
    PlayerLoopSystem loop = engine::PlayerLoop::GetDefaultPlayerLoop();
    // Both steps change only the local copy. If an insert throws because its anchor is absent,
    // SetPlayerLoop is not reached and the engine keeps the loop it had.
    InstallCustomVantorTiming(loop, *config);
    RemoveUnusedSystems(loop, *config);
    engine::PlayerLoop::SetPlayerLoop(loop);
}

void CustomPlayerLoop::OnDestroy() {
    // Read before the base class runs its own OnDestroy, so the answer describes the instance as
    // it was when destruction began. A duplicate's end must not reset the loop.
    bool wasLive = _instance->Get() == this && WasInitialized();
    Singleton<CustomPlayerLoop>::OnDestroy();
    if (wasLive && engine::Application::isEditor()) engine::PlayerLoop::SetPlayerLoop(engine::PlayerLoop::GetDefaultPlayerLoop());
}

bool CustomPlayerLoop::HasCustomUpdate() {
    EnsureCreated();
    return _hasVantorEarlyUpdate || _hasVantorLateUpdate;
}

bool CustomPlayerLoop::HasCustomFixedUpdate() {
    EnsureCreated();
    return _hasVantorEarlyFixedUpdate || _hasVantorLateFixedUpdate;
}

// True when either kind is installed: with only the fixed-step option on, HasCustomUpdate is
// false, HasCustomFixedUpdate is true and so is this.
bool CustomPlayerLoop::HasCustomVantorTiming() {
    EnsureCreated();
    return HasCustomUpdate() || HasCustomFixedUpdate();
}

void CustomPlayerLoop::InstallCustomVantorTiming(PlayerLoopSystem& loop, const Config::CustomPlayerLoopConfig& config) {
    // Awake has already checked this switch, but the method is public and static, so it holds the
    // rule for other callers too.
    if (!config.enableCustomPlayerLoop) return;
    if (config.insertVantorEarlyAndLateUpdate) {
        auto early = VantorEarlyUpdate::GetSystem();
        // Last and First ignore the second type argument; only the two "Specified" locations
        // search for it. The early system therefore follows all the existing PreUpdate children,
        // and the late one precedes those of PostLateUpdate.
        InsertSystem<P::PreUpdate, P::PreUpdate::VideoUpdate>(loop, early, IndexLocation::Last);
        auto late = VantorLateUpdate::GetSystem();
        InsertSystem<P::PostLateUpdate, P::PostLateUpdate::FrameStartedNotification>(loop, late, IndexLocation::First);
        _hasVantorEarlyUpdate = true;
        _hasVantorLateUpdate = true;
    }
    if (config.insertEarlyAndLateFixedUpdate) {
        auto early = VantorEarlyFixedUpdate::GetSystem();
        // Here the anchor matters: if it is at index 3, the new entry takes index 3 and the anchor
        // moves to 4. An anchor missing from the phase throws.
        InsertSystem<P::FixedUpdate, P::FixedUpdate::InputFixedUpdate>(loop, early, IndexLocation::JustBeforeSpecified);
        auto late = VantorLateFixedUpdate::GetSystem();
        InsertSystem<P::FixedUpdate, P::FixedUpdate::DelayedScriptsFixedRate>(loop, late,
                                                                               IndexLocation::JustBeforeSpecified);
        _hasVantorEarlyFixedUpdate = true;
        _hasVantorLateFixedUpdate = true;
    }
}

// Each switch works independently. A system already absent from its phase is no error, but
// RemoveSystem throws when the phase has no child list at all.
void CustomPlayerLoop::RemoveUnusedSystems(PlayerLoopSystem& loop, const Config::CustomPlayerLoopConfig& config) {
    if (!config.enableCustomPlayerLoop) return;
    if (config.remove3DPhysics) {
        RemoveSystem<P::PreUpdate, P::PreUpdate::Physics3DUpdate>(loop);
        RemoveSystem<P::FixedUpdate, P::FixedUpdate::Physics3DFixedUpdate>(loop);
        // Matched by the tag's simple name instead of a type; unlike RemoveSystem, this variant
        // also tolerates a phase without a child list.
        RemoveSystemByTypeName<P::FixedUpdate>(loop, "ClothFixedUpdate");
        RemoveSystem<P::PostLateUpdate, P::PostLateUpdate::SkinnedClothBegin>(loop);
        RemoveSystem<P::PostLateUpdate, P::PostLateUpdate::SkinnedClothFinish>(loop);
    }
    if (config.removeXrSystems) {
        RemoveSystem<P::Initialization, P::Initialization::XREarlyUpdate>(loop);
        RemoveSystem<P::EarlyUpdate, P::EarlyUpdate::XRUpdate>(loop);
        RemoveSystem<P::FixedUpdate, P::FixedUpdate::XRFixedUpdate>(loop);
        RemoveSystem<P::PostLateUpdate, P::PostLateUpdate::XRPostLateUpdate>(loop);
        RemoveSystem<P::PostLateUpdate, P::PostLateUpdate::XRPreEndOfFrame>(loop);
    }
    if (config.removeArSystems) RemoveSystem<P::EarlyUpdate, P::EarlyUpdate::ARCoreUpdate>(loop);
    if (config.removeKinectSystems) RemoveSystem<P::EarlyUpdate, P::EarlyUpdate::KinectUpdate>(loop);
    if (config.removeAiSystems) {
        RemoveSystem<P::PreUpdate, P::PreUpdate::AIUpdate>(loop);
        RemoveSystem<P::PreLateUpdate, P::PreLateUpdate::AIUpdateAfterScripts>(loop);
    }
    if (config.removeWindSystems) RemoveSystem<P::PreUpdate, P::PreUpdate::WindUpdate>(loop);
    if (config.removeSkinnedMeshSystems) RemoveSystem<P::PostLateUpdate, P::PostLateUpdate::SkinnedMeshesUpdate>(loop);
    if (config.removeEnlightenSystems) RemoveSystem<P::PostLateUpdate, P::PostLateUpdate::EnlightenRuntimeUpdate>(loop);
    if (config.removeLightProbeUpdate)
        RemoveSystem<P::PostLateUpdate, P::PostLateUpdate::LightProbeProxyVolumesUpdate>(loop);
}

// --- listeners ---------------------------------------------------------------------------------------

void CustomPlayerLoop::AddEarlyUpdateListener(ICustomEarlyUpdateListener* listener) {
    if (IsShuttingDown()) return;
    if (!_hasVantorEarlyUpdate) throw rt::InvalidOperationException("no early update delegate assigned");
    EarlyUpdateListeners->push_back(listener);
}

void CustomPlayerLoop::AddLateUpdateListener(ICustomLateUpdateListener* listener) {
    if (IsShuttingDown()) return;
    if (!_hasVantorLateUpdate) throw rt::InvalidOperationException("no late update delegate assigned");
    LateUpdateListeners->push_back(listener);
}

void CustomPlayerLoop::AddEarlyFixedUpdateListener(IEarlyFixedUpdateListener* listener) {
    if (IsShuttingDown()) return;
    if (!_hasVantorEarlyFixedUpdate) throw rt::InvalidOperationException("no early fixed update delegate assigned");
    EarlyFixedUpdateListeners->push_back(listener);
}

void CustomPlayerLoop::AddLateFixedUpdateListener(ILateFixedUpdateListener* listener) {
    if (IsShuttingDown()) return;
    if (!_hasVantorLateFixedUpdate) throw rt::InvalidOperationException("no late fixed update delegate assigned");
    LateFixedUpdateListeners->push_back(listener);
}

void CustomPlayerLoop::RemoveEarlyUpdateListener(ICustomEarlyUpdateListener* listener) {
    if (IsShuttingDown()) return;
    RemoveFirst(*EarlyUpdateListeners, listener);
    // Drops the whole waiting pair, so its late half never starts either. Once a pair has gone
    // live its halves are independent, and the late one needs its own removal.
    DropWaitingPairs(*PairedUpdateListeners, [&](const UpdateListenerPair& p) { return p.CustomEarlyUpdateListener == listener; });
}

void CustomPlayerLoop::RemoveLateUpdateListener(ICustomLateUpdateListener* listener) {
    if (IsShuttingDown()) return;
    RemoveFirst(*LateUpdateListeners, listener);
    DropWaitingPairs(*PairedUpdateListeners, [&](const UpdateListenerPair& p) { return p.CustomLateUpdateListener == listener; });
}

void CustomPlayerLoop::RemoveEarlyFixedUpdateListener(IEarlyFixedUpdateListener* listener) {
    if (IsShuttingDown()) return;
    RemoveFirst(*EarlyFixedUpdateListeners, listener);
    // One live entry goes at most, but all waiting pairs with this early half are dropped.
    DropWaitingPairs(*PairedFixedUpdateListeners,
                     [&](const FixedUpdateListenerPair& p) { return p.EarlyFixedUpdateListener == listener; });
}

void CustomPlayerLoop::RemoveLateFixedUpdateListener(ILateFixedUpdateListener* listener) {
    if (IsShuttingDown()) return;
    RemoveFirst(*LateFixedUpdateListeners, listener);
    DropWaitingPairs(*PairedFixedUpdateListeners,
                     [&](const FixedUpdateListenerPair& p) { return p.LateFixedUpdateListener == listener; });
}

void CustomPlayerLoop::AddPairedUpdateListener(ICustomEarlyUpdateListener* customEarlyUpdateListener,
                                               ICustomLateUpdateListener* customLateUpdateListener) {
    // Null arguments are reported before a missing system, and nothing is queued unless all four
    // checks pass.
    if (!customEarlyUpdateListener) throw rt::ArgumentNullException("customEarlyUpdateListener");
    if (!customLateUpdateListener) throw rt::ArgumentNullException("customLateUpdateListener");
    if (!_hasVantorEarlyUpdate) throw rt::InvalidOperationException("no early update delegate assigned");
    if (!_hasVantorLateUpdate) throw rt::InvalidOperationException("no late update delegate assigned");
    PairedUpdateListeners->push_back({customEarlyUpdateListener, customLateUpdateListener});
}

void CustomPlayerLoop::AddPairedFixedUpdateListener(IEarlyFixedUpdateListener* earlyFixedUpdateListener,
                                                    ILateFixedUpdateListener* lateFixedUpdateListener) {
    if (!earlyFixedUpdateListener) throw rt::ArgumentNullException("earlyFixedUpdateListener");
    if (!lateFixedUpdateListener) throw rt::ArgumentNullException("lateFixedUpdateListener");
    // The pair waits here until the next late fixed callback moves it to the live lists.
    PairedFixedUpdateListeners->push_back({earlyFixedUpdateListener, lateFixedUpdateListener});
}

void CustomPlayerLoop::PlayerLoopEarlyUpdate() {
    CallBackwards(*EarlyUpdateListeners, [](ICustomEarlyUpdateListener* l) { l->CustomEarlyUpdate(); });
}

void CustomPlayerLoop::PlayerLoopLateUpdate() {
    // The walk comes before the pairs are moved. A pair added between the early and late calls of
    // frame 5 is skipped by this walk, goes live below, and gets its early call first in frame 6.
    // Moving it sooner would give it a late call with no early one before it.
    CallBackwards(*LateUpdateListeners, [](ICustomLateUpdateListener* l) { l->CustomLateUpdate(); });
    // No listener runs in this loop, so the waiting list cannot change under the iteration. A pair
    // queued by a late listener during the walk above is already included.
    for (const auto& pair : *PairedUpdateListeners) {
        EarlyUpdateListeners->push_back(pair.CustomEarlyUpdateListener);
        LateUpdateListeners->push_back(pair.CustomLateUpdateListener);
    }
    PairedUpdateListeners->clear();
}

void CustomPlayerLoop::PlayerLoopEarlyFixedUpdate() {
    CallBackwards(*EarlyFixedUpdateListeners, [](IEarlyFixedUpdateListener* l) { l->CustomEarlyFixedUpdate(); });
}

void CustomPlayerLoop::PlayerLoopLateFixedUpdate() {
    // If a listener throws, the exception leaves before the move below, and the waiting pairs stay
    // queued for the next late fixed call.
    CallBackwards(*LateFixedUpdateListeners, [](ILateFixedUpdateListener* l) { l->CustomLateFixedUpdate(); });
    for (const auto& pair : *PairedFixedUpdateListeners) {
        EarlyFixedUpdateListeners->push_back(pair.EarlyFixedUpdateListener);
        LateFixedUpdateListeners->push_back(pair.LateFixedUpdateListener);
    }
    // Cleared once both halves are live; otherwise the next call would add them again and they
    // would be called twice.
    PairedFixedUpdateListeners->clear();
}

} // namespace VantorSDK::Scripts::Framework
