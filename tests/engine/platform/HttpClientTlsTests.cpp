/*
 * Checks that the HTTP client accepts a TLS server only when the certificate bundle in its
 * settings vouches for it. A loopback server with a self-signed certificate runs on its own
 * thread, while the test thread makes one GET per case and drains a queue until the request is
 * done. The cases share the server, but each gets a new client, so no client state carries over
 * between them.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/HttpClient.h"
#include "engine/testing/NetworkTestUtil.h"
#include "engine/testing/SelfSignedCertificate.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

struct OpenSslFree {
    void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
    void operator()(SSL* s) const { SSL_free(s); }
};

using SelfSigned = testing::SelfSignedCertificate;

// HTTPS on 127.0.0.1 with one certificate, answering "ok" to every request until it is destroyed.
// A client that refuses the certificate only ends its handshake; the server goes on listening.
class TlsServer {
public:
    // The thread starts last because Serve reads ctx_ and fd_ without a lock.
    explicit TlsServer(const SelfSigned& identity) : ctx_(SSL_CTX_new(TLS_server_method())) {
        SSL_CTX_use_certificate(ctx_.get(), identity.cert.get());
        SSL_CTX_use_PrivateKey(ctx_.get(), identity.key.get());
        fd_ = ListenOnLoopback(port_);
        thread_ = std::thread([this] { Serve(); });
    }
    // Joining before the close keeps Serve from polling a closed descriptor.
    ~TlsServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/table.json"; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit bounds how long a stop goes unnoticed. Blocking in accept instead
            // would hang the destructor's join once no more clients come.
            if (poll(&p, 1, 20) <= 0) continue;
            const int conn = accept(fd_, nullptr, nullptr);
            if (conn < 0) continue;
            // One thread serves all connections, so a client that connects and goes quiet may hold
            // up a read for 5 seconds at most.
            timeval limit{5, 0};
            setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            std::unique_ptr<SSL, OpenSslFree> ssl(SSL_new(ctx_.get()));
            SSL_set_fd(ssl.get(), conn);
            if (SSL_accept(ssl.get()) == 1) {
                std::string request;
                char buf[1024];
                int n = 0;
                // The request may arrive in pieces, so they are joined until the blank line that
                // ends the headers.
                while (request.find("\r\n\r\n") == std::string::npos &&
                       (n = SSL_read(ssl.get(), buf, sizeof buf)) > 0)
                    request.append(buf, static_cast<size_t>(n));
                const std::string reply =
                    "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                SSL_write(ssl.get(), reply.data(), static_cast<int>(reply.size()));
                SSL_shutdown(ssl.get());
            }
            close(conn);
        }
    }

    std::unique_ptr<SSL_CTX, OpenSslFree> ctx_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The 20 s deadline is twice the total timeout, so the client can report its own timeout first. If
// the deadline still passes, the returned copy has isDone false and the caller's ASSERT_TRUE
// fails.
HttpRequest GetOnce(HttpSettings settings, const std::string& url) {
    settings.connectTimeoutMs = 2000;
    settings.totalTimeoutMs = 10000;
    MainThreadQueue queue;
    HttpClient client(queue, settings);
    auto request = client.Get(url);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!request->isDone && std::chrono::steady_clock::now() < deadline) {
        queue.Drain();
        std::this_thread::sleep_for(1ms);
    }
    // A copy is returned because the client and the queue end with this function.
    return *request;
}

TEST(HttpClientTlsTest, ABundleHandedOverInMemoryDecidesWhichServersAreTrusted) {
    // Both certificates are self-signed, so neither can vouch for the other.
    const SelfSigned server, stranger;
    TlsServer https(server);
    struct Case {
        const char* name;
        std::string pem;
        std::string path;
        bool trusted;
    };
    const Case cases[] = {
        {"the server's own certificate", server.Pem(), "", true},
        {"the text wins over a path", server.Pem(), "/nonexistent/ca.pem", true},
        {"another certificate", stranger.Pem(), "", false},
        {"no bundle: the system's, which does not know it", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpSettings s;
        s.caBundlePem = c.pem;
        s.caBundlePath = c.path;
        const HttpRequest r = GetOnce(s, https.Url());
        ASSERT_TRUE(r.isDone);
        EXPECT_EQ(r.isNetworkError, !c.trusted) << r.error;
        EXPECT_EQ(r.body, c.trusted ? "ok" : "");
    }
}

}  // namespace
}  // namespace tw
