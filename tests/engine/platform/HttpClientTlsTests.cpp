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

namespace tw {
namespace {

using namespace std::chrono_literals;

struct OpenSslFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(X509* c) const { X509_free(c); }
    void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
    void operator()(SSL* s) const { SSL_free(s); }
};

// A certificate for 127.0.0.1 that signs itself, made fresh for each test: no system bundle knows
// it, so only a bundle that carries it lets a client through.
struct SelfSigned {
    std::unique_ptr<EVP_PKEY, OpenSslFree> key{EVP_EC_gen("P-256")};
    std::unique_ptr<X509, OpenSslFree> cert{X509_new()};

    SelfSigned() {
        X509* c = cert.get();
        X509_set_version(c, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
        X509_gmtime_adj(X509_getm_notBefore(c), -60);
        X509_gmtime_adj(X509_getm_notAfter(c), 3600);
        X509_set_pubkey(c, key.get());
        X509_NAME* name = X509_get_subject_name(c);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(c, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, c, c, nullptr, nullptr, 0);
        const std::pair<int, const char*> extensions[] = {
            {NID_subject_alt_name, "IP:127.0.0.1"},
            {NID_basic_constraints, "critical,CA:TRUE"},
        };
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
            X509_add_ext(c, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(c, key.get(), EVP_sha256());
    }

    std::string Pem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert.get());
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        std::string pem(data, static_cast<size_t>(n));
        BIO_free(bio);
        return pem;
    }
};

// HTTPS on 127.0.0.1 with one certificate, answering "ok" to every request until it is destroyed.
// A client that refuses the certificate only ends its handshake; the server goes on listening.
class TlsServer {
public:
    explicit TlsServer(const SelfSigned& identity) : ctx_(SSL_CTX_new(TLS_server_method())) {
        SSL_CTX_use_certificate(ctx_.get(), identity.cert.get());
        SSL_CTX_use_PrivateKey(ctx_.get(), identity.key.get());
        fd_ = ListenOnLoopback(port_);
        thread_ = std::thread([this] { Serve(); });
    }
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
            if (poll(&p, 1, 20) <= 0) continue;
            const int conn = accept(fd_, nullptr, nullptr);
            if (conn < 0) continue;
            timeval limit{5, 0};
            setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            std::unique_ptr<SSL, OpenSslFree> ssl(SSL_new(ctx_.get()));
            SSL_set_fd(ssl.get(), conn);
            if (SSL_accept(ssl.get()) == 1) {
                std::string request;
                char buf[1024];
                int n = 0;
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
    return *request;
}

TEST(HttpClientTlsTest, ABundleHandedOverInMemoryDecidesWhichServersAreTrusted) {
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
