// A long session's memory: the program's own scenes and development session in one engine, playing one
// level after another (the first few levels in turn, each through the dashboard's Play, the game, its
// reward display and the level's menu back Home), with the backend's party power and period maximum
// raised in this benchmark's own settings so that every level counts. It reports the resident memory and
// the heap in use after 10 levels and after 300. Target: the 300-level figure within 2 MB of the
// 10-level one. One iteration; it takes minutes.
#include "app/DevelopmentSession.h"
#include "app/DevelopmentSettings.h"
#include "app/Registration.h"
#include "app/Wiring.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/deployment/DeploymentSettings.h"
#include "platform/signin/ProviderTokenMinter.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kEarly = 10, kLevels = 300;
// The levels played, in turn.
constexpr int kLevelCycle = 5;
constexpr double kMegabyte = 1024.0 * 1024.0;

struct Memory {
    double residentMb = 0, heapMb = 0;
    static Memory Now() {
        long pages = 0, resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        Memory m;
        m.residentMb = static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / kMegabyte;
        m.heapMb = static_cast<double>(::mallinfo2().uordblks) / kMegabyte;
        return m;
    }
};

void BM_LongSessionMemory(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("tessary-session-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    engine::Console::SetStderrEnabled(false);

    engine::EngineOptions options;
    options.clock = engine::ClockMode::FixedStep;
    options.persistentDataPath = folder;
    options.temporaryCachePath = folder / "cache";
    options.registration = &app::Register;

    using platform::deployment::DeploymentSettings;
    DeploymentSettings::Configure({});
    auto deployment = DeploymentSettings::Current();
    auto development = app::DevelopmentSettings::Load(deployment->SourceFile().parent_path());
    // Every level earns its points: neither the party power nor the period's maximum runs out.
    development.rules.MaxPartyPower = 1'000'000;
    development.rules.PeriodMaximum = platform::backend::DevelopmentBackend::GameRules::kMaxPeriodMaximum;
    auto providerTokens = std::make_shared<platform::signin::ProviderTokenMinter>(folder / "signin");
    auto backendOptions = development.BackendOptions(folder / "backend", *deployment, providerTokens);

    Memory early, late;
    int played = 0, failed = 0;
    for (auto _ : state) {
        engine::Engine engine(options);
        auto backend = std::make_shared<platform::backend::DevelopmentBackend>(backendOptions);
        platform::backend::FirebaseApp::ResetForTesting();

        engine::Ref<app::DevelopmentSession> session;
        // One session plays one level; the next starts where it ended, on the dashboard.
        auto startSession = [&] {
            auto* player = engine::GameObject::Create("DevelopmentSession")->AddComponent<app::DevelopmentSession>();
            player->email = development.email;
            player->password = development.password;
            player->quitWhenDone = false;
            player->editProfile = false;
            // The overlay comes up with the first level and stays.
            player->showRewardDisplay = played == 0;
            player->playLevel = 1 + played % kLevelCycle;
            player->lastLevel = player->playLevel;
            session = engine::Ref<app::DevelopmentSession>(player);
        };
        app::Wire(engine, {.backend = backend, .physicalDevice = development.physicalDevice, .placeSession = startSession});
        engine.Boot("splash");
        while (played < kLevels && !engine.HasQuit()) {
            if (!session) break;
            engine.RunFrames(1);
            if (!session->Finished()) continue;
            if (!session->Result().error.empty()) ++failed;
            ++played;
            engine::Object::Destroy(session->gameObject());
            engine.RunFrames(1);
            if (played == kEarly) early = Memory::Now();
            if (played < kLevels) startSession();
        }
        late = Memory::Now();
        platform::backend::FirebaseApp::ResetForTesting();
    }
    if (played < kLevels) state.SkipWithError("the session stopped before its last level");
    // A failed session plays no level: its frames would be counted as a long session's.
    if (failed > 0) state.SkipWithError((std::to_string(failed) + " of " + std::to_string(played) + " sessions failed").c_str());
    state.counters["levels"] = played;
    state.counters["failed"] = failed;
    state.counters["rss_10_MB"] = early.residentMb;
    state.counters["rss_300_MB"] = late.residentMb;
    state.counters["rss_growth_MB"] = late.residentMb - early.residentMb;
    state.counters["heap_10_MB"] = early.heapMb;
    state.counters["heap_300_MB"] = late.heapMb;
    state.counters["heap_growth_MB"] = late.heapMb - early.heapMb;
    engine::Console::SetStderrEnabled(true);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LongSessionMemory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
