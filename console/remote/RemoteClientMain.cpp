// tarvo-remote: sends one request to the running console and prints its
// reply.
//
//   tarvo-remote [--socket PATH] [--timeout SECONDS] COMMAND [ARGS...]
//
// Exit status: 0 when the console did what was asked, 1 when it refused
// (the reply is {"error": "..."}), 2 when the console cannot be reached or
// gave no reply. The reply, or the reason for 2, goes to standard output as
// one JSON line. A save's relative PATH is taken from the current folder.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <cstdio>

#include "remote/RemoteReply.h"
#include "remote/RemoteRequest.h"
#include "remote/SocketPath.h"

namespace {

// One status covers both usage errors and replies that carry an error.
constexpr int kUsageOrRefused = 1;
constexpr int kUnreachable = 2;
// How long the reply may take when no --timeout is given: a save of a long
// recording takes minutes; a wait takes its own time on top.
constexpr double kReplySeconds = 600;
// A reply that grows past this size ends the wait with kUnreachable instead of buffering without
// end.
constexpr qint64 kLongestReply = 16 * 1024 * 1024;

// A failure on the client's side is printed in the same one-line JSON form as the console's
// replies, so a caller reads one format; main returns the given status.
int say(const QString &error, int status) {
    const QByteArray line = remote::ReplyLine(remote::ErrorObject(error), {});
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    return status;
}

const char *kUsage =
    "usage: tarvo-remote [--socket PATH] [--timeout SECONDS] COMMAND [ARGS...]\n"
    "  status | view | arm | trigger | stop | connect | recover | quit\n"
    "  select POSITION | frame N | wait STATE [SECONDS] | segments --camera POSITION\n"
    "  set framerate N | set shutter N | set segment N | set segments 1|2|4|8|16\n"
    "  set trigger start|center|end|custom [--after N]\n"
    "  set calibration --scale UNITS_PER_PIXEL --unit Pixels|mm|cm|m|in|ft\n"
    "  set origin X Y | set comment TEXT\n"
    "  set image-trigger on|off [--region LEFT,TOP,RIGHT,BOTTOM] [--level N] [--area P]\n"
    "  save --camera POSITION --type avi|bmp|tif|jpg|bin|tiff-stack\n"
    "       [--codec uncompressed|mjpeg|ffv1|mpeg4|h264] [--from F] [--to T] PATH\n"
    "  track add --camera N --frame F --x X --y Y [--size S] [--search S]\n"
    "  track run --camera N [--from F] [--to T] | track export --camera N PATH\n"
    "  track clear --camera N\n"
    "  --yes answers the console's questions Yes\n"
    "Every request is answered: done, refused with the reason, or an error once\n"
    "its time limit has passed. Exit status 0 done, 1 refused, 2 no console.\n";

// A save's or a track export's PATH made absolute here: the console has its
// own folder.
QStringList withAbsolutePath(const QString &command, const QStringList &args) {
    // The arguments are parsed only so they can be rebuilt; a request that does not parse is sent
    // as it was given, and the console answers with its error.
    const remote::ParsedRequest parsed = remote::ParseCommand(command, args);
    if (parsed.request && parsed.request->command == remote::Command::Track &&
        parsed.request->track.action == remote::TrackAction::Export) {
        // The track export is rebuilt from its parsed camera and path, and the path is made
        // absolute against this process's current folder.
        QStringList out = {QStringLiteral("export"), QStringLiteral("--camera"),
                           QString::number(parsed.request->track.camera)};
        if (parsed.request->yes)
            out << QStringLiteral("--yes");
        out << QStringLiteral("--") << QDir::current().absoluteFilePath(parsed.request->track.path);
        return out;
    }
    // Every command other than a save or a track export is passed on unchanged.
    if (!parsed.request || parsed.request->command != remote::Command::Save)
        return args;
    const remote::SaveArguments &s = parsed.request->save;
    // The save is rebuilt from its parsed fields, so it is sent in the parser's own words and only
    // the options that were given are repeated.
    QStringList out = {QStringLiteral("--camera"), QString::number(s.camera),
                       QStringLiteral("--type"), remote::SaveTypeWord(s.type)};
    if (s.codec)
        out << QStringLiteral("--codec") << remote::CodecWord(*s.codec);
    if (s.from)
        out << QStringLiteral("--from") << QString::number(*s.from);
    if (s.to)
        out << QStringLiteral("--to") << QString::number(*s.to);
    if (parsed.request->yes)
        out << QStringLiteral("--yes");
    out << QStringLiteral("--") << QDir::current().absoluteFilePath(s.path);
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString socketPath = remote::RemoteSocketPath();
    double timeout = -1;
    bool yes = false;
    // Only options before the command are taken here; anything after the command word belongs to
    // the command.
    while (!args.isEmpty() && args.front().startsWith(QStringLiteral("--"))) {
        const QString option = args.takeFirst();
        if (option == QStringLiteral("--yes")) {
            yes = true;
            continue;
        }
        if (option == QStringLiteral("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // --socket and --timeout need a value after them; without one they fall through to the
        // unknown-option error.
        if ((option == QStringLiteral("--socket") || option == QStringLiteral("--timeout")) &&
            !args.isEmpty()) {
            const QString value = args.takeFirst();
            if (option == QStringLiteral("--socket")) {
                socketPath = value;
                continue;
            }
            bool ok = false;
            timeout = value.toDouble(&ok);
            // 0 is accepted and means no limit in the reply loop below; a negative or non-numeric
            // value is a usage error.
            if (ok && timeout >= 0)
                continue;
            std::fputs(kUsage, stderr);
            return say(QStringLiteral("--timeout needs a number of seconds (0: no limit)"),
                       kUsageOrRefused);
        }
        std::fputs(kUsage, stderr);
        return say(QStringLiteral("unknown option \"%1\"").arg(option), kUsageOrRefused);
    }
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return say(QStringLiteral("no command given"), kUsageOrRefused);
    }
    const QString command = args.takeFirst();
    // A --yes given before the command is moved into the command's own arguments, where the
    // request carries it.
    if (yes)
        args.prepend(QStringLiteral("--yes"));
    const QByteArray request = remote::RequestLine(command, withAbsolutePath(command, args));
    // The size is checked before connecting, so a request that is too long ends with status 1 and
    // the console is never contacted.
    if (request.size() > remote::kMaxRequestBytes)
        return say(
            QStringLiteral("the request is longer than %1 bytes").arg(remote::kMaxRequestBytes),
            kUsageOrRefused);

    // Without --timeout the limit is kReplySeconds plus a wait's own seconds; for example, a 30 s
    // wait gets 630 s.
    if (timeout < 0) {
        timeout = kReplySeconds;
        const remote::ParsedRequest parsed = remote::ParseCommand(command, args);
        if (parsed.request && parsed.request->command == remote::Command::Wait)
            timeout += parsed.request->seconds;
    }

    // A socket path with nothing at it is reported at once with its likely causes, without waiting
    // for a connect to fail.
    if (remote::KindOfPath(socketPath) == remote::PathKind::Nothing)
        return say(QStringLiteral("cannot reach the console at %1: no console listens there (none "
                                  "runs, or its remote control is off)")
                       .arg(socketPath),
                   kUnreachable);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // The connection gets 5000 ms; a console that does not accept it within that time counts as
    // unreachable.
    if (!socket.waitForConnected(5000))
        return say(QStringLiteral("cannot reach the console at %1: %2")
                       .arg(socketPath, socket.errorString()),
                   kUnreachable);
    // Only this user's console is trusted with the request.
    const std::optional<uid_t> peer = remote::PeerUser(socket.socketDescriptor());
    // If the peer's user cannot be read, or differs from this process's user, the request is never
    // written.
    if (!peer || *peer != getuid())
        return say(
            QStringLiteral("the socket %1 is served by another user's program").arg(socketPath),
            kUnreachable);
    socket.write(request);
    QByteArray received;
    if (!socket.waitForBytesWritten(5000)) {
        // A console that refuses the connection (too many) says why and
        // closes it before the request is taken: its reply is still there.
        received = socket.readAll();
        // Only a whole line counts as that early reply; bytes without a newline are treated as a
        // failed send.
        if (!received.contains('\n'))
            return say(QStringLiteral("cannot send to the console at %1: %2")
                           .arg(socketPath, socket.errorString()),
                       kUnreachable);
    }

    QElapsedTimer waited;
    waited.start();
    // The loop reads until the first newline arrives, the limit passes, or the connection closes.
    while (!received.contains('\n')) {
        // left is -1 when there is no limit; otherwise it is the milliseconds still to go: a 2.5 s
        // limit after 1000 ms leaves 1500.
        const qint64 left =
            timeout == 0 ? -1 : static_cast<qint64>(timeout * 1000) - waited.elapsed();
        if (timeout != 0 && left <= 0)
            return say(QStringLiteral("no reply from the console within %1 s").arg(timeout),
                       kUnreachable);
        // Each read waits at most 60 s, so the limit is checked again; with no limit the read
        // blocks until data arrives or the connection closes.
        if (socket.bytesAvailable() == 0 &&
            !socket.waitForReadyRead(left < 0 ? -1 : static_cast<int>(qMin<qint64>(left, 60000)))) {
            // If a read times out while the connection is still open, the loop only checks the
            // limit again; a closed connection with nothing buffered has no reply to give.
            if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
                return say(QStringLiteral("the console closed the connection without a reply"),
                           kUnreachable);
            continue;
        }
        received += socket.readAll();
        if (received.size() > kLongestReply)
            return say(QStringLiteral("the console's reply is too long"), kUnreachable);
    }
    // Only the first line is the reply; any bytes after its newline are ignored.
    const QByteArray line = received.left(received.indexOf('\n'));
    const QJsonDocument reply = QJsonDocument::fromJson(line);
    if (!reply.isObject())
        return say(QStringLiteral("the console's reply is not a JSON object"), kUnreachable);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    // Any reply object with an error key exits 1, including one that is about the request's own
    // arguments; every other object exits 0.
    return reply.object().contains(QStringLiteral("error")) ? kUsageOrRefused : 0;
}
