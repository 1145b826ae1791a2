#pragma once
// Debian builds its cpp-httplib library with TLS support, and the layout of the classes it shares
// with us depends on that, so the header must see the same switch.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

namespace tw::testing {

// A real HTTP server on 127.0.0.1 for tests: add routes to `routes`, Start() binds a free port and
// serves on its own thread until Stop() or destruction. LocalHttpsServer is the same over TLS,
// made with its certificate and key (SelfSignedCertificate.h).
template <typename Server>
class LocalServer {
public:
    Server routes;

    template <typename... Identity>
    explicit LocalServer(Identity&&... identity) : routes(std::forward<Identity>(identity)...) {}
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer() { Stop(); }

    // False when no port could be bound.
    bool Start() {
        port_ = routes.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { routes.listen_after_bind(); });
        // stop() does nothing to a server that is not running yet, and the listen would then
        // never end: a test that stops at once would hang on the join.
        while (!routes.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void Stop() {
        routes.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    std::string Url(std::string_view path) const {
        const char* scheme = std::is_same_v<Server, httplib::SSLServer> ? "https" : "http";
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

private:
    int port_ = 0;
    std::thread thread_;
};

using LocalHttpServer = LocalServer<httplib::Server>;
using LocalHttpsServer = LocalServer<httplib::SSLServer>;

}  // namespace tw::testing
