/*
 * Runs a state machine on each layer and plays the clips of its current state. Set-up calls build
 * layers, states and transitions; parameters, triggers and Play steer them; Advance moves
 * everything on. For a layer, Advance takes a conditional transition, tells behaviours of the
 * entry, moves the time, fires the events passed, writes the curves, sends the update and finally
 * tries an exit-time transition. Handlers and behaviours may switch states or destroy the
 * animator, so after calling them the code checks a Ref to itself and the layer's entries count
 * before going on.
 */
#include "engine/Animator.h"

#include "engine/AnimationClip.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/GameObject.h"
#include "engine/RunStatic.h"
#include "engine/Transform.h"
#include "runtime/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
// Off in every run until a test switches it on.
RunStatic<bool> g_instantClips{false};
} // namespace

// While on, Advance carries a non-looping state with a length to its end in one step, still firing
// the events on the way.
void Animator::SetInstantClipsForTesting(bool instant) { g_instantClips = instant; }
bool Animator::InstantClipsForTesting() { return g_instantClips; }

int Animator::AddLayer(std::string name, float weight) {
    Layer layer;
    layer.name = std::move(name);
    layer.weight = weight;
    _layers.push_back(std::move(layer));
    return static_cast<int>(_layers.size()) - 1;
}

void Animator::AddState(int layer, std::string name, std::vector<AnimationClip*> clips, std::optional<float> length,
                        std::optional<bool> loop) {
    if (layer < 0 || layer >= layerCount()) throw rt::ArgumentOutOfRangeException("layer");
    State state;
    state.name = std::move(name);
    for (auto* clip : clips)
        if (clip) {
            // This hold keeps the clip alive for the state; the destructor gives it back.
            AnimationClip::Hold(clip);
            state.clips.emplace_back(clip);
        }
    AnimationClip* first = clips.empty() ? nullptr : clips.front();
    // Explicit values win over those of the first clip. With neither, the length is 0 and Advance
    // lets the state stand still.
    state.length = length.value_or(first ? first->length() : 0.0f);
    state.loop = loop.value_or(first ? first->isLooping() : false);
    auto& l = _layers[static_cast<size_t>(layer)];
    l.states.push_back(std::move(state));
    // The layer's first state becomes current at once, but behaviours hear of the entry only in
    // the next Advance, so those attached in between are told too.
    if (l.current < 0) Enter(l, 0, 0.0f);
}

void Animator::SetStateTag(int layer, const std::string& stateName, std::string tag) {
    if (layer < 0 || layer >= layerCount()) throw rt::ArgumentOutOfRangeException("layer");
    auto& l = _layers[static_cast<size_t>(layer)];
    const int state = FindState(l, stateName);
    if (state < 0) throw rt::ArgumentOutOfRangeException("stateName");
    l.states[static_cast<size_t>(state)].tag = std::move(tag);
}

void Animator::AddTransition(int layer, std::string fromState, std::string toState, std::string trigger) {
    // No trigger means an unconditional exit-time transition, taken once the from state has played
    // to its end.
    if (trigger.empty()) {
        AddTransition(layer, std::move(fromState), std::move(toState), std::vector<Condition>{}, true);
        return;
    }
    // A parameter that already exists keeps its type.
    if (!HasParameter(trigger)) AddParameter(trigger, ParameterType::Trigger);
    AddTransition(layer, std::move(fromState), std::move(toState), std::vector<Condition>{{trigger, Condition::If}},
                  false);
}

void Animator::AddTransition(int layer, std::string fromState, std::string toState, std::vector<Condition> conditions,
                             bool hasExitTime) {
    if (layer < 0 || layer >= layerCount()) throw rt::ArgumentOutOfRangeException("layer");
    // Parameters not yet declared get the type their test implies: Bool for If and IfNot, Int for
    // equality, Float for ordering.
    for (const auto& condition : conditions) {
        if (HasParameter(condition.parameter)) continue;
        switch (condition.mode) {
        case Condition::If:
        case Condition::IfNot: AddParameter(condition.parameter, ParameterType::Bool); break;
        case Condition::Equals:
        case Condition::NotEqual: AddParameter(condition.parameter, ParameterType::Int); break;
        case Condition::Greater:
        case Condition::Less: AddParameter(condition.parameter, ParameterType::Float); break;
        }
    }
    // State names are stored unchecked and looked up when the transition is tried, so transitions
    // may be added before their states.
    _layers[static_cast<size_t>(layer)].transitions.push_back(
        {std::move(fromState), std::move(toState), std::move(conditions), hasExitTime});
}

