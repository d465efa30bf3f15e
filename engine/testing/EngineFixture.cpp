/*
 * Gives a test its own engine in a throwaway folder and records the console output around it. The
 * constructor prepares folders, options and a console sink; Create builds the engine from those
 * options, Boot registers and starts a first scene, and the frame and app-state helpers then drive
 * it through engine(). Console lines come through the sink into _lines under _mutex, and the
 * queries search a copy. Shutdown drops only the engine, so Restart finds the same folders and the
 * lines captured so far.
 */
#include "engine/testing/EngineFixture.h"

#include "engine/EngineAccess.h"

#include "runtime/Exceptions.h"

#include <atomic>
#include <fstream>
#include <random>
#include <unistd.h>

namespace engine::testing {

namespace fs = std::filesystem;

namespace {
// The process id separates test binaries running at once, the counter separates fixtures within
// one process, and the random part avoids folders left by an earlier process with the same id.
fs::path MakeTempRoot() {
    static std::atomic<int> counter{0};
    std::random_device device;
    auto base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = base / ("engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                           std::to_string(device() % 100000));
        std::error_code ec;
        // create_directory returns false for a folder that already exists, so a name in use leads
        // to another attempt instead of a shared folder.
        if (fs::create_directory(dir, ec)) return dir;
    }
    throw rt::IOException("Could not create a temporary folder for the test.");
}
} // namespace

namespace {
std::function<void(Startup&)>& TheDefaultRegistration() {
    static std::function<void(Startup&)> registration;
    return registration;
}
} // namespace

void EngineFixture::SetDefaultRegistration(std::function<void(Startup&)> registration) {
    TheDefaultRegistration() = std::move(registration);
}

const std::function<void(Startup&)>& EngineFixture::DefaultRegistration() { return TheDefaultRegistration(); }

EngineFixture::EngineFixture() {
    // Copied here, so a later SetDefaultRegistration affects only fixtures constructed after it.
    _options.registration = DefaultRegistration();
    _root = MakeTempRoot();
    _dataPath = _root / "data";
    _resourcesPath = _root / "Resources";
    fs::create_directories(_dataPath);
    fs::create_directories(_resourcesPath);
    _options.persistentDataPath = _dataPath;
    _options.temporaryCachePath = _root / "cache";
    _options.resourcesRoot = _resourcesPath;
    _options.clock = ClockMode::FixedStep;
    _options.frameDelta = kDefaultDelta;
    // The echo setting is global to Console; it is remembered so that the destructor can put it
    // back.
    _previousEcho = Console::StderrEnabled();
    _sink = Console::AddSink([this](const ConsoleLine& line) {
        std::lock_guard lock(_mutex);
        _lines.push_back(line);
    });
}

// The engine goes first, while the sink still captures its last lines and its data folder still
// exists. A failure to delete the folder is ignored.
EngineFixture::~EngineFixture() {
    try {
        Shutdown();
    } catch (...) {
    }
    Console::RemoveSink(_sink);
    Console::SetStderrEnabled(_previousEcho);
    std::error_code ec;
    fs::remove_all(_root, ec);
}

Engine& EngineFixture::Create() {
    // _options is read only when an engine is built, so set options() before the first Create or
    // Boot, or after a Shutdown.
    if (!_engine) _engine = std::make_unique<Engine>(_options);
    return *_engine;
}

Engine& EngineFixture::Boot(SceneManager::Builder builder, const std::string& firstScene) {
    auto& e = Create();
    SceneManager::RegisterScene(firstScene, builder ? std::move(builder) : [](Scene) {});
    e.Boot(firstScene);
    return e;
}

Engine& EngineFixture::Restart(SceneManager::Builder builder, const std::string& firstScene) {
    Shutdown();
    return Boot(std::move(builder), firstScene);
}

void EngineFixture::Shutdown() { _engine.reset(); }

Engine& EngineFixture::engine() {
    if (!_engine) throw rt::InvalidOperationException("The fixture has no engine; call Boot first.");
    return *_engine;
}

bool EngineFixture::Frame(double delta) { return engine().RunFrame(delta); }

int EngineFixture::Frames(int n, double delta) { return engine().RunFrames(n, delta); }

// With maxFrames = 3 the condition is checked up to four times: before each of three frames and
// once after the last. When a frame returns false the loop ends early, and the condition still
// decides the result.
bool EngineFixture::RunUntil(const std::function<bool()>& condition, int maxFrames, double delta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        if (!Frame(delta)) return condition();
    }
    return condition();
}

void EngineFixture::Pause(double secondsAway) {
    engine().NotifyFocus(false);
    engine().NotifyPause(true);
    engine().AdvanceClock(secondsAway);
}

void EngineFixture::Resume() {
    engine().NotifyPause(false);
    engine().NotifyFocus(true);
}

void EngineFixture::Focus(bool focused) { engine().NotifyFocus(focused); }

void EngineFixture::Quit(int exitCode) {
    // The exit code must be in place before PerformQuit runs. The engine object stays until
    // Shutdown.
    engine().app(engine::detail::Key()).exitCode = exitCode;
    engine().PerformQuit();
}

std::vector<ConsoleLine> EngineFixture::Lines() const {
    // Returning a copy keeps the lock short: callers can loop over the result while the sink goes
    // on adding lines.
    std::lock_guard lock(_mutex);
    return _lines;
}

std::vector<std::string> EngineFixture::Messages(std::optional<LogType> type) const {
    std::vector<std::string> result;
    for (auto& line : Lines())
        if (!type || line.type == *type) result.push_back(line.message);
    return result;
}

bool EngineFixture::HasLine(LogType type, std::string_view text) const {
    for (auto& line : Lines())
        if (line.type == type && line.message.find(text) != std::string::npos) return true;
    return false;
}

size_t EngineFixture::CountLines(LogType type) const {
    size_t n = 0;
    for (auto& line : Lines()) n += line.type == type;
    return n;
}

void EngineFixture::ClearLines() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

void EngineFixture::EchoToStderr(bool echo) { Console::SetStderrEnabled(echo); }

void EngineFixture::WriteResource(const std::string& relativePath, const std::string& text) const {
    fs::path file = _resourcesPath / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

} // namespace engine::testing
