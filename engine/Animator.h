#pragma once
// The animator's state: layers, each with its states and its current state; parameters (floats, ints,
// bools, triggers); trigger and end-of-state transitions; animation events. Nothing is drawn: the
// animator pass of the frame loop (Update.AnimatorUpdate) advances the normalized time of every enabled,
// active animator and takes the transitions that are due. Scene builders and tests set everything up
// (AddLayer, AddState, AddTransition) and may set the time directly.
//
//   auto* animator = go->AddComponent<engine::Animator>();
//   int base = animator->AddLayer("Base Layer");
//   animator->AddState(base, "Open", {openClip});      // the first state is the layer's default
//   animator->AddState(base, "Idle", {idleClip});
//   animator->AddTransition(base, "Open", "Idle");     // when Open has played once
#include "engine/AnimatorClipInfo.h"
#include "engine/AnimatorStateInfo.h"
#include "engine/Component.h"
#include "runtime/Event.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;

class Animator final : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    // --- set-up --------------------------------------------------------------------------------------
    // A new layer; its index.
    int AddLayer(std::string name, float weight = 1.0f);
    // A state of a layer. Without a length the first clip's length is used, and the first clip says
    // whether it loops; a state of length 0 does not advance (its time is what code sets). The first state of a layer becomes its current state, at time 0.
    void AddState(int layer, std::string name, std::vector<AnimationClip*> clips = {},
                  std::optional<float> length = std::nullopt, std::optional<bool> loop = std::nullopt);
    // From fromState (empty: any state) to toState when the trigger is set (the transition consumes it),
    // or, without a trigger, once fromState has played through (normalized time 1).
    void AddTransition(int layer, std::string fromState, std::string toState, std::string trigger = {});

    // --- layers and states ---------------------------------------------------------------------------
    int layerCount() const { return static_cast<int>(_layers.size()); }
    std::string GetLayerName(int layer) const;
    // -1 when there is no such layer.
    int GetLayerIndex(const std::string& name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    // An invalid layer logs an error and gives an empty state at time 0; a layer without states gives
    // an empty state at time 1 (nothing to play).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The clips of the layer's current state (cleared first); an invalid layer logs an error.
    void GetCurrentAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& clips) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    bool HasState(int layer, const std::string& stateName) const;
    // Switches a layer (-1: the first layer) to a state at the normalized time; an unknown state logs a
    // warning and changes nothing.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
    // Sets the current state's normalized time (tests, or code that scrubs an animation).
    void SetNormalizedTime(int layer, float normalizedTime);

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    UpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(UpdateMode mode) { _updateMode = mode; }

    // --- parameters ----------------------------------------------------------------------------------
    void SetTrigger(const std::string& name) { _triggers.insert(name); }
    void ResetTrigger(const std::string& name) { _triggers.erase(name); }
    bool GetTrigger(const std::string& name) const { return _triggers.count(name) != 0; }
    void SetBool(const std::string& name, bool value) { _bools[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { _ints[name] = value; }
    int GetInteger(const std::string& name) const;

    // --- animation events ----------------------------------------------------------------------------
    // Raised by FireEvent (a test, or a clip's event reached).
    rt::Event<std::string> animationEvent;
    void FireEvent(const std::string& name) { animationEvent.Raise(name); }

    // The frame loop's animator pass: time moves on by the delta, transitions that are due are taken.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct State {
        std::string name;
        std::vector<Ref<AnimationClip>> clips;
        float length = 0;
        bool loop = false;
    };
    struct Transition {
        std::string from, to, trigger;
    };
    struct Layer {
        std::string name;
        float weight = 1;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int current = -1;
        float normalizedTime = 0;
    };

    bool ValidLayer(int layer, const char* operation) const;
    int FindState(const Layer& layer, const std::string& name) const;
    void Enter(Layer& layer, int state, float normalizedTime);

    std::vector<Layer> _layers;
    std::set<std::string> _triggers;
    std::map<std::string, bool> _bools;
    std::map<std::string, float> _floats;
    std::map<std::string, int> _ints;
    float _speed = 1;
    UpdateMode _updateMode = UpdateMode::Normal;
};

} // namespace engine
