/*
 * Runs an httplib server on its own thread so that web requests in tests meet real sockets. The
 * constructor picks the plain or the TLS server, Start binds and launches the listening thread,
 * and Stop frees waiting handlers before it joins that thread. Handlers and the test share
 * _isReleased under _mutex, signalled through _released. PumpFramesUntil joins the two time
 * scales: it steps the engine's fixed frames while the network works in real time.
 */
#include "engine/testing/LoopbackHttpServer.h"

#include "engine/LoopbackCertificate.h"
#include "runtime/Exceptions.h"
#include "runtime/InFlight.h"

#include <arpa/inet.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace engine::testing {

namespace {

template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype(Free)>;

// The PEM texts as the objects the server takes.
std::pair<Owned<X509, X509_free>, Owned<EVP_PKEY, EVP_PKEY_free>> Parse(const engine::LoopbackCertificate& made) {
    // A memory BIO reads the PEM text in place, so the strings in made must live until parsing is
    // done; the parsed objects no longer need them.
    BIO* certificate = BIO_new_mem_buf(made.certificatePem.data(), static_cast<int>(made.certificatePem.size()));
    BIO* key = BIO_new_mem_buf(made.keyPem.data(), static_cast<int>(made.keyPem.size()));
    Owned<X509, X509_free> cert(PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr), &X509_free);
    Owned<EVP_PKEY, EVP_PKEY_free> privateKey(PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr), &EVP_PKEY_free);
    BIO_free(certificate);
    BIO_free(key);
    // Checked only after both BIOs are freed, so the throw leaks nothing; Owned frees whichever
    // object did parse.
    if (!cert || !privateKey) throw rt::IOException("The loopback certificate does not read back.");
    return {std::move(cert), std::move(privateKey)};
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Scheme scheme) : _scheme(scheme) {
    if (scheme == Scheme::Http) {
        _server = std::make_unique<httplib::Server>();
        return;
    }
    auto made = engine::LoopbackCertificate::Make(1);
    _certificatePem = made.certificatePem;
    auto [cert, key] = Parse(made);
    // The server takes its own references.
    _server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Start() {
    // Binding happens on the calling thread, so _port is known and a failure throws here rather
    // than inside the server thread.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw rt::IOException("The loopback server could not bind a port.");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits until the listening loop reports that it runs, for up to 5 seconds.
    while (!_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) throw rt::TimeoutException("The loopback server did not start.");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LoopbackHttpServer::Stop() {
    // Release comes first: a handler still held would otherwise keep the join waiting until its
    // own time limit.
    Release();
    // Not joinable before Start or after an earlier Stop, so repeated calls, including the
    // destructor's, do nothing more here.
    if (_thread.joinable()) {
        _server->stop();
        _thread.join();
    }
}

// The port is 0 until Start has bound one. The path is appended as it is and needs its leading
// slash.
std::string LoopbackHttpServer::Url(const std::string& path) const {
    return std::string(_scheme == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
}

void LoopbackHttpServer::HoldUntilReleased(double maxSeconds) {
    // Held on purpose: the engine's clock does not wait for this reply.
    auto held = rt::InFlightWork::HoldOnPurpose();
    std::unique_lock lock(_mutex);
    // The predicate covers a Release that came before the wait as well as spurious wake-ups.
    // Nothing sets _isReleased back, so after one Release later holds return at once.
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
    // Port 0 asks the system to pick a free one; getsockname then tells which it picked.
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

// The condition is checked before the deadline, so one that already holds runs no frame. Each pass
// sleeps at least 2 ms and advances the engine by 1/60 s: 10 real seconds allow at most about 5000
// frames, or 83 seconds of game time.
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
