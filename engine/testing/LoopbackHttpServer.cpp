#include "engine/testing/LoopbackHttpServer.h"

#include "runtime/Exceptions.h"
#include "runtime/InFlight.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace engine::testing {

LoopbackHttpServer::LoopbackHttpServer() = default;

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Start() {
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw rt::IOException("The loopback server could not bind a port.");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) throw rt::TimeoutException("The loopback server did not start.");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LoopbackHttpServer::Stop() {
    Release();
    if (_thread.joinable()) {
        _server.stop();
        _thread.join();
    }
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LoopbackHttpServer::HoldUntilReleased(double maxSeconds) {
    // Held on purpose: the engine's clock does not wait for this reply.
    auto held = rt::InFlightWork::HoldOnPurpose();
    std::unique_lock lock(_mutex);
    _released.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return _isReleased; });
}

void LoopbackHttpServer::Release() {
    {
        std::lock_guard lock(_mutex);
        _isReleased = true;
    }
    _released.notify_all();
}

int LoopbackHttpServer::UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw rt::IOException("No socket for a free port.");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    if (port == 0) throw rt::IOException("No free port.");
    return port;
}

bool PumpFramesUntil(EngineFixture& fx, const std::function<bool()>& condition, double maxSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        fx.Frame();
    }
    return true;
}

} // namespace engine::testing
