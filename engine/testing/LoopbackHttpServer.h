#pragma once
// A real HTTP server on 127.0.0.1 (a free port chosen by the system) for web-request tests. Routes are
// added through server() before Start; Stop (also at destruction) releases handlers that wait on
// HoldUntilReleased and joins the server thread. The https form serves under a certificate for
// 127.0.0.1 made for it alone; a client trusts it through CertificatePem() (WebRequest's trusted
// certificates), with verification on.
//
//   engine::testing::LoopbackHttpServer http;
//   http.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
//       res.set_content("hello", "text/plain");
//   });
//   http.Start();
//   auto request = engine::WebRequest::Get(http.Url("/hello"));
#include "engine/testing/EngineFixture.h"

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine::testing {

class LoopbackHttpServer {
public:
    enum class Scheme { Http, Https };
    explicit LoopbackHttpServer(Scheme scheme = Scheme::Http);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& server() { return *_server; }
    // The https form's certificate (PEM); empty for http.
    const std::string& CertificatePem() const { return _certificatePem; }
    // Binds and starts listening; returns once the server answers.
    void Start();
    void Stop();
    int port() const { return _port; }
    std::string Url(const std::string& path) const;

    // For slow handlers: blocks the handler until Release (or Stop), at most the given seconds.
    void HoldUntilReleased(double maxSeconds);
    void Release();

    // A port on 127.0.0.1 where nothing listens (bound once, then closed).
    static int UnusedPort();

private:
    Scheme _scheme;
    std::string _certificatePem;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _isReleased = false;
};

// Runs frames (with a short real sleep between them, since the network runs in real time) until the
// condition holds or the real time runs out; false on time-out.
bool PumpFramesUntil(EngineFixture& fx, const std::function<bool()>& condition, double maxSeconds = 10.0);

} // namespace engine::testing
