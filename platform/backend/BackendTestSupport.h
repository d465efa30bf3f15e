#pragma once
// Test support for the backend stand-in: the test thread is the main thread, frames are simulated by
// hand, each one after the work in flight on the workers has finished (as the engine's fixed step does),
// and the stand-in's log is captured.
#include "platform/backend/BackendLog.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/backend/FirebaseCrashlytics.h"
#include "platform/backend/HttpsCallableResult.h"
#include "platform/backend/ScriptedBackend.h"
#include "platform/signin/ProviderTokenMinter.h"
#include "runtime/InFlight.h"
#include "runtime/Task.h"
#include "runtime/Threading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform::backend::testing {

class BackendTest : public ::testing::Test {
protected:
    static constexpr int kFrameLimit = 1000;
    static constexpr double kWorkWaitLimitSeconds = 120;

    void SetUp() override {
        rt::SetMainThread();
        rt::MainQueue().Clear();
        rt::ClearFrameCallbacks();
        rt::Timers().Reset();
        FirebaseApp::ResetForTesting();
        FirebaseAnalytics::ResetForTesting();
        FirebaseCrashlytics::ResetForTesting();
        BackendLog::SetSink([this](BackendLog::Level, const std::string& line) {
            std::lock_guard lock(_logMutex);
            _log.push_back(line);
        });
        AuthUserStore::Options options;
        options.Now = [this] { return Now(); };
        options.ProviderPublicKey = [this] { return minter.PublicKeyPem(); };
        backend = std::make_shared<ScriptedBackend>(options);
        AppOptions appOptions;
        appOptions.Clock = [this] { return Now(); };
        app = FirebaseApp::Create(backend, appOptions);
    }

    void TearDown() override {
        Frame();
        BackendLog::SetSink(nullptr);
        FirebaseApp::ResetForTesting();
        rt::Timers().Reset();
        rt::MainQueue().Clear();
        rt::ClearFrameCallbacks();
    }

    // One simulated frame: the work in flight finishes first, then next-frame callbacks and the
    // main-thread queue run.
    static void Frame() {
        if (!rt::InFlightWork::WaitUntilIdle(kWorkWaitLimitSeconds))
            throw std::runtime_error("work on a worker did not finish");
        rt::RunFrameCallbacks();
        rt::MainQueue().DrainAll();
    }

    // Frames until the condition holds, at most a bounded number of them.
    static bool PumpUntil(const std::function<bool()>& condition) {
        for (int frame = 0; !condition(); ++frame) {
            if (frame == kFrameLimit) return false;
            Frame();
        }
        Frame();
        return true;
    }

    // The task once completed; a task still running after the bound ends the test.
    template <class T>
    static rt::Task<T> Settle(rt::Task<T> task) {
        if (!PumpUntil([&] { return task.IsCompleted(); })) throw std::runtime_error("the task did not complete");
        return task;
    }

    // The value of a task, pumping frames while it runs.
    template <class T>
    static T Await(rt::Task<T> task) {
        return Settle(task).GetResult();
    }

    // The failure a task ended with, or nothing.
    template <class T>
    static std::exception_ptr FailureOf(rt::Task<T> task) {
        if (!Settle(task).IsFaulted()) return nullptr;
        return task.Exception()->InnerExceptions().front();
    }

    std::chrono::system_clock::time_point Now() {
        std::lock_guard lock(_clockMutex);
        return _now;
    }
    void AdvanceClock(std::chrono::seconds by) {
        std::lock_guard lock(_clockMutex);
        _now += by;
    }

    std::vector<std::string> LogLines() {
        std::lock_guard lock(_logMutex);
        return _log;
    }

    // The sign-in stand-ins' side: provider tokens the scripted backend accepts.
    signin::ProviderTokenMinter minter{{}, {.Now = [this] { return Now(); }}};
    std::shared_ptr<ScriptedBackend> backend;
    std::shared_ptr<FirebaseApp> app;

private:
    std::mutex _clockMutex;
    std::chrono::system_clock::time_point _now =
        std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    std::mutex _logMutex;
    std::vector<std::string> _log;
};

} // namespace platform::backend::testing
