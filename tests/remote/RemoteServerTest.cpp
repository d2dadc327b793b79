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
    // Each line is parsed on its own. A line that yields no request is answered with the parse
    // error as an error object. That reply still carries whatever id the parser found, so a client
    // can pair refusals with its requests just as it pairs answers.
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

// Answers like echo, but holds the reply of every "wait" until release().
struct Holding {
    // Copies of the reply channels of held requests. Since the handler returns without sending,
    // the server sees each of these requests as still pending until release() answers it.
    std::vector<ReplyChannel> held;
    RequestHandler handler() {
        // The lambda captures this, so the Holding must outlive the server that calls it. Each
        // test declares it before its RemoteServer, so it is destroyed after the server.
        return [this](const QByteArray &line, const ReplyChannel &reply) {
            const ParsedRequest p = ParseRequestLine(line);
            if (p.request && p.request->command == Command::Wait) {
                held.push_back(reply);
                return;
            }
            QJsonObject o;
            // Unlike echo(), a line that cannot be parsed is answered with the parse error text
            // under "echo" rather than as an error object.
            o.insert("echo", p.request ? CommandWord(p.request->command) : p.error);
            reply.Send(ReplyLine(o, p.id));
        };
    }
    // Sends one reply per held channel, with no id, then empties the list so a second call sends
    // nothing. The idle test posts this to the application object rather than calling it from the
    // client side.
    void release() {
        QJsonObject o;
        o.insert("echo", "wait");
        for (const ReplyChannel &r : held)
            r.Send(ReplyLine(o, {}));
        held.clear();
    }
};

// gtest builds a new fixture for every test, so each test gets a fresh temporary folder. The
// socket's "run" folder does not exist until Start or a helper makes it.
class Server : public ::testing::Test {
  protected:
    QString socket() const { return dir.filePath("run/tarvo.sock"); }
    QTemporaryDir dir;
};

// Uses lstat, so a symbolic link reports as a link, not as its target. A missing path gives 0,
// which fails S_ISSOCK and every mode comparison below.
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
    // Masking with 07777 keeps the setuid, setgid and sticky bits as well as the permissions, so
    // this also checks that none of those bits are set.
    EXPECT_EQ(modeOf(socket()) & 07777, 0600u);
    EXPECT_EQ(modeOf(dir.filePath("run")) & 07777, 0700u);
    QJsonObject reply;
    runBeside([&] {
        SocketClient c(socket());
        reply = c.Request(R"({"command":"status","id":5})");
    });
    EXPECT_EQ(reply["echo"].toString(), "status");
    // The id 5 sent in the request must come back unchanged beside the echo.
    EXPECT_EQ(reply["id"].toInt(), 5);
    server.Stop();
    // Stop removes the socket file the server created.
    EXPECT_FALSE(QFile::exists(socket()));
}

// A socket file left by a console that crashed: bound, never removed.
void leaveStaleSocket(const QString &path) {
    // The folder is made 0700 first. Start refuses a folder that others can enter, so without this
    // the stale-socket tests would fail on the folder instead of the socket.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0700);
    // Binding creates the path as a socket file. Closing the descriptor without unlinking leaves a
    // socket that nobody listens on, which the server must tell apart from a live one.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr{} zero-filled sun_path, and at most size minus one bytes are copied, so the last byte
    // stays a terminator even if the path is cut short.
    std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
}

