/*
 * Holds the client side of the control socket. controlSocketPath chooses where the socket lives
 * from the environment. controlRequest connects to it, sends one request line and collects
 * everything the server writes until it closes the connection.
 */
#include "control_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lumopci {

std::string controlSocketPath() {
    // A variable that is set but empty counts as unset.
    if (const char *p = std::getenv("LUMOPCI_CONTROL"); p && *p)
        return p;
    if (const char *d = std::getenv("XDG_RUNTIME_DIR"); d && *d)
        return std::string(d) + "/lumopci.sock";
    // The user id in the name keeps the sockets of different users apart.
    return "/tmp/lumopci-" + std::to_string(::getuid()) + ".sock";
}

bool controlRequest(const std::string &path, const std::string &request, std::string &reply) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) {
        reply = "socket path too long: " + path;
        return false;
    }
    std::strcpy(addr.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        reply = std::string("cannot create socket: ") + std::strerror(errno);
        return false;
    }
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        reply = "no simulation at " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    const std::string line = request + "\n";
    // A short send counts as a failure, like an error.
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
        reply = "cannot send the request";
        ::close(fd);
        return false;
    }
    reply.clear();
    char buf[4096];
    // Each wait for data lasts at most 5 s. A timeout throws away any partial reply, while a read
    // of 0, when the server closes, ends a complete reply.
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) {
            reply = "the simulation did not answer";
            ::close(fd);
            return false;
        }
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        reply.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace lumopci
