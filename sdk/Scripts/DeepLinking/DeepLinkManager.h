#pragma once
// The way into the deep-link handlers. Links come from the launch link, the platform's link event while
// the app runs and the attribution service's deferred link; each is offered to the deep-link processor's
// chain (Config::DeepLinkEventProcessorConfig), strictly one at a time in arrival order. A link equal to
// the one accepted last while that is still being processed is refused as a loop.
//
// Links carry codes: every line here shows a link with its query values masked.
//
// Also the launch of another installed app by its bundle id: CreateAppLaunchCommand doubles as the test
// whether an app is installed. Main thread only.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/RunStatic.h"
#include "platform/android/IAndroidNative.h"
#include "runtime/Event.h"
#include "runtime/EventArgs.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/AsyncSemaphore.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::DeepLinking {

class DeepLinkManager {
public:
    DeepLinkManager() = delete;

    class NotInstalledException : public rt::InvalidOperationException {
    public:
        explicit NotInstalledException(const std::string& bundleId)
            : rt::InvalidOperationException("cannot launch '" + bundleId + "' because it is not installed") {}
    };

    // Launches one installed app, once: Execute starts its launch intent on the current activity and
    // disposes the command whatever happens; a disposed command refuses with "command was already
    // disposed".
    class AndroidAppLaunchCommand : public SharedSDK::Scripts::Framework::IDisposableCommand {
    public:
        // NotInstalledException when the package manager has no launch intent for the bundle.
        explicit AndroidAppLaunchCommand(std::string bundleId);
        void Execute() override;
        void Dispose() override;

    private:
        std::string _bundleId;
        platform::android::JavaObject _currentActivity;
        platform::android::JavaObject _launchIntent;
        bool _disposed = false;
    };
    using LaunchCommand = std::shared_ptr<SharedSDK::Scripts::Framework::IDisposableCommand>;

    // Start-up hook: hands the launch link (when there is one) to the chain, then listens for links.
    static void Initialize();
    // Not awaited: ProcessExternalDeepLink without arguments.
    static void HandleIncomingExternalDeepLink(std::string link);
    // True when a handler took the link; without arguments the handlers get the empty ones. Every
    // failure is logged and answers false.
    static rt::Task<bool> ProcessExternalDeepLink(std::string link, std::shared_ptr<rt::EventArgs> args = nullptr);
    // True with a ready command; false and none when the app is not installed or the platform failed.
    static bool CreateAppLaunchCommand(const std::string& bundleId, LaunchCommand& command);

    static inline engine::RunStatic<General::AsyncSemaphore> HandleQueueSemaphore{1, 1};
    // Raised when a link's processing has ended (a refused repeat too): the link with its query values
    // masked, and whether a handler took it.
    static inline engine::RunStatic<rt::Event<std::string, bool>> LinkProcessed;

private:
    // The link last accepted; empty once its processing ended.
    static inline engine::RunStatic<std::string> _currentlyProcessing;
};

} // namespace VantorSDK::Scripts::DeepLinking

RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::DeepLinkManager, "VantorSDK.Scripts.DeepLinking.DeepLinkManager")
