// Clients of the console's socket for tests: they run in a thread of their
// own, as a script runs in a process of its own, while the test's main
// thread runs the window's event loop; a plain blocking socket client; and
// tarvo-remote run as a program.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace testsupport {

// Runs script in a thread while this thread processes window events, until
// the script ends (its socket reads and programs have their own limits).
inline void runBeside(const std::function<void()> &script) {
    std::atomic<bool> done{false};
    std::thread t([&] {
        script();
        done = true;
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    t.join();
}

// A blocking client of a Unix socket, for use inside runBeside.
class SocketClient {
  public:
    explicit SocketClient(const QString &path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = path.toLocal8Bit();
        std::strncpy(addr.sun_path, p.constData(), sizeof addr.sun_path - 1);
        if (::connect(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SocketClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SocketClient(const SocketClient &) = delete;
    SocketClient &operator=(const SocketClient &) = delete;

    bool Connected() const { return fd_ >= 0; }

    bool Send(const QByteArray &bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    // The next line without its newline; none on timeout or when closed.
    std::optional<QByteArray> ReadLine(int ms = 30000) {
        QElapsedTimer waited;
        waited.start();
        while (!buffer_.contains('\n')) {
            const int left = ms - int(waited.elapsed());
            if (left <= 0)
                return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                closed_ = true;
                return std::nullopt;
            }
            buffer_.append(chunk, n);
        }
        const qsizetype at = buffer_.indexOf('\n');
        QByteArray line = buffer_.left(at);
        buffer_.remove(0, at + 1);
        return line;
    }

    QJsonObject Request(const QByteArray &json, int ms = 30000) {
        if (!Send(json + '\n'))
            return {};
        const auto line = ReadLine(ms);
        return line ? QJsonDocument::fromJson(*line).object() : QJsonObject{};
    }

    // The server closed the connection (after what it still sent).
    bool ClosedByServer(int ms = 10000) {
        while (!closed_ && ReadLine(ms))
            ;
        return closed_;
    }

  private:
    int fd_ = -1;
    QByteArray buffer_;
    bool closed_ = false;
};

// tarvo-remote's exit status and the reply it printed.
struct ProgramReply {
    int status = -1;
    QJsonObject reply;
    QByteArray output;
};

inline ProgramReply runRemoteProgram(const QString &socket, const QStringList &args,
                                     int ms = 120000) {
    QProcess p;
    p.start(QStringLiteral(TARVO_REMOTE_PROGRAM), QStringList{"--socket", socket} + args);
    ProgramReply r;
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = p.readAllStandardOutput();
    r.reply = QJsonDocument::fromJson(r.output).object();
    return r;
}

}  // namespace testsupport
