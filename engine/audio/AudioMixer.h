#pragma once
// A mixer asset with named parameters in decibels that scenes expose (for instance "soundVolume" and
// "musicVolume"), and its groups, which audio sources send their output to.
#include "engine/Object.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup final : public Object {
public:
    AudioMixer* audioMixer() const;

private:
    friend class AudioMixer;
    friend class ObjectRegistry;
    AudioMixerGroup() = default;
    Ref<Object> _mixer;
};

class AudioMixer final : public Object {
public:
    static AudioMixer* Create(std::string name);

    // Makes a parameter settable, with its starting value.
    void ExposeParameter(const std::string& name, float decibels = 0);
    // False (and nothing changed) for a parameter the mixer does not expose.
    bool SetFloat(const std::string& name, float decibels);
    bool GetFloat(const std::string& name, float& decibels) const;
    bool ClearFloat(const std::string& name);

    AudioMixerGroup* AddGroup(std::string name);
    std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath) const;

private:
    friend class ObjectRegistry;
    AudioMixer() = default;
    struct Parameter {
        float initial = 0, value = 0;
    };
    std::map<std::string, Parameter> _parameters;
    std::vector<Ref<AudioMixerGroup>> _groups;
};

} // namespace engine
