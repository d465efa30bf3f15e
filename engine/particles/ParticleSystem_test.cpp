#include "engine/particles/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Listener : public Component, public ParticleSystemMessages {
public:
    void OnParticleSystemStopped() override { ++stopped; }
    void OnParticleCollision(GameObject* other) override { hits.push_back(other); }
    int stopped = 0;
    std::vector<GameObject*> hits;
};

class ParticleSystemTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    ParticleSystem* Make(const char* name = "sparks") {
        auto* go = GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        listener = go->AddComponent<Listener>();
        ps->main.playOnAwake = false;
        ps->main.loop = false;
        ps->main.duration = 1;
        ps->main.startLifetime = 0.5f;
        ps->emission.rateOverTime = 0;
        ps->emission.bursts = {{0, 5}};
        return ps;
    }
    Listener* listener = nullptr;
};

TEST_F(ParticleSystemTest, PlaysItsBurstsWithStartValuesAndStopsAfterItsDuration) {
    auto* ps = Make();
    ps->main.startColor = Color::red();
    ps->main.startRotation = 3.14159265f / 2;
    ps->emission.bursts.push_back({0.5f, 2});
    ps->Play();
    fx.Frame();
    ASSERT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->GetParticles()[0].startColor, Color::red());
    EXPECT_NEAR(ps->GetParticles()[0].rotation, 90, 1e-3f);
    EXPECT_TRUE(ps->isPlaying());
    fx.Frames(30); // the first particles die, the second burst comes
    EXPECT_EQ(ps->particleCount(), 2);
    fx.Frames(60);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheStopActionRunsOnceTheLastParticleHasDied) {
    struct Case {
        ParticleSystemStopAction action;
        int callbacks;
        bool active, destroyed;
    };
    const Case cases[] = {
        {ParticleSystemStopAction::None, 0, true, false},
        {ParticleSystemStopAction::Callback, 1, true, false},
        {ParticleSystemStopAction::Disable, 0, false, false},
        {ParticleSystemStopAction::Destroy, 0, true, true},
    };
    for (const auto& c : cases) {
        auto* ps = Make();
        ps->main.stopAction = c.action;
        ps->Play();
        fx.Frame();
        ps->Stop(); // its particles still live
        Listener* l = listener;
        EXPECT_EQ(l->stopped, 0);
        Ref<GameObject> object(ps->gameObject());
        fx.Frames(40);
        EXPECT_EQ(bool(object), !c.destroyed) << int(c.action);
        if (object) {
            EXPECT_EQ(l->stopped, c.callbacks) << int(c.action);
            EXPECT_EQ(object->activeSelf(), c.active) << int(c.action);
        }
    }
    auto* cleared = Make("cleared");
    cleared->main.stopAction = ParticleSystemStopAction::Callback;
    cleared->Play();
    fx.Frame();
    cleared->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(listener->stopped, 1); // nothing left to wait for
}

TEST_F(ParticleSystemTest, CollisionMessagesArriveOnlyWhenSwitchedOn) {
    auto* ps = Make();
    auto* wall = GameObject::Create("wall");
    ps->SimulateCollision(wall);
    ps->collision.enabled = true;
    ps->SimulateCollision(wall);
    ps->collision.sendCollisionMessages = true;
    ps->SimulateCollision(wall);
    EXPECT_EQ(listener->hits, std::vector<GameObject*>{wall});
    std::vector<ParticleSystem::Particle> many(2000);
    ps->SetParticles(many);
    EXPECT_EQ(ps->particleCount(), 1000); // at most maxParticles
}

} // namespace
