/*
 * Finds the remote socket's path from the environment, creates and checks its private folder, and
 * inspects what lies at a path with lstat, so a symbolic link is judged as itself. SocketAnswers
 * probes a path with a non-blocking connect. PeerUser reads the user of the connecting process
 * through SO_PEERCRED. PrepareSocketFolder gives an empty reason only when the folder passes
 * PrivateFolderProblem.
 */
#include "SocketPath.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace remote {

QString RemoteSocketPath() {
    const QString given = qEnvironmentVariable("TARVO_REMOTE");
    if (!given.isEmpty())
        return given;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("tarvo.sock"));
    // The user id in the folder name keeps users who share the temporary folder apart; uid 1000
    // gives tarvo-1000/tarvo.sock.
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("tarvo-%1/tarvo.sock").arg(static_cast<qulonglong>(getuid())));
}

QString PrivateFolderProblem(const QString &folder) {
    struct stat st {};
    // lstat: a link to a private folder is refused too, as whoever may change
    // the link could point it elsewhere.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return QStringLiteral("the folder %1 cannot be used: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(st.st_mode))
        return QStringLiteral(
                   "%1 is a symbolic link; the socket's folder must be a folder of its "
                   "own")
            .arg(folder);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (st.st_uid != getuid())
        return QStringLiteral("the folder %1 belongs to another user").arg(folder);
    // Any permission bit for group or others fails the check. The mode is shown as three octal
    // digits, such as 755.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users can enter the folder %1 (mode %2); it must be 700")
            .arg(folder)
            .arg(st.st_mode & 07777, 3, 8, QChar(u'0'));
    return {};
}

QString PrepareSocketFolder(const QString &socketPath) {
    const QString folder = QFileInfo(socketPath).absolutePath();
    struct stat st {};
    // Only a missing folder is created. Any other lstat failure, and a folder already there, is
    // left to PrivateFolderProblem to judge.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 && errno == ENOENT) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QDir().mkpath(parent))
            return QStringLiteral("the folder %1 cannot be created").arg(parent);
        // mkdir with 0700 can only lose bits to the umask, never gain any. EEXIST covers a folder
        // made by another process between lstat and mkdir, and the check below still applies to
        // it.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("the folder %1 cannot be created: %2")
                .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return PrivateFolderProblem(folder);
}

PathKind KindOfPath(const QString &path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? PathKind::Nothing : PathKind::Other;
    return S_ISSOCK(st.st_mode) ? PathKind::Socket : PathKind::Other;
}

std::optional<FileIdentity> IdentityOf(const QString &path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

bool SocketAnswers(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    // sun_path needs room for the terminating NUL, which the zeroed address supplies. A path that
    // long cannot be connected to and counts as not answering.
    if (name.size() >= static_cast<qsizetype>(sizeof addr.sun_path))
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // With SOCK_NONBLOCK, connect returns at once. A refused connection gives ECONNREFUSED and
    // therefore false.
    const int rc = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    // A full backlog (EAGAIN) is a listener too busy to take one more now.
    const bool answers = rc == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return answers;
}

std::optional<uid_t> PeerUser(qintptr socketDescriptor) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    // A reply of any other size than a ucred is treated as no answer.
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) !=
            0 ||
        size != sizeof cred)
        return std::nullopt;
    return cred.uid;
}

}  // namespace remote
