// The socket server with a stand-in request handler: the socket's mode and
// place, a stale socket, a second console, and clients that are silent,
// send too much or never read.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>

#include "RemoteClientSupport.h"
#include "remote/RemoteReply.h"
#include "remote/RemoteRequest.h"
#include "remote/RemoteServer.h"

using namespace remote;
using testsupport::runBeside;
using testsupport::SocketClient;

namespace {

// Answers {"echo": the command}; "slow" is answered 300 ms later.
RequestHandler echo() {
    return [](const QByteArray &line, const ReplyChannel &reply) {
        const ParsedRequest p = ParseRequestLine(line);
        QJsonObject o;
        if (!p.request) {
            reply.Send(ReplyLine(ErrorObject(p.error), p.id));
            return;
        }
        o.insert("echo", CommandWord(p.request->command));
        reply.Send(ReplyLine(o, p.id));
    };
}

class Server : public ::testing::Test {
  protected:
    QString socket() const { return dir.filePath("run/tarvo.sock"); }
    QTemporaryDir dir;
};

mode_t modeOf(const QString &path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

TEST_F(Server, ListensOnASocketOnlyItsUserMayUseAndRemovesItAtTheEnd) {
    RemoteServer server(echo());
    ASSERT_EQ(server.Start(socket()), "");
    EXPECT_TRUE(server.Listening());
    EXPECT_TRUE(S_ISSOCK(modeOf(socket())));
    EXPECT_EQ(modeOf(socket()) & 07777, 0600u);
    EXPECT_EQ(modeOf(dir.filePath("run")) & 07777, 0700u);
    QJsonObject reply;
    runBeside([&] {
        SocketClient c(socket());
        reply = c.Request(R"({"command":"status","id":5})");
    });
    EXPECT_EQ(reply["echo"].toString(), "status");
    EXPECT_EQ(reply["id"].toInt(), 5);
    server.Stop();
    EXPECT_FALSE(QFile::exists(socket()));
}

// A socket file left by a console that crashed: bound, never removed.
void leaveStaleSocket(const QString &path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0700);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
}

TEST_F(Server, ReplacesTheSocketOfAConsoleThatCrashed) {
    leaveStaleSocket(socket());
    ASSERT_TRUE(S_ISSOCK(modeOf(socket())));
    RemoteServer server(echo());
    ASSERT_EQ(server.Start(socket()), "");
    EXPECT_TRUE(server.ReplacedStaleSocket());
    EXPECT_EQ(modeOf(socket()) & 07777, 0600u);
    QJsonObject reply;
    runBeside([&] { reply = SocketClient(socket()).Request(R"({"command":"view"})"); });
    EXPECT_EQ(reply["echo"].toString(), "view");
}

TEST_F(Server, LeavesASecondConsoleWithoutAServerAndTheFirstAnswering) {
    RemoteServer first(echo());
    ASSERT_EQ(first.Start(socket()), "");
    RemoteServer second(echo());
    const QString why = second.Start(socket());
    EXPECT_TRUE(why.contains("another console already listens")) << why.toStdString();
    EXPECT_FALSE(second.Listening());
    QJsonObject reply;
    runBeside([&] { reply = SocketClient(socket()).Request(R"({"command":"arm"})"); });
    EXPECT_EQ(reply["echo"].toString(), "arm");
}

TEST_F(Server, NeverRemovesAFileThatIsNoSocket) {
    QDir().mkpath(dir.filePath("run"));
    ::chmod(QFile::encodeName(dir.filePath("run")).constData(), 0700);
    QFile f(socket());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("notes");
    f.close();
    RemoteServer server(echo());
    EXPECT_TRUE(server.Start(socket()).contains("is not a socket"));
    QFile back(socket());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "notes");
}

TEST_F(Server, RefusesAFolderOtherUsersCanEnter) {
    QDir().mkpath(dir.filePath("run"));
    ::chmod(QFile::encodeName(dir.filePath("run")).constData(), 0711);
    RemoteServer server(echo());
    EXPECT_TRUE(server.Start(socket()).contains("other users can enter"));
    EXPECT_FALSE(QFile::exists(socket()));
}

TEST_F(Server, AnswersOthersWhileOneClientIsSilentHalfWayThroughARequest) {
    RemoteServer server(echo());
    ASSERT_EQ(server.Start(socket()), "");
    QJsonObject first, second, late;
    runBeside([&] {
        SocketClient silent(socket());
        ASSERT_TRUE(silent.Send(R"({"command":"sta)"));  // and then nothing
        SocketClient idle(socket());                     // connected, never sends
        SocketClient other(socket());
        first = other.Request(R"({"command":"status"})");
        second = other.Request(R"({"command":"stop"})");
        // The silent one finishes its request at last and is answered too.
        ASSERT_TRUE(silent.Send("tus\"}\n"));
        const auto line = silent.ReadLine();
        ASSERT_TRUE(line.has_value());
        late = QJsonDocument::fromJson(*line).object();
    });
    EXPECT_EQ(first["echo"].toString(), "status");
    EXPECT_EQ(second["echo"].toString(), "stop");
    EXPECT_EQ(late["echo"].toString(), "status");
}

TEST_F(Server, AnswersPipelinedRequestsInOrder) {
    RemoteServer server(echo());
    ASSERT_EQ(server.Start(socket()), "");
    std::vector<QByteArray> lines;
    runBeside([&] {
        SocketClient c(socket());
        c.Send("{\"command\":\"view\",\"id\":1}\n{\"command\":\"arm\",\"id\":2}\nbad\n");
        for (int i = 0; i < 3; ++i)
            if (auto l = c.ReadLine())
                lines.push_back(*l);
    });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(QJsonDocument::fromJson(lines[0]).object()["echo"].toString(), "view");
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object()["id"].toInt(), 2);
    EXPECT_TRUE(QJsonDocument::fromJson(lines[2]).object()["error"].toString().contains("JSON"));
}

TEST_F(Server, DisconnectsAClientWhoseRequestIsTooLongAndServesTheNext) {
    RemoteServer server(echo());
    ASSERT_EQ(server.Start(socket()), "");
    QJsonObject refusal, after;
    bool closed = false;
    runBeside([&] {
        SocketClient flood(socket());
        flood.Send(QByteArray(kMaxRequestBytes + 10, 'x'));
        const auto line = flood.ReadLine();
        if (line)
            refusal = QJsonDocument::fromJson(*line).object();
        closed = flood.ClosedByServer();
        after = SocketClient(socket()).Request(R"({"command":"status"})");
    });
    EXPECT_TRUE(refusal["error"].toString().contains("longer than"))
        << refusal["error"].toString().toStdString();
    EXPECT_TRUE(closed);
    EXPECT_EQ(after["echo"].toString(), "status");
}

}  // namespace
