#include "game/Templates/EffectTemplates.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SignalReceiver.h"
#include "engine/TimelinePlayer.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/rendering/LineRenderer.h"
#include "game/Scripts/Effects/BonusRocketEffectData.h"
#include "game/Scripts/Effects/Lightning.h"
#include "game/Scripts/Effects/RocketTrigger.h"
#include "game/Scripts/Effects/TrailEffect.h"
#include "game/Scripts/Gameplay/Items/AutoDestroySignal.h"
#include "game/Scripts/Timeline/Playable/TransformMove/TransformMoveTrack.h"

#include <functional>
#include <vector>

namespace Tessary::Templates {

namespace {
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Tessary::Scripts::Effects::BonusRocketEffectData;
using Tessary::Scripts::Effects::RocketTrigger;
using Tessary::Scripts::Items::AutoDestroySignal;
using Tessary::Scripts::Timeline::TransformMoveTrack;
using Effect = EffectTemplates;

// A head on the layer taps and item casts do not see, starting at `at` (local) and running along `run`
// (a unit vector, local) for the sweep.
struct Head {
    Vector3 at;
    Vector2 run;
};

// The effect's root: its data, its receiver, its timeline (playing when spawned) and the self-removal.
struct EffectRoot {
    GameObject* root;
    engine::SignalReceiver* receiver;
    engine::TimelinePlayer* timeline;
    int nextOwn = Effect::kOwnReactions;

    // A reaction of the template's own at `time`.
    void At(double time, std::function<void()> reaction) {
        receiver->SetReaction(nextOwn, std::move(reaction));
        timeline->AddSignal(time, nextOwn++);
    }
    void RemoveAt(double time) {
        auto* remover = root->AddComponent<AutoDestroySignal>();
        At(time, [remover] { remover->AutoDestroy(); });
    }
};

EffectRoot MakeRoot(const char* name, Transform* parent) {
    auto* root = GameObject::Create(name, parent);
    auto* receiver = root->AddComponent<engine::SignalReceiver>();
    auto* timeline = root->AddComponent<engine::TimelinePlayer>();
    return {root, receiver, timeline};
}

// The rocket effect object with its heads, each moved outward by its own track over the sweep.
BonusRocketEffectData* AddHeads(EffectRoot& effect, const std::vector<Head>& heads) {
    auto* data = effect.root->AddComponent<BonusRocketEffectData>();
    data->blockingObject = effect.root;
    for (const Head& head : heads) {
        auto* object = GameObject::Create("Rocket", effect.root->transform());
        object->SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
        object->transform()->SetLocalPosition(head.at);
        auto* box = object->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.5f, 0.5f});
        box->SetIsTrigger(true);
        box->SetEnabled(false);
        auto* trigger = object->AddComponent<RocketTrigger>();
        trigger->dir = head.run;
        trigger->wide = 0;
        data->rockets.emplace_back(trigger);
        TransformMoveTrack track(object->transform());
        track.AddMove({0, Effect::kSweepSeconds, head.at,
                       {head.run.x * Effect::kHeadTravel, head.run.y * Effect::kHeadTravel, 0}});
        track.BindTo(*effect.timeline);
    }
    return data;
}

// Heads both ways along columns at the local x offsets and rows at the local y offsets (row y − 1 of the
// board lies one unit up).
std::vector<Head> Cross(const std::vector<float>& columns, const std::vector<float>& rows) {
    std::vector<Head> heads;
    for (float x : columns)
        for (float way : {1.0f, -1.0f}) heads.push_back({{x, 0, 0}, {0, way}});
    for (float y : rows)
        for (float way : {1.0f, -1.0f}) heads.push_back({{0, y, 0}, {way, 0}});
    return heads;
}

GameObject* ParticleBurst(const char* name, Transform* parent, engine::ParticleSystemStopAction stop) {
    auto* root = GameObject::Create(name, parent);
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->main.loop = false;
    particles->main.duration = 0.6f;
    particles->main.startLifetime = 0.6f;
    particles->main.startSpeed = 4;
    particles->main.stopAction = stop;
    particles->emission.rateOverTime = 0;
    particles->emission.bursts = {{0, 16}};
    return root;
}
} // namespace

