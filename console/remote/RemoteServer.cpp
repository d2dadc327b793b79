#include "RemoteServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "LineReader.h"
#include "RemoteReply.h"
#include "RemoteRequest.h"
#include "SocketPath.h"

namespace remote {

namespace {

// Whether a console answers at path: a connection is taken there.
bool someoneListens(const QString &path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool answered = probe.waitForConnected(1000);
    probe.abort();
    return answered;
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

QString RemoteServer::Start(const QString &path) {
    Stop();
    replacedStale_ = false;
    if (const QString problem = PrepareSocketFolder(path); !problem.isEmpty())
        return problem;
    switch (KindOfPath(path)) {
        case PathKind::Nothing:
            break;
        case PathKind::Other:
            return QStringLiteral("%1 exists and is not a socket; it is left as it is").arg(path);
        case PathKind::Socket:
            if (someoneListens(path))
                return QStringLiteral("another console already listens on %1").arg(path);
            // Left by a console that ended without removing it.
            if (!QFile::remove(path))
                return QStringLiteral("the stale socket %1 cannot be removed").arg(path);
            replacedStale_ = true;
            break;
    }
    server_ = new QLocalServer(this);
    server_->setMaxPendingConnections(kMostConnections);
    if (!server_->listen(path)) {
        const QString why = server_->errorString();
        delete server_;
        server_ = nullptr;
        return QStringLiteral("cannot listen on %1: %2").arg(path, why);
    }
    // The folder is this user's only, so nobody reached the socket before
    // its mode is narrowed.
    if (::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) != 0) {
        Stop();
        return QStringLiteral("cannot make %1 private to this user").arg(path);
    }
    path_ = path;
    connect(server_, &QLocalServer::newConnection, this, [this] { acceptConnections(); });
    return {};
}

void RemoteServer::Stop() {
    for (RemoteConnection *c : findChildren<RemoteConnection *>(Qt::FindDirectChildrenOnly))
        c->Close();
    if (server_) {
        server_->close();  // removes the socket file
        delete server_;
        server_ = nullptr;
    }
    path_.clear();
}

bool RemoteServer::Listening() const {
    return server_ && server_->isListening();
}

void RemoteServer::acceptConnections() {
    while (QLocalSocket *socket = server_ ? server_->nextPendingConnection() : nullptr) {
        const std::optional<uid_t> peer = PeerUser(socket->socketDescriptor());
        QString refusal;
        if (!peer || *peer != getuid())
            refusal = QStringLiteral("connections from other users are refused");
        else if (findChildren<RemoteConnection *>(Qt::FindDirectChildrenOnly).size() >=
                 kMostConnections)
            refusal = QStringLiteral("too many connections (at most %1)").arg(kMostConnections);
        if (!refusal.isEmpty()) {
            socket->write(ReplyLine(ErrorObject(refusal), {}));
            socket->disconnectFromServer();
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (socket->state() == QLocalSocket::UnconnectedState)
                socket->deleteLater();
            continue;
        }
        new RemoteConnection(socket, handler_, this);
    }
}

// ---- RemoteConnection ----------------------------------------------------

RemoteConnection::RemoteConnection(QLocalSocket *socket, RequestHandler &handler, QObject *parent)
    : QObject(parent),
      socket_(socket),
      handler_(handler),
      reader_(std::make_unique<LineReader>(kMaxRequestBytes)) {
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, [this] { readRequests(); });
    connect(socket_, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    readRequests();  // what arrived with the connection
}

bool RemoteConnection::Connected() const {
    return socket_->state() == QLocalSocket::ConnectedState;
}

void RemoteConnection::Close() {
    socket_->abort();
    deleteLater();
}

void RemoteConnection::readRequests() {
    if (reader_->Overflowed())
        return;
    if (!reader_->Append(socket_->readAll())) {
        // The start of the next request cannot be found again.
        socket_->write(ReplyLine(
            ErrorObject(
                QStringLiteral("the request is longer than %1 bytes").arg(kMaxRequestBytes)),
            {}));
        socket_->disconnectFromServer();
        return;
    }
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
    if (!scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] { handleNext(); });
    }
}

}  // namespace remote
