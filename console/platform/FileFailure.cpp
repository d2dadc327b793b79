/*
 * Wraps POSIX file calls for saves that must not touch an existing name. OpenNewFile creates a
 * file exclusively without following links; CreateEmptyFile and WriteNewFile build on it and
 * return errno values; FileFailureCause turns those numbers into wording for the operator.
 */
#include "FileFailure.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

QString FileFailureCause(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("there is no permission to write in that folder");
        case EROFS:
            return QStringLiteral("the folder is on a read-only disk");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("the disk is full");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("the folder does not exist");
        case EISDIR:
            return QStringLiteral("a folder of that name is in the way");
        case EIO:
            return QStringLiteral("the disk reported a read or write error");
        case ENAMETOOLONG:
            return QStringLiteral("the name is too long");
        case EEXIST:
        case ELOOP:
            return QStringLiteral(
                "a file or link of that name is already there, and it is not replaced "
                "without asking");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

bool PathTaken(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat examines a link itself, so a dangling link still counts as taken; a path whose encoded
    // name is empty counts as free.
    return !name.isEmpty() && ::lstat(name.constData(), &st) == 0;
}

int OpenNewFile(const QString &path, bool readable) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    // The 0666 mode passed below is further reduced by the process umask.
    const int flags = (readable ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd;
    // open is retried when a signal interrupts it, so EINTR is never returned to the caller.
    do
        fd = ::open(name.constData(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int CreateEmptyFile(const QString &path) {
    const int fd = OpenNewFile(path);
    if (fd < 0)
        return errno;
    // A failure reported only at close counts as an error too.
    return ::close(fd) == 0 ? 0 : errno;
}

int WriteNewFile(const QString &path, const QByteArray &bytes) {
    const int fd = OpenNewFile(path);
    if (fd < 0)
        return errno;
    int error = 0;
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO is reported as the cause.
            error = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= n;
    }
    // A file system that reports its failures late does so at the close.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // After any failure, including one found only at close, the file created here is removed so no
    // partial file is kept.
    if (error != 0)
        QFile::remove(path);
    return error;
}

}  // namespace platform