void EffectTemplates::Register() {
    // One rocket: two heads along its line (the spawning rocket turns the effect to its own direction and
    // starts the heads; vertical, it calls SetVertical first).
    engine::Prefab::Register(kRocketEffect, [](Transform* parent) {
        EffectRoot effect = MakeRoot("RocketEffect", parent);
        auto* data = AddHeads(effect, {{{0, 0, 0}, {1, 0}}, {{0, 0, 0}, {-1, 0}}});
        effect.At(kFinishAt, [data] { data->FinishTriggerAllRockets(); });
        effect.RemoveAt(kRemoveAt);
        return effect.root;
    });
    // Two rockets: a three-wide cross. The spawning code's reactions come first at time 0 (1 and 2 take
    // the bands, 0 shows their score), then the columns are held and the heads start.
    engine::Prefab::Register(kRocketRocket, [](Transform* parent) {
        EffectRoot effect = MakeRoot("RocketRocket", parent);
        auto* data = AddHeads(effect, Cross({-1, 0, 1}, {1, 0, -1}));
        for (int spawner : {1, 2, 0}) effect.timeline->AddSignal(0, spawner);
        effect.At(0, [data] { data->BlockColumns(2); });
        effect.At(0, [data] { data->OnStartColumn(); });
        effect.At(0, [data] { data->OnStartRow(); });
        effect.At(kFinishAt, [data] { data->OnFinishedColumn(); });
        effect.At(kFinishAt, [data] { data->OnFinishedRow(); });
        effect.RemoveAt(kRemoveAt);
        return effect.root;
    });
    // A rocket with a bomb: columns x − 1 and x, rows y − 1 and y.
    engine::Prefab::Register(kRocketBomb, [](Transform* parent) {
        EffectRoot effect = MakeRoot("RocketBomb", parent);
        auto* data = AddHeads(effect, Cross({-1, 0}, {1, 0}));
        effect.At(0, [data] { data->BlockColumns(2); });
        effect.At(0, [data] { data->StartTriggerAllRockets(); });
        effect.At(kFinishAt, [data] { data->FinishTriggerAllRockets(); });
        effect.RemoveAt(kRemoveAt);
        return effect.root;
    });
    // Two bombs: the spawning code's reaction 1 is the blast.
    engine::Prefab::Register(kBombBomb, [](Transform* parent) {
        EffectRoot effect = MakeRoot("BombBomb", parent);
        effect.timeline->AddSignal(kBombBlastAt, 1);
        effect.RemoveAt(kBombRemoveAt);
        return effect.root;
    });

    engine::Prefab::Register(kLightning, [](Transform* parent) {
        auto* root = GameObject::Create("Lightning", parent);
        auto* line = root->AddComponent<engine::LineRenderer>();
        line->startWidth = line->endWidth = 0.1f;
        root->AddComponent<Tessary::Scripts::Effects::Lightning>();
        return root;
    });
    engine::Prefab::Register(kTrailExplosion, [](Transform* parent) {
        return ParticleBurst("TrailExplosion", parent, engine::ParticleSystemStopAction::Destroy);
    });
    engine::Prefab::Register(kTrail, [](Transform* parent) {
        auto* root = GameObject::Create("Trail", parent);
        auto* particles = root->AddComponent<engine::ParticleSystem>();
        particles->main.startLifetime = 0.3f;
        particles->emission.rateOverTime = 30;
        root->AddComponent<Tessary::Scripts::Effects::TrailEffect>()->explosion = engine::Prefab(kTrailExplosion);
        return root;
    });
    engine::Prefab::Register(kFirework, [](Transform* parent) {
        // Switched off (back to the pool) when its burst has died.
        return ParticleBurst("firework", parent, engine::ParticleSystemStopAction::Disable);
    });
}

} // namespace Tessary::Templates