void Animator::AddParameter(const std::string& name, ParameterType type) { _parameters[name] = type; }

std::optional<Animator::ParameterType> Animator::GetParameterType(const std::string& name) const {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return std::nullopt;
    return it->second;
}

// For calls made during play: a bad layer is logged and the call does nothing more, whereas the
// set-up methods throw.
bool Animator::ValidLayer(int layer, const char* operation) const {
    if (layer >= 0 && layer < layerCount()) return true;
    Console::LogError(std::string(operation) + ": Invalid Layer Index '" + std::to_string(layer) + "'", this);
    return false;
}

std::string Animator::GetLayerName(int layer) const {
    return layer >= 0 && layer < layerCount() ? _layers[static_cast<size_t>(layer)].name : std::string();
}

int Animator::GetLayerIndex(const std::string& name) const {
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? _layers[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (ValidLayer(layer, "SetLayerWeight")) _layers[static_cast<size_t>(layer)].weight = weight;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return info;
    const auto& l = _layers[static_cast<size_t>(layer)];
    if (l.current < 0) {
        // A layer without states reads as finished, so code waiting for normalized time 1 does not
        // wait forever.
        info.normalizedTime = 1.0f;
        return info;
    }
    const auto& state = l.states[static_cast<size_t>(l.current)];
    info.name = state.name;
    info.tag = state.tag;
    info.normalizedTime = l.normalizedTime;
    info.length = state.length;
    info.speed = _speed;
    info.loop = state.loop;
    return info;
}

void Animator::GetCurrentAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& clips) const {
    // Cleared before the layer check, so a bad layer yields an empty list and not the caller's old
    // contents.
    clips.clear();
    if (!ValidLayer(layer, "GetCurrentAnimatorClipInfo")) return;
    const auto& l = _layers[static_cast<size_t>(layer)];
    if (l.current < 0) return;
    const auto& state = l.states[static_cast<size_t>(l.current)];
    // Clips of a state share the weight equally: two clips get 0.5 each.
    float weight = state.clips.empty() ? 0.0f : 1.0f / static_cast<float>(state.clips.size());
    for (const auto& clip : state.clips)
        if (clip) clips.push_back({clip.Get(), weight});
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> clips;
    GetCurrentAnimatorClipInfo(layer, clips);
    return clips;
}

