#include "SocketPath.h"

#include <sys/socket.h>
#include <sys/stat.h>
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
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("tarvo-%1/tarvo.sock").arg(static_cast<qulonglong>(getuid())));
}

QString PrivateFolderProblem(const QString &folder) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return QStringLiteral("the folder %1 cannot be used: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (st.st_uid != getuid())
        return QStringLiteral("the folder %1 belongs to another user").arg(folder);
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users can enter the folder %1 (mode %2); it must be 700")
            .arg(folder)
            .arg(st.st_mode & 07777, 3, 8, QChar(u'0'));
    return {};
}

QString PrepareSocketFolder(const QString &socketPath) {
    const QString folder = QFileInfo(socketPath).absolutePath();
    if (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QDir().mkpath(parent))
            return QStringLiteral("the folder %1 cannot be created").arg(parent);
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

std::optional<uid_t> PeerUser(qintptr socketDescriptor) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) !=
            0 ||
        size != sizeof cred)
        return std::nullopt;
    return cred.uid;
}

}  // namespace remote
