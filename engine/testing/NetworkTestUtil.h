#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tw {

// A TCP socket bound to a free port on 127.0.0.1, which goes to `port`. The caller closes it.
inline int BindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// As BindLoopback, and listening: connections complete in the kernel even before any accept.
inline int ListenOnLoopback(int& port) {
    const int fd = BindLoopback(port);
    listen(fd, 8);
    return fd;
}

// A port on 127.0.0.1 that nobody listens on: connections to it are refused at once.
inline int ClosedPort() {
    int port = 0;
    close(BindLoopback(port));
    return port;
}

}  // namespace tw
