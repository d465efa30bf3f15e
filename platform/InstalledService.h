#pragma once
// The installed service of a platform stand-in: the one that calls reach, the platform's own unless a test
// installed another. Every stand-in with an interface keeps its slot this way.
//
//   using Browsers = platform::InstalledService<IInAppBrowser, DeviceBrowser, platform::ServiceThreads::MainThread>;
//   Browsers::Current()->OpenURL(url, options);
//   Browsers::Install(std::make_shared<ScriptedBrowser>());   // a test's
//   Browsers::ResetForTesting();                              // the platform's own again
//
// The platform's own service (Default) is made once per process, on first use, and comes back whenever
// null is installed. Current() hands out a shared handle, so a call keeps its service alive while it, or
// another thread, installs another one.
//
// The thread rule is a parameter: a MainThread service is installed and reached on the main thread only
// (like the plugin it stands for; checked once a main thread is recorded), an AnyThread one from any
// thread (under a lock).
#include "runtime/Exceptions.h"
#include "runtime/Threading.h"

#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace platform {

enum class ServiceThreads { MainThread, AnyThread };

template <class Interface, class Default, ServiceThreads Threads>
    requires std::is_base_of_v<Interface, Default>
class InstalledService {
public:
    InstalledService() = delete;

    // Makes service the one later calls reach; null: the platform's own again.
    static void Install(std::shared_ptr<Interface> service) {
        auto& slot = TheSlot();
        Guard guard(slot);
        slot.current = service ? std::move(service) : slot.platform;
    }
    static std::shared_ptr<Interface> Current() {
        auto& slot = TheSlot();
        Guard guard(slot);
        return slot.current;
    }
    static void ResetForTesting() { Install(nullptr); }
    // The platform's own service, installed or not (for its settings).
    static std::shared_ptr<Default> Platform() {
        auto& slot = TheSlot();
        Guard guard(slot);
        return slot.platform;
    }

private:
    struct Slot {
        std::mutex mutex; // AnyThread only
        std::shared_ptr<Default> platform = std::make_shared<Default>();
        std::shared_ptr<Interface> current = platform;
    };
    static Slot& TheSlot() {
        static Slot slot;
        return slot;
    }

    // Holds the lock of an AnyThread slot; checks the thread of a MainThread one.
    class Guard {
    public:
        explicit Guard(Slot& slot) {
            if constexpr (Threads == ServiceThreads::AnyThread) {
                _lock = std::unique_lock(slot.mutex);
            } else {
                (void)slot;
                // Before any main thread is recorded (a test's set-up) there is only one thread to ask.
                if (rt::MainThreadId() != std::thread::id() && !rt::IsMainThread())
                    throw rt::InvalidOperationException("This platform service is reached on the main thread only.");
            }
        }

    private:
        std::unique_lock<std::mutex> _lock;
    };
};

} // namespace platform
