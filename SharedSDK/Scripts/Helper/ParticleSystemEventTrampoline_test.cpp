/*
 * Tests the start-up diagnostics and the relaying of notifications. BootWith builds a scene with
 * or without a particle system, sets the switches and runs one frame so that Start has happened
 * before a test looks at the result. The tests boot several times in a loop, so each pass must
 * shut the engine down before the next one starts.
 */
#include "SharedSDK/Scripts/Helper/ParticleSystemEventTrampoline.h"

#include "engine/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Helper::ParticleSystemEventTrampoline;

namespace {
// The defaults are the setup that Start accepts without an error; a case turns off just what it
// wants reported.
struct Settings {
    bool collisions = true, callbackStop = true;
};

class TrampolineTest : public engine::testing::EngineTest {
protected:
    // A trampoline beside a particle system set up as asked (or without a system).
    ParticleSystemEventTrampoline* BootWith(const Settings* settings, bool allSwitchesOn) {
        ParticleSystemEventTrampoline* trampoline = nullptr;
        fx.Boot([&](engine::Scene) {
            auto* sparks = engine::GameObject::Create("Sparks");
            // Null settings mean that no particle system is added at all, which is the missing
            // system case.
            if (settings) {
                particles = sparks->AddComponent<engine::ParticleSystem>();
                // Keeps the system idle until the test calls Play itself.
                particles->main.playOnAwake = false;
                particles->collision.enabled = true;
                particles->collision.sendCollisionMessages = settings->collisions;
                particles->trigger.enabled = true;
                particles->main.stopAction = settings->callbackStop ? engine::ParticleSystemStopAction::Callback
                                                                    : engine::ParticleSystemStopAction::None;
            }
            trampoline = sparks->AddComponent<ParticleSystemEventTrampoline>();
            // Chosen by settings and not by particles, because a boot without settings leaves in
            // particles whatever an earlier boot put there.
            trampoline->ownParticleSystem = settings ? particles : nullptr;
            // The switches are set inside the boot callback, before the frame below runs Start,
            // which reads them.
            trampoline->stoppedEvent = trampoline->particleCollisionEvent = trampoline->particleTriggerEvent =
                allSwitchesOn;
        });
        fx.Frame(); // Start
        return trampoline;
    }
    engine::ParticleSystem* particles = nullptr;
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
    // The flags of the missing system case have no effect, since no settings are passed on for it.
    // With both settings wrong, the collision error is expected first, in the order in which Start
    // makes its checks.
    const Case cases[] = {
        {"missing system", false, false, false, {noSystem}},
        {"all set up", true, true, true, {}},
        {"collision messages off", true, false, true, {noCollisions}},
        {"stop action not callback", true, true, false, {noCallback}},
        {"both wrong", true, false, false, {noCollisions, noCallback}},
    };
    for (const auto& c : cases) {
        Settings settings{c.collisions, c.callbackStop};
        BootWith(c.hasSystem ? &settings : nullptr, true);
        // Compares the whole list, so an extra error or a different order fails too.
        EXPECT_EQ(fx.Messages(engine::LogType::Error), c.errors) << c.name;
        fx.Shutdown();
        // Without this the messages of one case would be counted in the next.
        fx.ClearLines();
    }
}

TEST_F(TrampolineTest, RelaysEachNotificationOfItsParticleSystemOnlyWhenItsSwitchIsOn) {
    // The second pass sends the same notifications with the switches off, so silence there comes
    // from the switches and not from a system that sent nothing.
    for (bool on : {true, false}) {
        Settings settings;
        auto* trampoline = BootWith(&settings, on);
        int stopped = 0, triggered = 0;
        engine::GameObject* hit = nullptr;
        // The handlers hold references to locals of this pass, which stay alive until the shutdown
        // at its end.
        trampoline->onParticleSystemStopped += rt::Delegate<>([&] { ++stopped; });
        trampoline->onParticleTrigger += rt::Delegate<>([&] { ++triggered; });
        trampoline->onParticleCollision += rt::Delegate<engine::GameObject*>([&](engine::GameObject* o) { hit = o; });
        auto* wall = engine::GameObject::Create("Wall");
        particles->Play();
        particles->Emit(3);
        particles->SimulateCollision(wall);
        particles->SimulateTrigger();
        particles->Stop(); // its particles still live: no stop yet
        EXPECT_EQ(stopped, 0);
        fx.Frames(6 * 60); // they die after their lifetime
        // The pointer is compared, not just tested for null, to show that the event carries the
        // object that was hit.
        EXPECT_EQ(hit, on ? wall : nullptr);
        EXPECT_EQ(triggered, on ? 1 : 0);
        EXPECT_EQ(stopped, on ? 1 : 0);
        fx.Shutdown();
    }
}
