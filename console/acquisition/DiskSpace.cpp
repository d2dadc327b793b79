/*
 * Finds the nearest existing folder at or above a path, asks statvfs for its file system's space,
 * and words the low-space warning.
 */
#include "DiskSpace.h"

#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace acquisition {

std::optional<long long> FreeMegabytes(const QString &path) {
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).path();
        // At the root the parent path equals the folder itself, which ends the climb.
        if (up == folder)
            return std::nullopt;
        folder = up;
    }
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return std::nullopt;
    const unsigned long long bytes =
        static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_frsize);
    return static_cast<long long>(bytes / 1024 / 1024);
}

QString LowDiskSpaceText(long long freeMB) {
    return QStringLiteral("There is only ") + QString::number(freeMB) +
           QStringLiteral(" MB free on the current disk drive.") + u'\n' +
           QStringLiteral("Auto Download, recursive arming and trigger will be cancelled.");
}

}  // namespace acquisition
