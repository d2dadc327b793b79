#include "RemoteServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include "LineReader.h"
#include "RemoteReply.h"
#include "RemoteRequest.h"

namespace remote {

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

// ---- ReplyChannel --------------------------------------------------------

ReplyChannel::ReplyChannel(RemoteConnection *connection) : connection_(connection) {}

ReplyChannel::ReplyChannel(std::function<void(const QByteArray &line)> sink)
    : sink_(std::move(sink)) {}

void ReplyChannel::Send(const QByteArray &line) const {
    if (*sent_)
        return;
    *sent_ = true;
    if (sink_)
        sink_(line);
    else if (connection_)
        connection_->SendLine(line);
}

bool ReplyChannel::Open() const {
    if (*sent_)
        return false;
    return sink_ ? true : connection_ && connection_->Connected();
}

// ---- RemoteServer --------------------------------------------------------

RemoteServer::RemoteServer(RequestHandler handler, QObject *parent)
    : QObject(parent), handler_(std::move(handler)) {}

RemoteServer::~RemoteServer() {
    Stop();
}

QString RemoteServer::fail(StartProblem kind, const QString &why) {
    lastProblem_ = kind;
    return why;
}

QString RemoteServer::Start(const QString &path) {
    Stop();
    replacedStale_ = false;
    lastProblem_ = StartProblem::None;
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    if (name.isEmpty() || name.size() >= static_cast<qsizetype>(sizeof addr.sun_path))
        return fail(StartProblem::Other,
                    QStringLiteral("the socket path %1 is longer than %2 bytes")
                        .arg(path)
                        .arg(sizeof addr.sun_path - 1));
    if (const QString problem = PrepareSocketFolder(path); !problem.isEmpty())
        return fail(StartProblem::Other, problem);
    switch (KindOfPath(path)) {
        case PathKind::Nothing:
            break;
        case PathKind::Other:
            return fail(
                StartProblem::Other,
                QStringLiteral("%1 exists and is not a socket; it is left as it is").arg(path));
        case PathKind::Socket:
            if (SocketAnswers(path))
                return fail(StartProblem::OtherListens,
                            QStringLiteral("another console already listens on %1").arg(path));
            // Left by a console that ended without removing it.
            if (::unlink(name.constData()) != 0 && errno != ENOENT)
                return fail(StartProblem::Other,
                            QStringLiteral("the stale socket %1 cannot be removed: %2")
                                .arg(path, systemError()));
            replacedStale_ = true;
            break;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return fail(StartProblem::Other,
                    QStringLiteral("cannot make a socket: %1").arg(systemError()));
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        const bool taken = errno == EADDRINUSE;
        const QString why = systemError();
        ::close(fd);
        // Another console made it between the look and the bind.
        return taken ? fail(StartProblem::OtherListens,
                            QStringLiteral("another console already listens on %1").arg(path))
                     : fail(StartProblem::Other,
                            QStringLiteral("cannot listen on %1: %2").arg(path, why));
    }
    made_ = IdentityOf(path);
    // The folder is this user's only, so nobody reached the socket before
    // its mode is narrowed.
    if (::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, kMostConnections) != 0) {
        const QString why = systemError();
        ::close(fd);
        if (made_ && IdentityOf(path) == made_)
            ::unlink(name.constData());
        made_.reset();
        return fail(StartProblem::Other,
                    QStringLiteral("cannot listen on %1 privately: %2").arg(path, why));
    }
    listenFd_ = fd;
    path_ = path;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptConnections(); });
    return {};
}

void RemoteServer::Stop() {
    for (RemoteConnection *c : findChildren<RemoteConnection *>(Qt::FindDirectChildrenOnly))
        c->Close();
    if (notifier_) {
        notifier_->setEnabled(false);
        delete notifier_;
        notifier_ = nullptr;
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        // Another console may have taken the path over since (it found this
        // one not answering): its socket stays.
        if (made_ && IdentityOf(path_) == made_)
            ::unlink(QFile::encodeName(path_).constData());
    }
    made_.reset();
    path_.clear();
}

