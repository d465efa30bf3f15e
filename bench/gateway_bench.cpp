// One reward-configuration fetch through the whole gateway: the request envelope and its signature,
// JSON both ways through the backend SDK stand-in, the in-process development backend checking the
// token and the signature, and the reply read into the record. Target: at most 200 us per call, and
// within 1.2 times that with 10,000 accounts in the store or after 100,000 calls in the replay window
// (the arguments: accounts in the store, calls accepted before the timed ones). Beside the time it
// reports, per call, the frames it took and its thread hops (jobs posted to the pool and actions posted
// to the main-thread queue).
#include "app/Registration.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/deployment/DeploymentSettings.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>

using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::FirebaseScripts::FirebaseManager;

namespace {

template <class T>
bool RunUntilDone(engine::Engine& engine, const rt::Task<T>& task, int limit = 10000) {
    for (int i = 0; i < limit && !task.IsCompleted(); ++i) engine.RunFrames(1);
    return task.IsCompleted();
}

struct Counts {
    long long frames;
    std::uint64_t poolHops, mainHops;
    static Counts Now() { return {engine::Time::frameCount(), rt::Pool().TotalPosted(), rt::MainQueue().TotalPosted()}; }
};

void RewardConfigurationFetch(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "tessary-gateway-bench";
    std::filesystem::remove_all(folder);
    engine::Console::SetStderrEnabled(false);

    platform::backend::DevelopmentBackend::Options options;
    options.SigningKey = platform::deployment::DeploymentSettings::Current()->SigningKey();
    auto backend = std::make_shared<platform::backend::DevelopmentBackend>(options);
    platform::backend::FirebaseApp::ResetForTesting();
    platform::backend::FirebaseApp::Create(backend);

    engine::EngineOptions engineOptions;
    engineOptions.persistentDataPath = folder;
    engineOptions.registration = &app::Register;
    engine::Engine engine(engineOptions);
    engine::SceneManager::RegisterScene("splash", [](engine::Scene) {});
    engine.Boot("splash");

    auto* udm = UserDataManager::Instance();
    auto ready = FirebaseManager::WaitForReadyAsync(false);
    if (!RunUntilDone(engine, ready)) {
        state.SkipWithError("the backend connection did not become ready");
        return;
    }
    auto signIn = FirebaseManager::Instance()->GetAuth()->CreateUserWithEmailAndPasswordAsync("bench@tessary.test",
                                                                                             "bench-password-1");
    RunUntilDone(engine, signIn);
    for (int i = 0; i < 100 && !udm->IsSignedIn(); ++i) engine.RunFrames(1);
    // The other accounts are copies of the player's record under uids and addresses of their own; the
    // earlier calls are signatures spent inside the window, as accepted calls leave them.
    const auto accounts = state.range(0), earlierCalls = state.range(1);
    auto& store = backend->Store();
    store.Transaction([&] {
        auto users = store.LoadUsers();
        if (users.empty()) return;
        auto record = nlohmann::ordered_json::parse(users.front().Record);
        for (std::int64_t i = 1; i < accounts; ++i) {
            const std::string uid = "bench-account-" + std::to_string(i);
            const std::string email = "player" + std::to_string(i) + "@tessary.test";
            record["uid"] = uid;
            record["email"] = email;
            store.SaveUser({uid, email, record.dump()});
        }
        const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        for (std::int64_t i = 0; i < earlierCalls; ++i)
            store.UseSignature("vantorsdk-userRewardConfig", "earlier-call-" + std::to_string(i), nowMs + 300'000, nowMs);
    });
    if (static_cast<std::int64_t>(store.LoadUsers().size()) != accounts) {
        state.SkipWithError("the store does not hold the accounts asked for");
        return;
    }
    auto warm = udm->GetUserRewardConfig(true);
    RunUntilDone(engine, warm);

    auto before = Counts::Now();
    for (auto _ : state) {
        auto fetch = udm->GetUserRewardConfig(true);
        if (!RunUntilDone(engine, fetch) || !fetch.GetResult()) {
            state.SkipWithError("the fetch did not complete");
            break;
        }
    }
    auto after = Counts::Now();
    const double calls = static_cast<double>(state.iterations());
    state.counters["frames/call"] = static_cast<double>(after.frames - before.frames) / calls;
    state.counters["poolHops/call"] = static_cast<double>(after.poolHops - before.poolHops) / calls;
    state.counters["mainHops/call"] = static_cast<double>(after.mainHops - before.mainHops) / calls;
    state.SetLabel("us per call, frames included");
    engine::Console::SetStderrEnabled(true);
    std::filesystem::remove_all(folder);
}
BENCHMARK(RewardConfigurationFetch)
    ->ArgNames({"accounts", "calls"})
    ->Args({1, 0})
    ->Args({1'000, 0})
    ->Args({10'000, 0})
    ->Args({1, 10'000})
    ->Args({1, 100'000})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
