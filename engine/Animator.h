#pragma once
// The animator's state: layers, each with its states and its current state; parameters (floats, ints,
// bools, triggers); transitions on conditions over the parameters and at the end of a state; the events
// and curves of the clips its states play. Nothing is drawn: the animator pass of the frame loop
// (Update.AnimatorUpdate) advances the normalized time of every enabled, active animator, fires the clip
// events the time passed (each calls the handlers of its name that the components of this object
// registered, Component::RegisterAnimationEvent), writes the clips' curves at the new time and takes the
// transitions that are due. Scene builders and tests set everything up (AddLayer, AddState,
// AddTransition) and may set the time directly.
//
//   auto* animator = go->AddComponent<engine::Animator>();
//   int base = animator->AddLayer("Base Layer");
//   animator->AddState(base, "Open", {openClip});      // the first state is the layer's default
//   animator->AddState(base, "Idle", {idleClip});
//   animator->AddTransition(base, "Open", "Idle");     // when Open has played once
//   animator->AddTransition(base, "", "Hidden", {{"Visible", Animator::Condition::IfNot}});
//
// Per frame and layer: a transition whose conditions hold leaves the current state first (a trigger it
// tests is consumed); then time moves on, the passed events fire in time order and the curves are
// written; then, once the state has played through (normalized time 1), an end-of-state transition whose
// conditions hold is taken. The next state starts at time 0, and its events at time 0 fire in its first
// advance.
#include "engine/AnimationEvent.h"
#include "engine/AnimatorClipInfo.h"
#include "engine/AnimatorStateInfo.h"
#include "engine/Component.h"
#include "engine/StateMachineBehaviour.h"
#include "runtime/Event.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;

