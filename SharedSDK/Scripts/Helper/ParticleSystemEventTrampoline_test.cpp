#include "SharedSDK/Scripts/Helper/ParticleSystemEventTrampoline.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Helper::ParticleSystemEventTrampoline;

namespace {
struct FakeParticles : ParticleSystemEventTrampoline::IParticleSystem {
    bool collisions = true, callbackStop = true;
    bool sendCollisionMessages() const override { return collisions; }
    bool stopActionIsCallback() const override { return callbackStop; }
};

class TrampolineTest : public engine::testing::EngineTest {
protected:
    ParticleSystemEventTrampoline* BootWith(FakeParticles* particles, bool allSwitchesOn) {
        ParticleSystemEventTrampoline* trampoline = nullptr;
        fx.Boot([&](engine::Scene) {
            trampoline = engine::GameObject::Create("Sparks")->AddComponent<ParticleSystemEventTrampoline>();
            trampoline->ownParticleSystem = particles;
            trampoline->stoppedEvent = trampoline->particleCollisionEvent = trampoline->particleTriggerEvent =
                allSwitchesOn;
        });
        fx.Frame(); // Start
        return trampoline;
    }
};
} // namespace

TEST_F(TrampolineTest, StartReportsSettingsThatKeepSwitchedOnEventsSilent) {
    struct Case {
        const char* name;
        bool hasSystem, collisions, callbackStop;
        std::vector<std::string> errors;
    };
    const std::string noSystem = "No ParticleSystem assigned to ParticleSystemEventTrampoline";
    const std::string noCollisions = "ParticleSystemEventTrampoline: ParticleSystem has collision messages disabled";
    const std::string noCallback =
        "ParticleSystemEventTrampoline: ParticleSystem does not have stop action set to callback";
    const Case cases[] = {
        {"missing system", false, false, false, {noSystem}},
        {"all set up", true, true, true, {}},
        {"collision messages off", true, false, true, {noCollisions}},
        {"stop action not callback", true, true, false, {noCallback}},
        {"both wrong", true, false, false, {noCollisions, noCallback}},
    };
    for (const auto& c : cases) {
        FakeParticles particles;
        particles.collisions = c.collisions;
        particles.callbackStop = c.callbackStop;
        BootWith(c.hasSystem ? &particles : nullptr, true);
        EXPECT_EQ(fx.Messages(engine::LogType::Error), c.errors) << c.name;
        fx.Shutdown();
        fx.ClearLines();
    }
}

TEST_F(TrampolineTest, RelaysEachNotificationOnlyWhenItsSwitchIsOn) {
    for (bool on : {true, false}) {
        FakeParticles particles;
        auto* trampoline = BootWith(&particles, on);
        int stopped = 0, triggered = 0;
        engine::GameObject* hit = nullptr;
        trampoline->onParticleSystemStopped += rt::Delegate<>([&] { ++stopped; });
        trampoline->onParticleTrigger += rt::Delegate<>([&] { ++triggered; });
        trampoline->onParticleCollision += rt::Delegate<engine::GameObject*>([&](engine::GameObject* o) { hit = o; });
        auto* wall = engine::GameObject::Create("Wall");
        trampoline->OnParticleCollision(wall);
        trampoline->OnParticleTrigger();
        trampoline->OnParticleSystemStopped();
        EXPECT_EQ(hit, on ? wall : nullptr);
        EXPECT_EQ(triggered, on ? 1 : 0);
        EXPECT_EQ(stopped, on ? 1 : 0);
        fx.Shutdown();
    }
}
