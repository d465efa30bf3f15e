#include "engine/testing/LoopbackHttpServer.h"

#include "runtime/Exceptions.h"
#include "runtime/InFlight.h"

#include <arpa/inet.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace engine::testing {

namespace {

// A self-signed certificate for 127.0.0.1 on a fresh P-256 key, valid for a day.
struct Certificate {
    std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, &X509_free};
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
};

Certificate MakeLoopbackCertificate() {
    Certificate made;
    made.key.reset(EVP_EC_gen("P-256"));
    made.cert.reset(X509_new());
    if (!made.key || !made.cert) throw rt::IOException("No key or certificate for the loopback server.");
    X509* cert = made.cert.get();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, made.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (!extension) throw rt::IOException("No certificate extension for the loopback server.");
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    if (X509_sign(cert, made.key.get(), EVP_sha256()) <= 0) throw rt::IOException("The loopback certificate was not signed.");
    return made;
}

std::string PemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(length));
    BIO_free(bio);
    return pem;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Scheme scheme) : _scheme(scheme) {
    if (scheme == Scheme::Http) {
        _server = std::make_unique<httplib::Server>();
        return;
    }
    auto certificate = MakeLoopbackCertificate();
    _certificatePem = PemOf(certificate.cert.get());
    // The server takes its own references.
    _server = std::make_unique<httplib::SSLServer>(certificate.cert.get(), certificate.key.get());
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Start() {
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw rt::IOException("The loopback server could not bind a port.");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) throw rt::TimeoutException("The loopback server did not start.");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LoopbackHttpServer::Stop() {
    Release();
    if (_thread.joinable()) {
        _server->stop();
        _thread.join();
    }
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return std::string(_scheme == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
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
