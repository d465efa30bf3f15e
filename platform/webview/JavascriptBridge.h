#pragma once
// The native side of a view's JavaScript bridge: a thread of its own that hands each page message to
// the app's proxy, as the device's bridge thread does. A message counts as work in flight from the
// moment the page posts it until the proxy has taken it, so on the fixed step the next frame sees what
// the proxy posted. The thread ends (and joins) when the bridge goes.
#include "platform/webview/IWebView.h"
#include "runtime/InFlight.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::webview {

class JavascriptBridge {
public:
    explicit JavascriptBridge(std::shared_ptr<IJavascriptProxy> proxy);
    ~JavascriptBridge();
    JavascriptBridge(const JavascriptBridge&) = delete;
    JavascriptBridge& operator=(const JavascriptBridge&) = delete;

    // Any thread: the page posted a message.
    void Post(std::string message);

private:
    struct Pending {
        std::string message;
        rt::InFlightWork::Ticket ticket;
    };
    void Run();

    // Set once, read by the bridge thread only after it started.
    const std::shared_ptr<IJavascriptProxy> _proxy;
    // Written by the posting thread and the bridge thread under the mutex.
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Pending> _pending;
    bool _stopping = false;
    std::thread _thread; // last: starts once the rest exists
};

} // namespace platform::webview
