// Workers and frames overlapping, as on a device: the real clock lets frames run while transfers and pool
// jobs go on, so ThreadSanitizer sees the hand-overs interleave. Each test asserts only what holds
// whatever the interleaving; CI runs these repeated under ThreadSanitizer (their names hold
// "WorkerOverlap").
#include "engine/AsyncOperation.h"
#include "engine/Clock.h"
#include "engine/DownloadHandler.h"
#include "engine/Engine.h"
#include "engine/WebRequest.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "runtime/Task.h"
#include "runtime/Threading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

using engine::AsyncOperation;
using engine::WebRequest;
using engine::testing::EngineFixture;
using engine::testing::LoopbackHttpServer;
using engine::testing::PumpFramesUntil;

namespace {

// Far beyond what any transfer below takes on a loaded machine; reaching it is a hang, not slowness.
constexpr double kHangSeconds = 120;

class WorkerOverlapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server answers one connection at a time, each closed after its answer: the transfers still
        // run at once on the client's side, and the server's own threads (not ours, and not built for the
        // race checker) never share a connection's buffers.
        http.server().new_task_queue = [] { return new httplib::ThreadPool(1); };
        http.server().set_keep_alive_max_count(1);
        http.server().Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("body " + std::string(req.matches[1]), "text/plain");
        });
        http.Start();
        fx.options().clock = engine::ClockMode::Real;
        fx.Boot();
    }

    LoopbackHttpServer http;
    EngineFixture fx;
};

} // namespace

TEST_F(WorkerOverlapTest, WebTransfersRunningBesideTheFramesEachCompleteOnceInAFrameWithTheirOwnBody) {
    constexpr int kTransfers = 8;
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::vector<int> completions(kTransfers, 0);
    int outsideFrame = 0;
    for (int i = 0; i < kTransfers; ++i) {
        auto request = WebRequest::Get(http.Url("/n/" + std::to_string(i)));
        request->SendWebRequest()->completed += [&, i](AsyncOperation&) {
            ++completions[i];
            if (!fx.engine().InFrame() || !rt::IsMainThread()) ++outsideFrame;
        };
        requests.push_back(request);
        fx.Frame(); // the next one starts while the earlier ones are on the wire
    }
    ASSERT_TRUE(PumpFramesUntil(fx, [&] {
        for (const auto& request : requests)
            if (!request->isDone()) return false;
        return true;
    }, kHangSeconds));
    for (int i = 0; i < kTransfers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i]->result(), WebRequest::Result::Success) << requests[i]->error();
        EXPECT_EQ(requests[i]->downloadHandler()->text(), "body " + std::to_string(i));
        EXPECT_EQ(completions[i], 1);
    }
    EXPECT_EQ(outsideFrame, 0);
}

TEST_F(WorkerOverlapTest, PoolJobsPostingBackWhileFramesRunAreEachHandedToTheMainThreadOnce) {
    constexpr int kJobs = 32;
    std::vector<int> arrived;                 // main thread only
    std::atomic<int> offMain{0}, onWorker{0}; // counted where they ran
    std::vector<rt::Task<int>> tasks;
    for (int i = 0; i < kJobs; ++i) {
        // A job of its own that posts back, and a task whose await continues on the main thread.
        rt::Pool().Post([&, i] {
            if (!rt::IsMainThread()) ++onWorker;
            rt::MainQueue().Post([&, i] {
                if (!rt::IsMainThread()) ++offMain;
                arrived.push_back(i);
            });
        });
        tasks.push_back(rt::Run([i] { return i * i; }));
        if (i % 4 == 0) fx.Frame();
    }
    auto sumOf = [](std::vector<rt::Task<int>> all, std::atomic<int>* offMainResumes) -> rt::Task<int> {
        int total = 0;
        for (const auto& task : all) {
            int value = co_await task;
            if (!rt::IsMainThread()) ++*offMainResumes;
            total += value;
        }
        co_return total;
    };
    rt::Task<int> sum = sumOf(tasks, &offMain);
    ASSERT_TRUE(PumpFramesUntil(fx, [&] { return arrived.size() == kJobs && sum.IsCompleted(); }, kHangSeconds));
    EXPECT_EQ(std::set<int>(arrived.begin(), arrived.end()).size(), static_cast<size_t>(kJobs));
    EXPECT_EQ(onWorker.load(), kJobs);
    EXPECT_EQ(offMain.load(), 0);
    int expected = 0;
    for (int i = 0; i < kJobs; ++i) expected += i * i;
    EXPECT_EQ(sum.Result(), expected);
}
