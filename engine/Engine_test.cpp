#include "engine/Engine.h"

#include "engine/Component.h"
#include "engine/Startup.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"
#include "runtime/Threading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>

using namespace engine;
using engine::testing::EngineFixture;
using ::testing::ElementsAre;

namespace {

// A static of the kind the earliest phase resets, and a trace of the boot.
int g_instancesSeen = 0;
std::vector<std::string> g_boot;
bool g_tracing = false;

void Trace(const std::string& what) {
    if (g_tracing) g_boot.push_back(what);
}

// The start-up of this test's program.
void RegisterTracing(Startup& startup) {
    startup.Add(StartupPhase::SubsystemRegistration, "reset test statics", [] {
        g_instancesSeen = 0;
        Trace("earliest");
    });
    startup.Add(StartupPhase::BeforeSceneLoad, "before scene", [] { Trace("before scene"); });
    startup.Add(StartupPhase::AfterSceneLoad, "after scene", [] {
        Trace("after scene");
        if (g_tracing) throw rt::InvalidOperationException("hook failed");
    });
}

class Counted : public Component {
public:
    void Awake() override {
        ++g_instancesSeen;
        Trace("Awake");
    }
    void Start() override { Trace("Start"); }
};

TEST(EngineTest, BootRunsTheHookPhasesAroundTheFirstSceneAndResetsStaticsEachTime) {
    g_tracing = true;
    for (int boot = 0; boot < 2; ++boot) {
        g_boot.clear();
        EngineFixture fx;
        fx.options().registration = &RegisterTracing;
        fx.Boot([](Scene) { GameObject::Create("a")->AddComponent<Counted>(); });
        EXPECT_EQ(g_instancesSeen, 1) << "boot " << boot;
        fx.Frame();
        EXPECT_THAT(g_boot, ElementsAre("earliest", "before scene", "Awake", "after scene", "Start"));
        // A failing hook is logged; the boot goes on.
        EXPECT_TRUE(fx.HasLine(LogType::Exception, "hook failed"));
    }
    g_tracing = false;
}

TEST(EngineTest, OneEngineAtATime) {
    EngineFixture fx;
    fx.Boot();
    EXPECT_THROW(Engine second, rt::InvalidOperationException);
    EXPECT_EQ(&Engine::Current(), &fx.engine());
    fx.Shutdown();
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
    EXPECT_THROW(Engine::Current(), rt::InvalidOperationException);
}

// Two engines one after the other in one process: a pool job of the first that finishes after the first
// is gone posts to the main thread and to the pool, and neither reaches the second; the second's own work
// runs, and its run statics start afresh without any reset.
TEST(EngineTest, LateWorkOfAnEngineNeverReachesTheNextOne) {
    static RunStatic<int> perRun{7};
    std::latch started(1), release(1), finished(1);
    bool staleMain = false;
    std::atomic<bool> stalePool{false};
    {
        EngineFixture first;
        first.Boot();
        perRun = 8;
        rt::Pool().Post([&] {
            started.count_down();
            release.wait();
            rt::MainQueue().Post([&] { staleMain = true; });
            rt::Pool().Post([&] { stalePool = true; });
            finished.count_down();
        });
        started.wait();
    }
    EngineFixture second;
    second.Boot();
    EXPECT_EQ(perRun.Value(), 7);
    release.count_down();
    finished.wait();
    bool fresh = false;
    rt::Pool().Post([&] { rt::MainQueue().Post([&] { fresh = true; }); });
    // The fixed step starts a frame only once the pool's jobs have run or been dropped.
    EXPECT_TRUE(second.RunUntil([&] { return fresh; }, 10));
    second.Frames(2);
    EXPECT_FALSE(staleMain);
    EXPECT_FALSE(stalePool);
}

// Work in flight when the engine shuts down, started after its last frame or by a quit callback, ends
// before the run is taken down: it sees its own run's statics, however late the worker takes it, and what
// it hands to the main thread is dropped with the run, never run in the next one.
class StartsWorkOnQuit : public Component {
public:
    std::function<void()> onQuit;
    void OnApplicationQuit() override {
        if (onQuit) onQuit();
    }
};

TEST(EngineTest, WorkInFlightAtTheShutdownEndsInsideItsRun) {
    static RunStatic<int> perRun{0};
    struct Case {
        const char* name;
        bool byQuitCallback;
    };
    const Case cases[] = {{"after the last frame", false}, {"by a quit callback", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> seen{-1};
        std::atomic<bool> handedBack{false};
        auto work = [&] {
            seen = perRun.Value();
            rt::MainQueue().Post([&] { handedBack = true; });
        };
        {
            EngineFixture fx;
            StartsWorkOnQuit* quitting = nullptr;
            fx.Boot([&](Scene) { quitting = GameObject::Create("quitting")->AddComponent<StartsWorkOnQuit>(); });
            perRun = 5;
            fx.Frame();
            if (c.byQuitCallback)
                quitting->onQuit = [work] { rt::Pool().Post(work); };
            else
                rt::Pool().Post(work);
        }
        EXPECT_EQ(seen.load(), 5);
        EngineFixture next;
        next.Boot();
        next.Frames(2);
        EXPECT_FALSE(handedBack.load());
    }
}

TEST(EngineTest, RunUntilStopsAtTheConditionOrTheFrameLimit) {
    EngineFixture fx;
    fx.Boot();
    EXPECT_TRUE(fx.RunUntil([] { return Time::frameCount() >= 5; }));
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_FALSE(fx.RunUntil([] { return false; }, 3));
    EXPECT_EQ(Time::frameCount(), 8);
}

} // namespace
