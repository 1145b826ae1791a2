#pragma once
// Debian builds its cpp-httplib library with TLS support, and the layout of the classes it shares
// with us depends on that, so the header must see the same switch.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace tw::testing {

// A real HTTP server on 127.0.0.1 for tests: add routes to `routes`, Start() binds a free port and
// serves on its own thread until Stop() or destruction.
class LocalHttpServer {
public:
    httplib::Server routes;

    LocalHttpServer() = default;
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;
    ~LocalHttpServer() { Stop(); }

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
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

private:
    int port_ = 0;
    std::thread thread_;
};

}  // namespace tw::testing
