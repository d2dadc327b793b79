/*
 * Runs the simulation's end of the control socket on a background thread. The constructor makes a
 * wake pipe, binds and listens on a Unix socket at path_, then starts serve. serve polls the
 * listening socket and the pipe, and handles one client at a time: one line in, one reply out. The
 * destructor writes a byte into the pipe to stop that loop, joins the thread, then removes the
 * socket file only while its inode is still the one bound here. If the pipe or listen fails, no
 * thread is started.
 */
#include "control_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "control_commands.h"
#include "control_socket.h"
#include "simulation.h"

namespace lumopci {

ControlServer::ControlServer(Simulation &sim, std::string path)
    : sim_(sim), path_(std::move(path)) {
    // On failure no thread starts; the destructor then closes only descriptors that were opened
    // (those 0 or above).
    if (::pipe2(wakeFds_, O_CLOEXEC) != 0)
        return;
    if (!listen())
        return;
    thread_ = std::thread([this] { serve(); });
}

ControlServer::~ControlServer() {
    if (thread_.joinable()) {
        const char stop = 's';
        // The byte makes poll in serve return with an event on the pipe's read end, so join does
        // not block forever.
        [[maybe_unused]] const ssize_t n = ::write(wakeFds_[1], &stop, 1);
        thread_.join();
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        // Another simulation may have taken the path over after a stale check.
        struct stat st {};
        // Unlinking by path alone could remove a socket that another simulation bound after this
        // one.
        if (::stat(path_.c_str(), &st) == 0 && st.st_ino == socketInode_)
            ::unlink(path_.c_str());
    }
    for (int fd : wakeFds_)
        if (fd >= 0)
            ::close(fd);
}

bool ControlServer::listen() {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL.
    if (path_.size() >= sizeof addr.sun_path) {
        std::fprintf(stderr, "lumopci: control socket path too long: %s\n", path_.c_str());
        return false;
    }
    std::strcpy(addr.sun_path, path_.c_str());
    // A socket left by a simulation that is still running stays its own; one
    // left by a crashed process is replaced.
    std::string ignored;
    // A path that answers ping belongs to a live simulation and is left alone. One that does not
    // answer is unlinked, because bind fails with EADDRINUSE on an existing file.
    if (::access(path_.c_str(), F_OK) == 0) {
        if (controlRequest(path_, "ping", ignored)) {
            std::fprintf(stderr, "lumopci: another simulation owns %s; no control socket\n",
                         path_.c_str());
            return false;
        }
        ::unlink(path_.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The 0600 mode limits connections to the owner, and a backlog of 4 covers a few clients
    // waiting while one is answered.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::chmod(path_.c_str(), 0600) != 0 || ::listen(fd, 4) != 0) {
        std::fprintf(stderr, "lumopci: cannot open control socket %s: %s\n", path_.c_str(),
                     std::strerror(errno));
        ::close(fd);
        return false;
    }
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0)
        socketInode_ = st.st_ino;
    listenFd_ = fd;
    return true;
}

void ControlServer::serve() {
    for (;;) {
        // The poll set is rebuilt on every pass because poll writes into revents.
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the pipe, including a hangup, ends the loop.
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Clients are answered one after another, so a slow client holds up the others for at most
        // the read timeout in answer.
        answer(client);
        ::close(client);
    }
}

void ControlServer::answer(int client) {
    std::string request;
    char c = 0;
    // A request is cut at 256 bytes and then answered as it stands. Each byte waits at most 1 s; a
    // timeout, an error or an end of input before the newline closes the client without a reply.
    while (request.size() < 256) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0 || ::read(client, &c, 1) != 1)
            return;
        if (c == '\n')
            break;
        request += c;
    }
    const std::string reply = handle(sim_, request);
    size_t sent = 0;
    while (sent < reply.size()) {
        // MSG_NOSIGNAL turns a client that has already gone into a send error instead of a
        // SIGPIPE.
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

std::string ControlServer::handle(Simulation &sim, const std::string &request) {
    return answerControlRequest(sim, request);
}

}  // namespace lumopci
