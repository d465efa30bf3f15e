// tessary: boots the engine headless against the in-process development backend, runs the SDK's
// start-up, and plays the development session: sign in, fetch the reward configuration, win one level
// and show the points before and after. The console log goes to stderr, the session's lines to stdout.
#include "app/DevelopmentSession.h"
#include "app/DevelopmentSettings.h"
#include "app/Version.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: tessary [options]\n"
                 "  --version        print the version and exit\n"
                 "  --frames N       at most N frames (default 3600); the session quits earlier when done\n"
                 "  --no-session     only boot and run the frames, without the development session\n"
                 "  --data DIR       the persistent data folder, backend data included (default: $XDG_DATA_HOME/tessary)\n"
                 "  --assets DIR     the assets folder (default: assets/ beside the program or in the source tree)\n"
                 "  --config DIR     the configuration folder (default: config/ beside the program or in the source tree)\n"
                 "  --settings FILE  a settings file laid over the deployment settings (also TESSARY_CONFIG)\n");
}

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tessary";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tessary";
    return std::filesystem::current_path() / "tessary-data";
}

long ParseCount(const char* option, const char* text) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (!end || *end || n < 0 || n > 100000000) {
        std::fprintf(stderr, "tessary: %s needs a whole number, not '%s'\n", option, text);
        std::exit(2);
    }
    return n;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 3600;
    bool session = true;
    std::filesystem::path configDirectory, settingsFile;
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
            frames = static_cast<int>(ParseCount("--frames", value()));
        } else if (arg == "--no-session") {
            session = false;
        } else if (arg == "--assets") {
            options.resourcesRoot = std::filesystem::path(value()) / "Resources";
        } else if (arg == "--data") {
            options.persistentDataPath = value();
        } else if (arg == "--config") {
            configDirectory = value();
        } else if (arg == "--settings") {
            settingsFile = value();
        } else {
            std::fprintf(stderr, "tessary: unknown option '%s'\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    options.temporaryCachePath = options.persistentDataPath / "cache";

    using platform::deployment::DeploymentSettings;
    std::shared_ptr<platform::backend::DevelopmentBackend> backend;
    app::DevelopmentSettings development;
    try {
        DeploymentSettings::Configure({configDirectory, settingsFile});
        auto deployment = DeploymentSettings::Current();
        auto folder = configDirectory.empty() ? deployment->SourceFile().parent_path() : configDirectory;
        development = app::DevelopmentSettings::Load(folder);

        platform::backend::DevelopmentBackend::Options backendOptions;
        backendOptions.DataFolder = options.persistentDataPath / "backend";
        backendOptions.SigningKey = deployment->SigningKey();
        backendOptions.Rules = development.rules;
        backend = std::make_shared<platform::backend::DevelopmentBackend>(backendOptions);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessary: %s\n", e.what());
        return 2;
    }
    // The backend SDK's default app exists before the SDK starts, as the platform provides it.
    platform::backend::FirebaseApp::Create(backend);

    engine::Engine engine(options);
    engine::SceneManager::RegisterScene("splash", [&](engine::Scene) {
        if (!session) return;
        auto* player = engine::GameObject::Create("DevelopmentSession")->AddComponent<app::DevelopmentSession>();
        player->email = development.email;
        player->password = development.password;
        player->report = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
    });
    engine.Boot("splash");
    engine::Console::Log("tessary " + std::string(app::kVersion) + " running");
    for (int i = 0; i < frames && !engine.HasQuit(); ++i) engine.RunFrames(1);
    if (session && !engine.HasQuit()) {
        std::fprintf(stderr, "tessary: the development session did not finish within %d frames\n", frames);
        return 1;
    }
    engine::Console::Log("tessary stopped after frame " + std::to_string(engine::Time::frameCount()));
    return engine.HasQuit() ? engine.ExitCode() : 0;
}
