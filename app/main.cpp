// tessary: boots the engine headless and runs a number of frames, printing the console to stderr.
#include "app/Version.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: tessary [--version] [--frames N] [--assets DIR] [--data DIR]\n"
                 "  --frames N    frames to run headless (default 1)\n"
                 "  --assets DIR  the assets folder (default: assets/ beside the program or in the source tree)\n"
                 "  --data DIR    the persistent data folder (default: $XDG_DATA_HOME/tessary)\n");
}

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tessary";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tessary";
    return std::filesystem::current_path() / "tessary-data";
}

} // namespace

int main(int argc, char** argv) {
    int frames = 1;
    engine::EngineOptions options;
    options.version = app::kVersion;
    options.persistentDataPath = DefaultDataFolder();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tessary: %s needs a value\n", argv[i]);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--version") {
            std::printf("tessary %s\n", app::kVersion);
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--frames") {
            char* end = nullptr;
            const char* text = value();
            long n = std::strtol(text, &end, 10);
            if (!end || *end || n < 0 || n > 100000000) {
                std::fprintf(stderr, "tessary: --frames needs a whole number, not '%s'\n", text);
                return 2;
            }
            frames = static_cast<int>(n);
        } else if (arg == "--assets") {
            options.resourcesRoot = std::filesystem::path(value()) / "Resources";
        } else if (arg == "--data") {
            options.persistentDataPath = value();
        } else {
            std::fprintf(stderr, "tessary: unknown option '%s'\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    options.temporaryCachePath = options.persistentDataPath / "cache";

    engine::Engine engine(options);
    engine::SceneManager::RegisterScene("splash", [](engine::Scene) {});
    engine.Boot("splash");
    engine::Console::Log("tessary " + std::string(app::kVersion) + " running " + std::to_string(frames) + " frame(s)");
    engine.RunFrames(frames);
    engine::Console::Log("tessary stopped after frame " + std::to_string(engine::Time::frameCount()));
    return engine.HasQuit() ? engine.ExitCode() : 0;
}
