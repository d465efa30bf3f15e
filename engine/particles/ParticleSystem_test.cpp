/*
 * Runs a ParticleSystem frame by frame in a booted engine and checks what it emits, when it stops
 * and which messages it sends. Make builds a non-looping, one-second system with a single burst of
 * five and puts a Listener on the same object, which records the messages and, when kill is set,
 * also removes entering particles. Tests adjust the settings between Make and the first Play or
 * Emit, step time through fx, then compare particle counts with the listener's records.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Each trigger message appends one entry to both entered and inside, so entry i of either belongs
// to message i and their sizes equal triggers.
class Listener : public Component, public ParticleSystemMessages {
public:
    void OnParticleSystemStopped() override { ++stopped; }
    void OnParticleCollision(GameObject* other) override { hits.push_back(other); }
    void OnParticleTrigger() override {
        ++triggers;
        auto* ps = GetComponent<ParticleSystem>();
        // The lists have to be read here, during the message; afterwards the Enter query gives 0.
        // Both counts are taken before a kill can change them.
        entered.push_back(ps->GetTriggerParticles(ParticleSystemTriggerEventType::Enter, list));
        inside.push_back(ps->GetTriggerParticles(ParticleSystemTriggerEventType::Inside, scratch));
        // Writing back an empty Enter list kills the particles that entered with this message.
        // Those already inside are not on that list and live on.
        if (kill) ps->SetTriggerParticles(ParticleSystemTriggerEventType::Enter, {});
    }
    int stopped = 0;
    int triggers = 0;
    bool kill = false;
    std::vector<int> entered, inside;
    std::vector<ParticleSystem::Particle> list, scratch;
    std::vector<GameObject*> hits;
};

class ParticleSystemTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // Overwrites the listener member on each call, so a test that makes several systems must read
    // or keep the earlier pointer first.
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
    // Set in radians but read back from the particle in degrees: pi / 2 becomes 90.
    ps->main.startRotation = 3.14159265f / 2;
    // Due at 0.5 s, just as the first five end their 0.5 s lifetime, so the later count is 2 and
    // not 7.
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
        // The Ref turns false once its object is destroyed, while l is a plain pointer that would
        // dangle. That is why the listener is read only under the check of object.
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
    // Of the three calls only the last is recorded: neither the module switched off nor the module
    // on without messages reports the wall.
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

TEST_F(ParticleSystemTest, ParticlesEnteringATriggerColliderAreReportedOnceAndMayBeKilled) {
    auto* ps = Make();
    ps->main.startSpeed = 1; // upwards, one unit a second
    ps->main.startLifetime = 10;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::Local;
    // With the emitter at x 5, a local position must be brought to world space before it can meet
    // the zone. Taken as it stands, x 0 would lie outside the zone's 4 to 6.
    ps->transform()->SetPosition({5, 0, 0});
    auto* zone = GameObject::Create("zone")->AddComponent<BoxCollider2D>();
    zone->transform()->SetPosition({5, 1, 0});
    zone->SetSize({2, 0.5f}); // y from 0.75 to 1.25
    ps->trigger.enabled = true;
    ps->trigger.colliders.emplace_back(zone);
    ps->emission.bursts = {{0, 2}};
    ps->Play();
    fx.Frames(30, 0.02); // 0.6 units up: not yet inside
    EXPECT_EQ(listener->triggers, 0);
    // Local: an offset from the emitter; born in the first frame, moving from the second.
    EXPECT_NEAR(ps->GetParticles()[0].position.y, 0.58f, 1e-3f);
    // The ninth of these moves reaches 0.76 and passes the edge at 0.75, so one message has two
    // particles entering and the next has none.
    fx.Frames(10, 0.02); // 0.8: both entered in the same frame; the message comes while any is inside
    ASSERT_GE(listener->triggers, 1);
    EXPECT_EQ(listener->entered.front(), 2);
    EXPECT_EQ(std::count(listener->entered.begin(), listener->entered.end(), 0), listener->triggers - 1);
    EXPECT_EQ(listener->inside.back(), 2);
    std::vector<ParticleSystem::Particle> outside;
    EXPECT_EQ(ps->GetTriggerParticles(ParticleSystemTriggerEventType::Enter, outside), 0); // only inside the message

    // A second burst enters while the listener kills what enters: those die, the first two stay.
    listener->kill = true;
    ps->Emit(3);
    // The new three climb past 0.75 within 0.9 s. The first two leave the zone at 1.25 meanwhile,
    // but their lifetime of 10 keeps them alive.
    fx.Frames(45, 0.02);
    EXPECT_NE(std::find(listener->entered.begin(), listener->entered.end(), 3), listener->entered.end());
    EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleSystemTest, LiveParticlesAreReadIntoAndWrittenFromOneBuffer) {
    auto* ps = Make();
    ps->main.maxParticles = 4;
    ps->textureSheetAnimation.fps = 12;
    ps->Emit(3);
    std::vector<ParticleSystem::Particle> buffer(ps->main.maxParticles);
    ASSERT_EQ(ps->GetParticles(buffer), 3);
    buffer[1].remainingLifetime = 0; // written back dead: gone at the next update
    buffer[2].position = {7, 8, 9};
    // The count limits what is taken: buffer[3] was not filled by GetParticles and stays out.
    ps->SetParticles(buffer, 3);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Play();
    fx.Frame();
    // The dead one went first; the burst of five filled up to the maximum of four.
    ASSERT_EQ(ps->particleCount(), 4);
    // Removing the dead entry moves the particle from index 2 down to 1, ahead of the newly
    // emitted ones.
    EXPECT_FLOAT_EQ(ps->GetParticles()[1].position.x, 7);
    EXPECT_FLOAT_EQ(ps->textureSheetAnimation.fps, 12);
}

} // namespace
