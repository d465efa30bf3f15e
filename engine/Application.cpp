/*
 * Answers each static Application query from the current engine, taking identity, platform,
 * language and build flags from its options, and paths, focus, reachability, opened links and quit
 * state from its application state. Nothing is stored in Application itself, so setters and
 * getters meet only in that shared state. Quit is the one call that acts on the engine: it either
 * leaves a request for the running frame or performs the quit directly. The ToString overloads
 * turn enumerators into fixed names and give a fallback for out-of-range values.
 */
#include "engine/Application.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"

namespace engine {

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
    case RuntimePlatform::OSXEditor: return "OSXEditor";
    case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer. The
    // switch has no default, so compilers can warn when a new enumerator lacks a case.
    return "LinuxPlayer";
}

const char* ToString(SystemLanguage language) {
    // The order must match the SystemLanguage enumerators, since the value is the index: Korean is
    // 10 and names[10] is "Korean". A language inserted in one list and not the other shifts each
    // later name.
    static const char* const names[] = {"Arabic", "ChineseSimplified", "ChineseTraditional", "Dutch", "English",
                                        "French", "German", "Indonesian", "Italian", "Japanese", "Korean", "Polish",
                                        "Portuguese", "Russian", "Spanish", "Thai", "Turkish", "Vietnamese", "Unknown"};
    // A negative value becomes a huge size_t here, so the single upper-bound test below also
    // catches it.
    auto index = static_cast<size_t>(language);
    return index < std::size(names) ? names[index] : "Unknown";
}

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

namespace {
// Looked up again on each call, so no accessor holds on to an engine between calls.
Engine& E() { return Engine::Current(); }
} // namespace

const std::string& Application::identifier() { return E().options().identifier; }
const std::string& Application::version() { return E().options().version; }
const std::string& Application::productName() { return E().options().productName; }
const std::string& Application::companyName() { return E().options().companyName; }
RuntimePlatform Application::platform() { return E().options().platform; }
bool Application::isMobilePlatform() {
    auto p = platform();
    // The editor platforms give false, whatever device the project is meant for.
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
SystemLanguage Application::systemLanguage() { return E().options().language; }
const std::string& Application::persistentDataPath() { return E().app(detail::Key()).persistentDataPath; }
const std::string& Application::temporaryCachePath() { return E().app(detail::Key()).temporaryCachePath; }
// False before boot as well as after the quit, so it is not simply the opposite of isQuitting.
bool Application::isPlaying() { return E().IsBooted() && !E().HasQuit(); }
bool Application::isEditor() { return E().options().isEditor; }
bool Application::isDebugBuild() { return E().options().isDebugBuild; }
bool Application::isFocused() { return E().app(detail::Key()).focused; }
NetworkReachability Application::internetReachability() { return E().app(detail::Key()).reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { E().app(detail::Key()).reachability = reachability; }
int Application::targetFrameRate() { return E().app(detail::Key()).targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { E().app(detail::Key()).targetFrameRate = fps; }

void Application::OpenURL(const std::string& url) {
    detail::AssertMainThread("OpenURL");
    E().app(detail::Key()).openedURLs.push_back(url);
}
// This is the live list, not a snapshot: a later OpenURL may reallocate it and invalidate
// iterators and element references.
const std::vector<std::string>& Application::openedURLs() { return E().app(detail::Key()).openedURLs; }

const std::string& Application::absoluteURL() { return E().options().absoluteURL; }
rt::Event<std::string>& Application::deepLinkActivated() { return E().app(detail::Key()).deepLinkActivated; }

void Application::Quit(int exitCode) {
    auto& engine = E();
    // Stored before the branch because PerformQuit may run at once. A second call in the same
    // frame replaces the code: Quit(1) then Quit(2) leaves 2.
    engine.app(detail::Key()).exitCode = exitCode;
    // Inside a frame only the flag is set, so the caller carries on and the statements after its
    // Quit call still run.
    if (engine.InFrame())
        engine.app(detail::Key()).quitRequested = true;
    else
        engine.PerformQuit();
}
// The request flag counts too, so code later in the same frame already sees true after Quit.
bool Application::isQuitting() { return E().app(detail::Key()).quitting || E().app(detail::Key()).quitRequested; }
rt::CancellationToken Application::exitCancellationToken() { return E().app(detail::Key()).exitSource.Token(); }
rt::Event<>& Application::quitting() { return E().app(detail::Key()).quittingEvent; }
rt::Event<bool>& Application::focusChanged() { return E().app(detail::Key()).focusChanged; }

} // namespace engine