TEST_F(Server, ReplacesTheSocketOfAConsoleThatCrashed) {
    leaveStaleSocket(socket());
    ASSERT_TRUE(S_ISSOCK(modeOf(socket())));
    RemoteServer server(echo());
    ASSERT_EQ(server.Start(socket()), "");
    // Start succeeded over an existing socket file and reports through ReplacedStaleSocket that it
    // took the path over.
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
    // The second Start must fail with a message and must not touch the path. The "arm" request
    // reaching the first server below shows its socket is still in place.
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
    // Only a socket at the path may be replaced. A regular file is reported, and reading it back
    // shows its contents are kept.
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
        // The server must buffer this unfinished line without waiting on it. Otherwise the idle
        // and other clients would not be served.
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
        // Three requests go in one write. "bad" is not JSON, so its reply is an error. The replies
        // must come back in the order the lines were sent.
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
        // The bytes hold no line break, so the pending line grows past kMaxRequestBytes before it
        // ends. The server must answer with an error, close this connection, and still serve the
        // next client.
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

// Behind a pending request a client may queue a megabyte; one that sends
// more is told so and disconnected, and the others are served.
TEST_F(Server, ClosesAConnectionThatQueuesTooMuchBehindAPendingRequest) {
    Holding holding;
    RemoteServer server(holding.handler());
    ASSERT_EQ(server.Start(socket()), "");
    QJsonObject refusal, other;
    bool closed = false;
    runBeside([&] {
        SocketClient flood(socket());
        // The held "wait" keeps this connection's request pending, so each following line queues
        // behind it instead of being answered.
        flood.Send("{\"command\":\"wait\",\"args\":[\"RECORDED\"]}\n");
        QByteArray burst;
        for (int i = 0; i < 4096; ++i)
            burst += "{\"command\":\"status\"}\n";  // 88 KiB of whole requests
        // Sixteen bursts add up to more than the 1048576 bytes named in the refusal. The loop
        // stops at the first failed Send, which is expected once the server has closed the
        // connection.
        for (int i = 0; i < 16 && flood.Send(burst); ++i)
            ;
        const auto line = flood.ReadLine();
        if (line)
            refusal = QJsonDocument::fromJson(*line).object();
        closed = flood.ClosedByServer();
        other = SocketClient(socket()).Request(R"({"command":"status"})");
    });
    EXPECT_TRUE(refusal["error"].toString().contains("more than 1048576 bytes of requests wait"))
        << refusal["error"].toString().toStdString();
    EXPECT_TRUE(closed);
    EXPECT_EQ(other["echo"].toString(), "status");
}

// Connections that send no request are closed after the idle limit, so
// silent clients cannot take every place for good; a client whose request
// is pending is never closed for being quiet.
TEST_F(Server, ClosesSilentConnectionsAfterTheIdleLimitButNotOnesAwaitingAReply) {
    Holding holding;
    RemoteServer server(holding.handler());
    // The limit is in milliseconds: the goodbye message at 277 shows 300 as "0.3 s".
    server.SetIdleLimit(300);
    ASSERT_EQ(server.Start(socket()), "");
    QJsonObject refused, afterwards, waited;
    std::vector<QByteArray> goodbyes;
    int closed = 0;
    runBeside([&] {
        SocketClient waiting(socket());
        waiting.Send("{\"command\":\"wait\",\"args\":[\"RECORDED\"]}\n");
        std::vector<std::unique_ptr<SocketClient>> silent;
        // Starting from 1 leaves one place for the waiting client, so the waiting client and these
        // silent ones fill all kMostConnections places. The next client is refused with "too many
        // connections".
        for (int i = 1; i < RemoteServer::kMostConnections; ++i)
            silent.push_back(std::make_unique<SocketClient>(socket()));
        refused = SocketClient(socket()).Request(R"({"command":"status"})");
        for (auto &c : silent) {
            if (auto line = c->ReadLine())
                goodbyes.push_back(*line);
            // Every silent client must be closed, so the count must equal kMostConnections minus
            // one. The waiting client stays open because its request is pending.
            closed += c->ClosedByServer() ? 1 : 0;
        }
        afterwards = SocketClient(socket()).Request(R"({"command":"status"})");
        // Runs release in the thread of the application object instead of the client's, and the
        // held reply is then sent from there.
        QMetaObject::invokeMethod(qApp, [&] { holding.release(); });
        if (auto line = waiting.ReadLine())
            waited = QJsonDocument::fromJson(*line).object();
    });
    EXPECT_TRUE(refused["error"].toString().contains("too many connections"))
        << refused["error"].toString().toStdString();
    EXPECT_EQ(closed, RemoteServer::kMostConnections - 1);
    ASSERT_FALSE(goodbyes.empty());
    EXPECT_TRUE(QJsonDocument::fromJson(goodbyes.front())
                    .object()["error"]
                    .toString()
                    .contains("closed after 0.3 s without a request"));
    EXPECT_EQ(afterwards["echo"].toString(), "status");
    EXPECT_EQ(waited["echo"].toString(), "wait") << "the quiet client awaiting its reply got it";
}

// A console that found this one not answering may have taken the path over:
// stopping leaves that console's socket in place.
TEST_F(Server, RemovesItsSocketAtTheEndOnlyWhileItIsStillItsOwn) {
    RemoteServer server(echo());
    ASSERT_EQ(server.Start(socket()), "");
    ASSERT_TRUE(QFile::remove(socket()));
    leaveStaleSocket(socket());  // another's socket in its place
    // Comparing identities, not just existence, shows that Stop left the other socket itself in
    // place, not merely some file with that name.
    const std::optional<FileIdentity> others = IdentityOf(socket());
    ASSERT_TRUE(others.has_value());
    server.Stop();
    EXPECT_EQ(IdentityOf(socket()), others);

    RemoteServer again(echo());
    ASSERT_EQ(again.Start(socket()), "");  // replaces that stale one
    again.Stop();
    EXPECT_FALSE(QFile::exists(socket())) << "its own socket goes";
}

}  // namespace
