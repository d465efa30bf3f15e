#include "engine/Animator.h"

#include "engine/AnimationClip.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "runtime/Exceptions.h"

namespace engine {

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
        if (clip) state.clips.emplace_back(clip);
    AnimationClip* first = clips.empty() ? nullptr : clips.front();
    state.length = length.value_or(first ? first->length() : 0.0f);
    state.loop = loop.value_or(first ? first->isLooping() : false);
    auto& l = _layers[static_cast<size_t>(layer)];
    l.states.push_back(std::move(state));
    if (l.current < 0) Enter(l, 0, 0.0f);
}

void Animator::AddTransition(int layer, std::string fromState, std::string toState, std::string trigger) {
    if (layer < 0 || layer >= layerCount()) throw rt::ArgumentOutOfRangeException("layer");
    _layers[static_cast<size_t>(layer)].transitions.push_back({std::move(fromState), std::move(toState), std::move(trigger)});
}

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
        info.normalizedTime = 1.0f;
        return info;
    }
    const auto& state = l.states[static_cast<size_t>(l.current)];
    info.name = state.name;
    info.normalizedTime = l.normalizedTime;
    info.length = state.length;
    info.speed = _speed;
    info.loop = state.loop;
    return info;
}

void Animator::GetCurrentAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& clips) const {
    clips.clear();
    if (!ValidLayer(layer, "GetCurrentAnimatorClipInfo")) return;
    const auto& l = _layers[static_cast<size_t>(layer)];
    if (l.current < 0) return;
    const auto& state = l.states[static_cast<size_t>(l.current)];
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

void Animator::Enter(Layer& layer, int state, float normalizedTime) {
    layer.current = state;
    layer.normalizedTime = normalizedTime;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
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

void Animator::SetNormalizedTime(int layer, float normalizedTime) {
    if (ValidLayer(layer, "SetNormalizedTime")) _layers[static_cast<size_t>(layer)].normalizedTime = normalizedTime;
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

void Animator::Advance(float deltaTime) {
    for (auto& layer : _layers) {
        if (layer.current < 0) continue;
        // Triggered transitions first: they act on the state the frame began in.
        for (const auto& transition : layer.transitions) {
            if (transition.trigger.empty() || !_triggers.count(transition.trigger)) continue;
            if (!transition.from.empty() && transition.from != layer.states[static_cast<size_t>(layer.current)].name)
                continue;
            int target = FindState(layer, transition.to);
            if (target < 0) continue;
            _triggers.erase(transition.trigger);
            Enter(layer, target, 0.0f);
            break;
        }
        const auto& state = layer.states[static_cast<size_t>(layer.current)];
        // A state without a length stands still: its time is whatever was set.
        if (state.length > 0) layer.normalizedTime += deltaTime * _speed / state.length;
        if (layer.normalizedTime < 1.0f) continue;
        for (const auto& transition : layer.transitions) {
            if (!transition.trigger.empty() || transition.from != state.name) continue;
            int target = FindState(layer, transition.to);
            if (target < 0) continue;
            Enter(layer, target, 0.0f);
            break;
        }
    }
}

void Animator::OnEnable() { Engine::Current().RegisterAnimator(this); }

void Animator::OnDisable() { Engine::Current().UnregisterAnimator(this); }

} // namespace engine
