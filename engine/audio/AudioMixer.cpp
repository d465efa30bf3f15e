/*
 * Keeps a mixer's parameters in a map by name, where each entry holds both its starting and its
 * current value. ExposeParameter is what adds entries; the setters and getters look a name up and
 * report false when it is absent. Groups are engine objects, linked to their mixer by references
 * in both directions.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"

namespace engine {

AudioMixer* AudioMixerGroup::audioMixer() const { return dynamic_cast<AudioMixer*>(_mixer.Get()); }

AudioMixer* AudioMixer::Create(std::string name) {
    auto* mixer = Engine::Current().objects(detail::Key()).Create<AudioMixer>();
    mixer->SetName(std::move(name));
    return mixer;
}

// Exposing a name again overwrites both values, so a level set earlier is lost.
void AudioMixer::ExposeParameter(const std::string& name, float decibels) { _parameters[name] = {decibels, decibels}; }

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    it->second.value = decibels;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    decibels = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    it->second.value = it->second.initial;
    return true;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name) {
    auto* group = Engine::Current().objects(detail::Key()).Create<AudioMixerGroup>();
    group->SetName(std::move(name));
    group->_mixer = this;
    _groups.emplace_back(group);
    return group;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<AudioMixerGroup*> result;
    // Skips references that no longer resolve to a group. Matching is a case-sensitive substring
    // test on the name, and an empty subPath matches every remaining group.
    for (const auto& g : _groups)
        if (g && (subPath.empty() || g->name().find(subPath) != std::string::npos)) result.push_back(g.Get());
    return result;
}

} // namespace engine
