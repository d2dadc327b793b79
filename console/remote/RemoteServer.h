// The console's end of the remote socket: listens on a Unix socket (mode
// 600, in a folder only this user can enter), accepts connections of this
// user only, cuts what they send into request lines and hands each to the
// request handler, one at a time per connection; the handler answers
// through the line's reply channel, whenever it is done.
//
// Everything runs in the window's thread on Qt's event loop and nothing ever
// waits for a client: reads take what has arrived, writes are buffered, so a
// slow or silent client never holds the window. Every client is bounded:
//  - a line over the request limit gets one error reply and the connection
//    is closed (the start of the next request cannot be found again);
//  - at most kMostQueuedBytes may wait unhandled behind a pending request;
//    more gets one error reply and the connection is closed;
//  - one that does not read its replies is closed once a megabyte waits;
//  - one without a request pending that sends no whole request within the
//    idle limit gets one error reply and is closed, so silent clients cannot
//    take every place for good.
// The socket file is removed at the end only while it is still the one this
// server made: a console that took the path over keeps its socket.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "LineReader.h"
#include "SocketPath.h"

class QLocalSocket;
class QSocketNotifier;

namespace remote {

class RemoteConnection;

// Where one request's reply goes. Copies go to the same connection; a reply
// after the connection closed goes nowhere.
class ReplyChannel {
  public:
    ReplyChannel() = default;
    explicit ReplyChannel(RemoteConnection *connection);
    // Replies handed to a function (requests made inside this process).
    explicit ReplyChannel(std::function<void(const QByteArray &line)> sink);

    // Sends the reply line; later calls do nothing.
    void Send(const QByteArray &line) const;
    // The client is still connected and has not been answered.
    bool Open() const;

  private:
    QPointer<RemoteConnection> connection_;
    std::function<void(const QByteArray &line)> sink_;
    std::shared_ptr<bool> sent_ = std::make_shared<bool>(false);
};

using RequestHandler = std::function<void(const QByteArray &line, const ReplyChannel &reply)>;

// Why Start failed, when it did.
enum class StartProblem {
    None,
    OtherListens,  // another console answers at the path: it may be taken over when it ends
    Other,         // the folder, a file that is no socket, the system refused
};

class RemoteServer : public QObject {
    Q_OBJECT
  public:
    explicit RemoteServer(RequestHandler handler, QObject *parent = nullptr);
    ~RemoteServer() override;

    // Starts listening at path. A socket left by a console that ended
    // without removing it is replaced; a console listening there already,
    // or a file that is no socket, is left alone and the start fails. Empty
    // when listening, otherwise why not (LastProblem says which kind).
    QString Start(const QString &path);
    // Stops listening, closes every connection and removes the socket file
    // when it is still the one Start made.
    void Stop();

    bool Listening() const { return listenFd_ >= 0; }
    QString Path() const { return path_; }
    StartProblem LastProblem() const { return lastProblem_; }
    // A socket file was replaced by the last Start.
    bool ReplacedStaleSocket() const { return replacedStale_; }

    // How long a connection without a request pending may stay without
    // sending a whole request (tests shorten it).
    void SetIdleLimit(int ms) { idleLimitMs_ = ms; }
    int IdleLimit() const { return idleLimitMs_; }

    // The most connections served at once; more are refused with a reply.
    static constexpr int kMostConnections = 16;
    // Replies a client has not read, at most.
    static constexpr qint64 kMostUnreadBytes = 1024 * 1024;
    // Request bytes that may wait unhandled on one connection, at most.
    static constexpr qint64 kMostQueuedBytes = 1024 * 1024;
    static constexpr int kDefaultIdleLimitMs = 30000;
    // How long a refused connection is held open for its client to read why.
    static constexpr int kRefusalGraceMs = 1000;
    // A pause in accepting after the system refused a connection (no
    // descriptor or memory left).
    static constexpr int kAcceptRestMs = 100;

  private:
    void acceptConnections();
    QString fail(StartProblem kind, const QString &why);

    RequestHandler handler_;
    int listenFd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    QString path_;
    std::optional<FileIdentity> made_;  // the socket file Start made
    StartProblem lastProblem_ = StartProblem::None;
    bool replacedStale_ = false;
    int idleLimitMs_ = kDefaultIdleLimitMs;
};

// One client: its reader and its request in progress.
class RemoteConnection : public QObject {
    Q_OBJECT
  public:
    RemoteConnection(QLocalSocket *socket, RequestHandler &handler, int idleLimitMs,
                     QObject *parent);

    void SendLine(const QByteArray &line);
    bool Connected() const;
    void Close();

  private:
    void readRequests();
    void handleNext();
    void scheduleNext();
    // One error line, then the connection ends.
    void refuseAndClose(const QString &why);

    QLocalSocket *socket_;
    RequestHandler &handler_;
    std::unique_ptr<LineReader> reader_;
    QTimer idle_;
    bool awaitingReply_ = false;
    bool scheduled_ = false;
    bool closing_ = false;
};

}  // namespace remote
