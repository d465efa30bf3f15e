#pragma once
// The application: identity, platform, language, data folder, flags, reachability, links opened, quit,
// and the focus and pause notifications.
#include "runtime/Cancellation.h"
#include "runtime/Event.h"

#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsEditor, OSXEditor, LinuxEditor };
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
enum class SystemLanguage {
    Arabic, ChineseSimplified, ChineseTraditional, Dutch, English, French, German, Indonesian, Italian, Japanese,
    Korean, Polish, Portuguese, Russian, Spanish, Thai, Turkish, Vietnamese, Unknown
};
const char* ToString(RuntimePlatform platform);
const char* ToString(SystemLanguage language);
const char* ToString(NetworkReachability reachability);

class Application {
public:
    // The bundle identifier, e.g. "com.example.game".
    static const std::string& identifier();
    static const std::string& version();
    static const std::string& productName();
    static const std::string& companyName();
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static SystemLanguage systemLanguage();
    static const std::string& persistentDataPath();
    static const std::string& temporaryCachePath();
    static bool isPlaying();
    static bool isEditor();
    static bool isDebugBuild();
    static bool isFocused();
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Recorded, never opened: nothing leaves the process. Only http and https addresses would leave it
    // on a device; the record holds every call.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();

    // The link the application was opened with, and the event of links that arrive while running.
    static const std::string& absoluteURL();
    static rt::Event<std::string>& deepLinkActivated();

    // Asks the application to quit: at the end of the current frame (at once between frames) the
    // components get OnApplicationQuit, then quitting is raised, then the exit token is cancelled and no
    // further frame runs.
    static void Quit(int exitCode = 0);
    static bool isQuitting();
    static rt::CancellationToken exitCancellationToken();
    static rt::Event<>& quitting();
    static rt::Event<bool>& focusChanged();
    // The device reports low memory (Memory::SimulateLowMemory raises it here).
    static rt::Event<>& lowMemory();
};

} // namespace engine