int Animator::FindState(const Layer& layer, const std::string& name) const {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(int layer, const std::string& stateName) const {
    return layer >= 0 && layer < layerCount() && FindState(_layers[static_cast<size_t>(layer)], stateName) >= 0;
}

// Makes a state current without telling it so; DeliverEnter does that later. The layer must be an
// element of _layers, since its index is computed from its address.
void Animator::Enter(Layer& layer, int state, float normalizedTime) {
    // Exit goes out while current still names the old state, and only if that state was told of
    // its entry. The flag is cleared first, so an Exit behaviour that calls Play does not cause a
    // second Exit.
    if (layer.entered && layer.current >= 0) {
        layer.entered = false;
        TellStateBehaviours(static_cast<size_t>(&layer - _layers.data()), StateCall::Exit);
    }
    layer.current = state;
    layer.normalizedTime = normalizedTime;
    // Entering at the start makes events at time 0 due in the next Advance. Entering at 0.5 does
    // not fire an event lying exactly there.
    layer.fromStart = normalizedTime <= 0;
    // Counts entries rather than comparing states, so re-entering the same state is noticed too.
    ++layer.entries;
}

void Animator::AttachStateBehaviour(int layer, const std::string& stateName,
                                    std::shared_ptr<StateMachineBehaviour> behaviour) {
    if (layer < 0 || layer >= layerCount()) throw rt::ArgumentOutOfRangeException("layer");
    auto& l = _layers[static_cast<size_t>(layer)];
    const int state = FindState(l, stateName);
    if (state < 0) throw rt::ArgumentOutOfRangeException("stateName", "no state " + stateName);
    if (!behaviour) throw rt::ArgumentNullException("behaviour");
    l.states[static_cast<size_t>(state)].behaviours.push_back(std::move(behaviour));
}

// Returns whether the caller may go on with this state: false once the animator is destroyed or,
// for Enter and Update, once a behaviour made the layer enter a state. Exit is exempt from the
// second check because it is sent from within a change of state.
bool Animator::TellStateBehaviours(size_t layerIndex, StateCall call) {
    auto& layer = _layers[layerIndex];
    if (layer.current < 0) return true;
    // A copy: a behaviour may change the animator's set-up.
    const auto behaviours = layer.states[static_cast<size_t>(layer.current)].behaviours;
    if (behaviours.empty()) return true;
    Ref<Animator> self(this);
    const long long entries = layer.entries;
    // Taken once before the loop, so all behaviours see the same info even if one changes the time
    // or speed.
    const auto info = GetCurrentAnimatorStateInfo(static_cast<int>(layerIndex));
    for (const auto& behaviour : behaviours) {
        switch (call) {
        case StateCall::Enter: behaviour->OnStateEnter(*this, info, static_cast<int>(layerIndex)); break;
        case StateCall::Update: behaviour->OnStateUpdate(*this, info, static_cast<int>(layerIndex)); break;
        case StateCall::Exit: behaviour->OnStateExit(*this, info, static_cast<int>(layerIndex)); break;
        }
        // Tested before _layers is read, as the members are gone with the animator.
        if (!self) return false;
        if (call != StateCall::Exit && _layers[layerIndex].entries != entries) return false;
    }
    return true;
}

bool Animator::DeliverEnter(size_t layerIndex) {
    auto& layer = _layers[layerIndex];
    if (layer.entered || layer.current < 0) return true;
    // Set before the behaviours run: if one of them plays another state, Enter sees that this
    // state was entered and sends its Exit.
    layer.entered = true;
    return TellStateBehaviours(layerIndex, StateCall::Enter);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    // A negative layer means the first one.
    if (layer < 0) layer = 0;
    if (!ValidLayer(layer, "Play")) return;
    auto& l = _layers[static_cast<size_t>(layer)];
    int state = FindState(l, stateName);
    if (state < 0) {
        Console::LogWarning("Animator.Play: State could not be found: " + stateName, this);
        return;
    }
    Enter(l, state, normalizedTime);
}

// Puts each layer that has states back to the start of its first state and drops pending triggers.
// Bools and numbers keep their values.
void Animator::Rebind() {
    for (auto& layer : _layers)
        if (!layer.states.empty()) Enter(layer, 0, 0.0f);
    _triggers.clear();
}

// Moves the time within the current state without entering it anew, so no Enter or Exit is sent.
// Zero or less makes the events at time 0 due again.
void Animator::SetNormalizedTime(int layer, float normalizedTime) {
    if (!ValidLayer(layer, "SetNormalizedTime")) return;
    auto& l = _layers[static_cast<size_t>(layer)];
    l.normalizedTime = normalizedTime;
    l.fromStart = normalizedTime <= 0;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = _ints.find(name);
    return it == _ints.end() ? 0 : it->second;
}

// All conditions must hold; an empty list holds.
bool Animator::ConditionsHold(const std::vector<Condition>& conditions) const {
    for (const auto& c : conditions) {
        auto type = GetParameterType(c.parameter);
        switch (c.mode) {
        case Condition::If:
        case Condition::IfNot: {
            // A parameter that was never declared counts as true if either a bool or a trigger of
            // that name is set.
            bool value = type == ParameterType::Trigger ? GetTrigger(c.parameter)
                         : type == ParameterType::Bool  ? GetBool(c.parameter)
                                                        : GetBool(c.parameter) || GetTrigger(c.parameter);
            if (value != (c.mode == Condition::If)) return false;
            break;
        }
        default: {
            // Integers are compared as floats. An undeclared name reads as an integer if one was
            // set, otherwise as a float, which is 0 when absent.
            float value = type == ParameterType::Float ? GetFloat(c.parameter)
                          : type == ParameterType::Int ? static_cast<float>(GetInteger(c.parameter))
                          : _ints.count(c.parameter)   ? static_cast<float>(GetInteger(c.parameter))
                                                       : GetFloat(c.parameter);
            bool holds = c.mode == Condition::Greater ? value > c.threshold
                         : c.mode == Condition::Less  ? value < c.threshold
                         : c.mode == Condition::Equals ? value == c.threshold
                                                       : value != c.threshold;
            if (!holds) return false;
        }
        }
    }
    return true;
}

void Animator::ConsumeTriggers(const std::vector<Condition>& conditions) {
    for (const auto& c : conditions)
        if (c.mode == Condition::If) _triggers.erase(c.parameter);
}

// Takes the first transition that fits, in the order they were added, so earlier ones have
// priority. atEnd selects the exit-time transitions, which must name the current state; for the
// others an empty from matches any state.
bool Animator::TakeTransition(size_t layerIndex, bool atEnd) {
    auto& layer = _layers[layerIndex];
    const std::string& current = layer.states[static_cast<size_t>(layer.current)].name;
    for (const auto& transition : layer.transitions) {
        if (transition.hasExitTime != atEnd) continue;
        if (atEnd && transition.from != current) continue;
        if (!atEnd && !transition.from.empty() && transition.from != current) continue;
        int target = FindState(layer, transition.to);
        // A target that names no state is passed over, leaving later transitions a chance.
        if (target < 0) continue;
        // From any state, a transition that only tests bools or numbers would restart its target every
        // frame; one that consumes a trigger may re-enter it.
        if (!atEnd && transition.from.empty() && target == layer.current) {
            bool consumesTrigger = false;
            for (const auto& c : transition.conditions)
                consumesTrigger |= c.mode == Condition::If && GetParameterType(c.parameter) == ParameterType::Trigger;
            if (!consumesTrigger) continue;
        }
        if (!ConditionsHold(transition.conditions)) continue;
        // Consumed only after all conditions held, so a transition that fails leaves its triggers
        // set for others.
        ConsumeTriggers(transition.conditions);
        Enter(layer, target, 0.0f);
        return true;
    }
    return false;
}

// Fires events in the window from < time <= to. With the start left out, an event at 0.5 fires in
// the window 0.4 to 0.5 and not again in 0.5 to 0.6; includeFrom adds the start for a fresh entry.
// Returns false if a handler destroyed the animator or changed the state, and the remaining events
// are then dropped.
bool Animator::FireEvents(size_t layerIndex, float from, float to, bool includeFrom) {
    Ref<Animator> self(this);
    const long long entries = _layers[layerIndex].entries;
    // A copy of the clips: a handler may change the animator's set-up.
    const auto clips = _layers[layerIndex].states[static_cast<size_t>(_layers[layerIndex].current)].clips;
    for (const auto& clip : clips) {
        if (!clip) continue;
        for (const auto& event : clip->events()) {
            // Before the window's start (a later pass of a loop has a negative one) or inside it.
            const bool due = event.time > from ? event.time <= to : includeFrom && event.time == from;
            if (!due) continue;
            FireEvent(event);
            if (!self || _layers[layerIndex].entries != entries) return false;
        }
    }
    return true;
}

void Animator::FireEvent(const AnimationEvent& event) {
    Ref<Animator> self(this);
    // Listeners of the animator itself come first, the object's components after them.
    animationEvent.Raise(event.functionName);
    if (!self) return;
    bool received = false;
    // A snapshot: a handler may add or destroy components.
    std::vector<Ref<Component>> receivers;
    for (Component* c : gameObject()->components()) receivers.emplace_back(c);
    for (const auto& receiver : receivers) {
        // A component destroyed by an earlier handler reads as null here; one that is not awake
        // gets no event.
        if (!receiver || !receiver->IsAwake()) continue;
        received |= receiver->ReceiveAnimationEvent(event);
    }
    // Only events from a clip complain about a missing receiver; those fired by code carry no
    // clip.
    if (!received && event.clip)
        Console::LogError("AnimationEvent '" + event.functionName + "' on animation '" + event.clip->name() +
                              "' has no receiver! Are you missing a component?",
                          self ? gameObject() : nullptr);
}

void Animator::Sample(const Layer& layer) const {
    if (layer.current < 0) return;
    const auto& state = layer.states[static_cast<size_t>(layer.current)];
    for (const auto& clip : state.clips) {
        if (!clip || !clip->HasCurves()) continue;
        float seconds = layer.normalizedTime * state.length;
        // A looping state's time keeps counting: at length 2, normalized time 1.25 is 2.5 s and
        // samples at 0.5 s. A state that does not loop is clamped to its last moment below.
        if (state.loop && state.length > 0 && layer.normalizedTime >= 1.0f)
            seconds = Mathf::Repeat(seconds, state.length);
        clip->SampleAnimation(gameObject(), std::clamp(seconds, 0.0f, state.length));
    }
}

void Animator::Advance(float deltaTime) {
    Ref<Animator> self(this);
    for (size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i].current < 0) continue;
        // At most one conditional transition per layer is taken here, so a chain of them needs
        // several calls.
        TakeTransition(i, false);
        if (!DeliverEnter(i)) {
            if (!self) return;
            // A behaviour changed the state on entry; the new state is told and started by the
            // next Advance.
            continue;
        }

        const auto& state = _layers[i].states[static_cast<size_t>(_layers[i].current)];
        // Length and looping are copied because handlers called below may change the list of
        // states.
        const float length = state.length;
        const bool loop = state.loop;
        // Read and cleared in one step, so the events at the start fire once per entry.
        const bool includeFrom = std::exchange(_layers[i].fromStart, false);
        const float before = _layers[i].normalizedTime;
        float step = deltaTime * _speed;
        // Stretches the step to what remains: a 2 s state at 0.25 moves by at least 1.5 s.
        if (g_instantClips && !loop && length > 0) step = std::max(step, length * (1.0f - before));
        // A state without a length stands still: its time is whatever was set (its time-0 events fire once).
        if (length > 0) _layers[i].normalizedTime += step / length;
        const float after = _layers[i].normalizedTime;

        bool unchanged = true;
        if (length <= 0) {
            unchanged = FireEvents(i, 0, 0, includeFrom);
        } else if (!loop) {
            // The end counts as reached exactly when the normalized time says so, whatever the rounding.
            const float to = after >= 1.0f ? length : after * length;
            if (after > before || includeFrom) unchanged = FireEvents(i, before * length, to, includeFrom);
        } else if (after > before || includeFrom) {
            // Each pass of the looping clip that the time went through, a bounded number per frame.
            const float firstPass = std::floor(before), lastPass = std::min(std::floor(after), firstPass + 100);
            // Each pass shifts the window back by one length. At length 1, going from 0.9 to 2.1
            // gives the windows 0.9 to 2.1, -0.1 to 1.1 and -1.1 to 0.1, so an event at 0.05 fires
            // twice, in the second and third.
            for (float pass = firstPass; unchanged && pass <= lastPass; ++pass)
                unchanged = FireEvents(i, (before - pass) * length, (after - pass) * length, includeFrom);
        }
        if (!self) return;
        // After a change of state the old window no longer applies; curves and update wait for the
        // next Advance.
        if (!unchanged) continue;
        Sample(_layers[i]);
        if (!TellStateBehaviours(i, StateCall::Update)) {
            if (!self) return;
            continue;
        }
        // A looping state qualifies too once its first pass is over. The new state hears of its
        // entry now, but its time starts moving in the next Advance. The return is reached only
        // when the animator was destroyed.
        if (_layers[i].normalizedTime >= 1.0f && TakeTransition(i, true) && !DeliverEnter(i) && !self) return;
    }
}

// The engine knows the animator only while it is enabled; OnDisable takes it off again.
void Animator::OnEnable() { Engine::Current().RegisterAnimator(detail::Key(), this); }

void Animator::OnDisable() { Engine::Current().UnregisterAnimator(detail::Key(), this); }

Animator::~Animator() {
    for (auto& layer : _layers)
        for (auto& state : layer.states)
            for (auto& clip : state.clips) AnimationClip::Release(clip.Get());
}

} // namespace engine
