#pragma once
// Boots a fresh engine for one test: a temporary persistent data folder (removed afterwards), an empty
// resources folder inside it, a fixed-step clock, and a capture of every console line.
//
//   engine::testing::EngineFixture fx;
//   fx.Boot([](engine::Scene) { ... build the first scene ... });
//   fx.Frames(3);
//   EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "inactive"));
//
// Or derive a test class from engine::testing::EngineTest and use its member fx.
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

class EngineFixture {
public:
    static constexpr double kDefaultDelta = 1.0 / 60.0;

    EngineFixture();
    ~EngineFixture();

    // The start-up registration every fixture's engine starts with; a test binary sets its library's
    // in its main, so that its tests boot as the program does.
    static void SetDefaultRegistration(std::function<void(Startup&)> registration);
    static const std::function<void(Startup&)>& DefaultRegistration();
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    // Options of the next boot; the data and resources folders point into the temporary folder.
    EngineOptions& options() { return _options; }

    // Creates the engine (so that scenes and templates can be registered) without booting it.
    Engine& Create();
    // Creates the engine if needed and boots it with a first scene named firstScene, built by builder
    // (an empty scene without one).
    Engine& Boot(SceneManager::Builder builder = {}, const std::string& firstScene = "first");
    // Shuts the engine down (quit, destroys, preferences written) and boots a fresh one on the same
    // folders; scenes and templates must be registered again, which builder does before the boot.
    Engine& Restart(SceneManager::Builder builder = {}, const std::string& firstScene = "first");
    void Shutdown();

    Engine& engine();

    bool Frame(double delta = kDefaultDelta);
    int Frames(int n, double delta = kDefaultDelta);
    // Runs frames until the condition holds (checked before each frame); false at the frame limit.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 1000, double delta = kDefaultDelta);

    // The app goes into the background: focus lost, then paused; the clock runs on by secondsAway.
    void Pause(double secondsAway = 0);
    // Back from the background: unpaused, then focused.
    void Resume();
    void Focus(bool focused);
    void Quit(int exitCode = 0);

    std::vector<ConsoleLine> Lines() const;
    std::vector<std::string> Messages(std::optional<LogType> type = std::nullopt) const;
    // Whether a line of that type contains the text.
    bool HasLine(LogType type, std::string_view text) const;
    size_t CountLines(LogType type) const;
    void ClearLines();
    // Whether captured lines are echoed to stderr (on by default).
    void EchoToStderr(bool echo);

    const std::filesystem::path& DataPath() const { return _dataPath; }
    const std::filesystem::path& ResourcesPath() const { return _resourcesPath; }
    // Writes <ResourcesPath>/<path> (folders created).
    void WriteResource(const std::string& relativePath, const std::string& text) const;

private:
    EngineOptions _options;
    std::filesystem::path _root, _dataPath, _resourcesPath;
    std::unique_ptr<Engine> _engine;
    mutable std::mutex _mutex;
    std::vector<ConsoleLine> _lines;
    Console::SinkId _sink = 0;
    bool _previousEcho = true;
};

// The number of frames of `delta` whose game time makes up `seconds`, to the nearest frame: what the
// fixture's Frames and RunUntil need to cover that span.
constexpr int FramesFor(double seconds, double delta = EngineFixture::kDefaultDelta) {
    const double frames = seconds / delta;
    return static_cast<int>(frames + 0.5);
}

// A GoogleTest base with a fixture member.
class EngineTest : public ::testing::Test {
protected:
    EngineFixture fx;
};

} // namespace engine::testing