void RemoteServer::acceptConnections() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // Out of descriptors or memory, the connection stays queued and
            // the notifier would fire again at once: it rests a moment.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR &&
                errno != ECONNABORTED) {
                notifier_->setEnabled(false);
                QTimer::singleShot(kAcceptRestMs, this, [this] {
                    if (notifier_)
                        notifier_->setEnabled(true);
                });
            }
            return;  // none waits any more
        }
        auto *socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        const std::optional<uid_t> peer = PeerUser(fd);
        QString refusal;
        if (!peer || *peer != getuid())
            refusal = QStringLiteral("connections from other users are refused");
        else if (findChildren<RemoteConnection *>(Qt::FindDirectChildrenOnly).size() >=
                 kMostConnections)
            refusal = QStringLiteral(
                          "too many connections (at most %1); connections without a request "
                          "are closed after %2 s")
                          .arg(kMostConnections)
                          .arg(idleLimitMs_ / 1000.0);
        if (!refusal.isEmpty()) {
            // The refusal is written and the connection held open a moment,
            // what comes in thrown away: a client that sends its request
            // right after connecting can still send it and read why.
            socket->write(ReplyLine(ErrorObject(refusal), {}));
            socket->flush();
            connect(socket, &QLocalSocket::readyRead, socket, [socket] { socket->readAll(); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(kRefusalGraceMs, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
            continue;
        }
        new RemoteConnection(socket, handler_, idleLimitMs_, this);
    }
}

// ---- RemoteConnection ----------------------------------------------------

RemoteConnection::RemoteConnection(QLocalSocket *socket, RequestHandler &handler, int idleLimitMs,
                                   QObject *parent)
    : QObject(parent),
      socket_(socket),
      handler_(handler),
      reader_(std::make_unique<LineReader>(kMaxRequestBytes)) {
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, [this] { readRequests(); });
    connect(socket_, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    idle_.setSingleShot(true);
    idle_.setInterval(idleLimitMs);
    connect(&idle_, &QTimer::timeout, this, [this] {
        if (!awaitingReply_)
            refuseAndClose(QStringLiteral("the connection is closed after %1 s without a request")
                               .arg(idle_.interval() / 1000.0));
    });
    idle_.start();
    readRequests();  // what arrived with the connection
}

bool RemoteConnection::Connected() const {
    return !closing_ && socket_->state() == QLocalSocket::ConnectedState;
}

void RemoteConnection::Close() {
    closing_ = true;
    idle_.stop();
    socket_->abort();
    deleteLater();
}

void RemoteConnection::refuseAndClose(const QString &why) {
    if (closing_)
        return;
    closing_ = true;
    idle_.stop();
    // Nothing more is read: what the client still sends waits in the
    // system's buffer, not in the console, until the connection is gone.
    socket_->setReadBufferSize(1);
    socket_->write(ReplyLine(ErrorObject(why), {}));
    socket_->disconnectFromServer();
}

void RemoteConnection::readRequests() {
    if (closing_ || reader_->Overflowed())
        return;
    if (!reader_->Append(socket_->readAll())) {
        // The start of the next request cannot be found again.
        refuseAndClose(QStringLiteral("the request is longer than %1 bytes").arg(kMaxRequestBytes));
        return;
    }
    if (reader_->Pending() > RemoteServer::kMostQueuedBytes) {
        refuseAndClose(QStringLiteral("more than %1 bytes of requests wait on this connection "
                                      "behind the one being answered; it is closed")
                           .arg(RemoteServer::kMostQueuedBytes));
        return;
    }
    scheduleNext();
}

void RemoteConnection::scheduleNext() {
    // Requests run from the event loop, never inside the socket's own
    // signal: a handler that waits in a loop of window events must not keep
    // this connection from being read.
    if (!scheduled_ && !awaitingReply_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] { handleNext(); });
    }
}

void RemoteConnection::handleNext() {
    scheduled_ = false;
    if (awaitingReply_ || !Connected())
        return;
    const std::optional<QByteArray> line = reader_->NextLine();
    if (!line)
        return;
    awaitingReply_ = true;
    idle_.stop();
    handler_(*line, ReplyChannel(this));
}

void RemoteConnection::SendLine(const QByteArray &line) {
    awaitingReply_ = false;
    if (!Connected())
        return;
    socket_->write(line);
    socket_->flush();
    if (socket_->bytesToWrite() > RemoteServer::kMostUnreadBytes) {
        Close();  // a client that does not read its replies
        return;
    }
    idle_.start();
    scheduleNext();
}

}  // namespace remote
