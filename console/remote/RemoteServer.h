// The console's end of the remote socket: listens on a Unix socket (mode
// 600, in a folder only this user can enter), accepts connections of this
// user only, cuts what they send into request lines and hands each to the
// request handler, one at a time per connection; the handler answers
// through the line's reply channel, whenever it is done.
//
// Everything runs in the window's thread on Qt's event loop and nothing ever
// waits for a client: reads take what has arrived, writes are buffered, so a
// slow or silent client never holds the window. A client that sends a line
// over the limit gets one error reply and is disconnected; one that does not
// read its replies is disconnected once a megabyte waits for it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "LineReader.h"

class QLocalServer;
class QLocalSocket;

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

class RemoteServer : public QObject {
    Q_OBJECT
  public:
    explicit RemoteServer(RequestHandler handler, QObject *parent = nullptr);
    ~RemoteServer() override;

    // Starts listening at path. A socket left by a console that crashed is
    // replaced; a console listening there already, or a file that is no
    // socket, is left alone and the start fails. Empty when listening,
    // otherwise why not.
    QString Start(const QString &path);
    // Stops listening, closes every connection and removes the socket file.
    void Stop();

    bool Listening() const;
    QString Path() const { return path_; }
    // A socket file was replaced by the last Start.
    bool ReplacedStaleSocket() const { return replacedStale_; }

    // The most connections served at once; more are refused with a reply.
    static constexpr int kMostConnections = 16;
    // Replies a client has not read, at most.
    static constexpr qint64 kMostUnreadBytes = 1024 * 1024;

  private:
    void acceptConnections();

    RequestHandler handler_;
    QLocalServer *server_ = nullptr;
    QString path_;
    bool replacedStale_ = false;
};

// One client: its reader and its request in progress.
class RemoteConnection : public QObject {
    Q_OBJECT
  public:
    RemoteConnection(QLocalSocket *socket, RequestHandler &handler, QObject *parent);

    void SendLine(const QByteArray &line);
    bool Connected() const;
    void Close();

  private:
    void readRequests();
    void handleNext();

    QLocalSocket *socket_;
    RequestHandler &handler_;
    std::unique_ptr<LineReader> reader_;
    bool awaitingReply_ = false;
    bool scheduled_ = false;
};

}  // namespace remote
