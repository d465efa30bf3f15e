#pragma once
// Test support: small coin effects, built as the editor would set them up: a RewardAnimation with its
// two particle streams bound to its handlers, and the coin targets with a scale-on-hit effect.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "sdk/Scripts/UI/Effects/ParticleAttractionAnimation.h"
#include "sdk/Scripts/UI/Effects/RewardAnimation.h"
#include "sdk/Scripts/UI/ScaleOnEventEffect.h"
#include "sdk/Scripts/UI/TargetTracking/StreakCoinTarget.h"
#include "sdk/Scripts/UI/TargetTracking/VantorCoinTarget.h"

#include <string>

namespace VantorSDK::Scripts::UI::Effects::testing {

struct StreamSettings {
    int particles = 4;
    float timeBefore = 0.1f;
    float duration = 0.25f;
    float delay = 0.05f;
};

// A stream whose system bursts its particles at once (they stay where they are born until released).
inline ParticleAttractionAnimation* MakeStream(const std::string& name, engine::Transform* parent,
                                               StreamSettings settings) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* system = go->AddComponent<engine::ParticleSystem>();
    system->main.loop = false;
    system->main.duration = 1;
    system->main.startLifetime = 100;
    system->main.startSpeed = 0;
    system->main.maxParticles = settings.particles;
    system->main.simulationSpace = engine::ParticleSystemSimulationSpace::Local;
    system->emission.rateOverTime = 0;
    system->emission.bursts = {{0, settings.particles}};
    auto* stream = go->AddComponent<ParticleAttractionAnimation>();
    stream->ownParticleSystem = system;
    stream->timeBeforeParticleAttraction = settings.timeBefore;
    stream->durationOfAttraction = settings.duration;
    stream->delay = settings.delay;
    stream->useUnscaledTime = true;
    return stream;
}

inline RewardAnimation* MakeRewardAnimation(engine::Transform* parent, StreamSettings points = {},
                                            StreamSettings streak = {}) {
    auto* go = engine::GameObject::Create("RewardAnimation");
    go->transform()->SetParent(parent, false);
    auto* effect = go->AddComponent<RewardAnimation>();
    effect->vantorPointAnimation = MakeStream("Vantor Points", go->transform(), points);
    effect->streakPointAnimation = MakeStream("Streak Points", go->transform(), streak);
    effect->IncrementSpeed = 0.5f;
    effect->Bind();
    return effect;
}

template <class T>
T* MakeTarget(const std::string& name, engine::Vector3 position, int order = 0) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->SetActive(false); // editor fields in place before it is enabled
    auto* target = go->AddComponent<T>();
    target->order = order;
    if constexpr (std::is_same_v<T, TargetTracking::VantorCoinTarget>)
        target->scaleOnEventEffect = go->template AddComponent<Scripts::Effects::ScaleOnEventEffect>();
    go->SetActive(true);
    return target;
}

} // namespace VantorSDK::Scripts::UI::Effects::testing
