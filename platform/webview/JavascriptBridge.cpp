#include "platform/webview/JavascriptBridge.h"

#include <cstdio>

namespace platform::webview {

JavascriptBridge::JavascriptBridge(std::shared_ptr<IJavascriptProxy> proxy)
    : _proxy(std::move(proxy)), _thread([this] { Run(); }) {}

JavascriptBridge::~JavascriptBridge() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
    // Messages never handed over end their tickets here, outside the lock.
}

void JavascriptBridge::Post(std::string message) {
    Pending pending{std::move(message), rt::InFlightWork::Begin()};
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _pending.push_back(std::move(pending));
    }
    _wake.notify_one();
}

void JavascriptBridge::Run() {
    for (;;) {
        Pending next;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
            if (_stopping) return;
            next = std::move(_pending.front());
            _pending.pop_front();
        }
        try {
            if (_proxy) _proxy->PostMessage(next.message);
        } catch (const std::exception& e) {
            // Nothing on this thread may reach the engine; the device's bridge would drop it too.
            std::fprintf(stderr, "JavascriptBridge: the proxy failed: %s\n", e.what());
        }
        next.ticket.End();
    }
}

} // namespace platform::webview