class Animator final : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    enum class ParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

    // A test over one parameter: If / IfNot for bools and triggers, Greater / Less / Equals / NotEqual
    // for numbers (compared with the threshold).
    struct Condition {
        enum Mode { If, IfNot, Greater, Less, Equals, NotEqual };
        std::string parameter;
        Mode mode = If;
        float threshold = 0;
    };

    // Clips of non-looping states play through in their first advance, all their events in order (tests
    // of what runs on animation events). Reset at every boot.
    static void SetInstantClipsForTesting(bool instant);
    static bool InstantClipsForTesting();

    // --- set-up --------------------------------------------------------------------------------------
    // A new layer; its index.
    int AddLayer(std::string name, float weight = 1.0f);
    // A state of a layer. Without a length the first clip's length is used, and the first clip says
    // whether it loops; a state of length 0 does not advance (its time is what code sets). The first state of a layer becomes its current state, at time 0.
    void AddState(int layer, std::string name, std::vector<AnimationClip*> clips = {},
                  std::optional<float> length = std::nullopt, std::optional<bool> loop = std::nullopt);
    // Tags a state of a layer (code asks a layer's current state by its tag); an unknown layer or state:
    // ArgumentOutOfRangeException.
    void SetStateTag(int layer, const std::string& stateName, std::string tag);
    // From fromState (empty: any state) to toState when the trigger is set (the transition consumes it),
    // or, without a trigger, once fromState has played through (normalized time 1).
    void AddTransition(int layer, std::string fromState, std::string toState, std::string trigger = {});
    // From fromState (empty: any other state) to toState when every condition holds; with hasExitTime
    // only once fromState has played through. The parameters the conditions name are declared unless
    // they already are: bools for If / IfNot, ints for Equals / NotEqual, floats for Greater / Less.
    void AddTransition(int layer, std::string fromState, std::string toState, std::vector<Condition> conditions,
                       bool hasExitTime = false);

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
    // Back to the start: every layer in its first state at time 0, triggers cleared (pooled objects
    // reset their animator when they are taken again).
    void Rebind();
    // Sets the current state's normalized time (tests, or code that scrubs an animation).
    void SetNormalizedTime(int layer, float normalizedTime);

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    UpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(UpdateMode mode) { _updateMode = mode; }

    // --- parameters ----------------------------------------------------------------------------------
    // Declares a parameter (a trigger named by a transition is declared with it). Setting a parameter
    // that was never declared still works, as before; HasParameter tells what the controller declares.
    void AddParameter(const std::string& name, ParameterType type);
    bool HasParameter(const std::string& name) const { return _parameters.count(name) != 0; }
    // The declared type; nullopt for an undeclared name.
    std::optional<ParameterType> GetParameterType(const std::string& name) const;
    void SetTrigger(const std::string& name) { _triggers.insert(name); }
    void ResetTrigger(const std::string& name) { _triggers.erase(name); }
    bool GetTrigger(const std::string& name) const { return _triggers.count(name) != 0; }
    void SetBool(const std::string& name, bool value) { _bools[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { _ints[name] = value; }
    int GetInteger(const std::string& name) const;

    // --- state behaviours ----------------------------------------------------------------------------
    // Attaches a behaviour to a state of a layer (told its enter, updates and exit; see
    // StateMachineBehaviour.h); the animator owns it. An unknown layer or state: ArgumentOutOfRangeException.
    template <class T, class... Args>
    T* AddStateBehaviour(int layer, const std::string& stateName, Args&&... args) {
        auto behaviour = std::make_shared<T>(std::forward<Args>(args)...);
        T* added = behaviour.get();
        AttachStateBehaviour(layer, stateName, std::move(behaviour));
        return added;
    }
    void AttachStateBehaviour(int layer, const std::string& stateName, std::shared_ptr<StateMachineBehaviour> behaviour);

    // --- animation events ----------------------------------------------------------------------------
    // Raised for every event a clip reaches and every FireEvent, before the handlers run.
    rt::Event<std::string> animationEvent;
    // As if a playing clip reached the event (tests): the handlers of that name on this object run.
    void FireEvent(const std::string& name) { FireEvent(AnimationEvent{0, name}); }
    void FireEvent(const AnimationEvent& event);

    // The frame loop's animator pass: time moves on by the delta, passed events fire, curves are written,
    // transitions that are due are taken.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    // Lets go of its states' clips, woken or not (a pooled copy that never woke holds them too).
    ~Animator() override;

private:
    struct State {
        std::string name;
        std::string tag;
        std::vector<Ref<AnimationClip>> clips;
        float length = 0;
        bool loop = false;
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    };
    struct Transition {
        std::string from, to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
    };
    struct Layer {
        std::string name;
        float weight = 1;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int current = -1;
        float normalizedTime = 0;
        bool fromStart = true; // the events at the state's time 0 are still due
        bool entered = false;  // the current state's behaviours were told its enter
        long long entries = 0; // counts state changes, so that an event handler's Play is noticed
    };

    bool ValidLayer(int layer, const char* operation) const;
    int FindState(const Layer& layer, const std::string& name) const;
    void Enter(Layer& layer, int state, float normalizedTime);
    bool ConditionsHold(const std::vector<Condition>& conditions) const;
    void ConsumeTriggers(const std::vector<Condition>& conditions);
    // Takes the first due transition of the layer (exit-time ones only when atEnd); false when none.
    bool TakeTransition(size_t layerIndex, bool atEnd);
    // Fires the events of the layer's state between the two clip times (seconds); false when an event
    // handler changed the layer's state or destroyed this animator.
    bool FireEvents(size_t layerIndex, float from, float to, bool includeFrom);
    void Sample(const Layer& layer) const;
    enum class StateCall { Enter, Update, Exit };
    // Tells the behaviours of the layer's current state; false when one of them changed the layer's state
    // or destroyed this animator.
    bool TellStateBehaviours(size_t layerIndex, StateCall call);
    // The current state's enter, unless it was told already; false as above.
    bool DeliverEnter(size_t layerIndex);

    std::vector<Layer> _layers;
    std::set<std::string> _triggers;
    std::map<std::string, bool> _bools;
    std::map<std::string, float> _floats;
    std::map<std::string, int> _ints;
    std::map<std::string, ParameterType> _parameters;
    float _speed = 1;
    UpdateMode _updateMode = UpdateMode::Normal;
};

} // namespace engine
