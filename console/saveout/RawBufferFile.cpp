#include "RawBufferFile.h"

#include <lumopci.h>

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

#include "platform/FileFailure.h"

namespace saveout {

namespace {

// Flushes a written file to the disk, so a full or failing disk shows now
// and not after the save has been reported: 0 or the system's error number.
int flushToDisk(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

RawTransferResult transfer(bool save, int unitMask, const QString &path, int total,
                           const RawStep &step) {
    const QByteArray name = QFile::encodeName(path);
    for (int i = 1; i <= total; ++i) {
        errno = 0;
        const int rc = save
                           ? pxd_saveRawBuffers(unitMask, name.constData(), i, i, nullptr, i, 0, 0)
                           : pxd_loadRawBuffers(unitMask, name.constData(), i, i, nullptr, i, 0, 0);
        if (rc < 0) {
            // The library leaves the system's reason when the file failed.
            const int error = errno;
            const bool fileFailed = rc == PXERROR || rc == PXERNOFILE;
            return {RawTransfer::Failed, i,
                    fileFailed && error != 0 ? platform::FileFailureCause(error)
                                             : GrabberErrorText(rc)};
        }
        if (step && !step(i))
            return {RawTransfer::Cancelled, i, {}};
    }
    return {RawTransfer::Done, total, {}};
}

}  // namespace

RawTransferResult SaveRawBufferFile(int unitMask, const QString &path, int total,
                                    const RawStep &step) {
    // The library writes into the slots of an existing file and leaves the
    // rest; a fresh, empty file holds this recording and nothing else.
    // Making it here also tells at once why a folder takes no file, and
    // the library is handed a file of ours, never a link.
    if (const int error = platform::CreateEmptyFile(path))
        return {RawTransfer::Failed, 0, platform::FileFailureCause(error)};
    RawTransferResult result = transfer(true, unitMask, path, total, step);
    if (result.outcome == RawTransfer::Done) {
        if (const int error = flushToDisk(path))
            result = {RawTransfer::Failed, total, platform::FileFailureCause(error)};
    }
    if (result.outcome != RawTransfer::Done)
        QFile::remove(path);
    return result;
}

RawTransferResult LoadRawBufferFile(int unitMask, const QString &path, int total,
                                    const RawStep &step) {
    return transfer(false, unitMask, path, total, step);
}

QString GrabberErrorText(int code) {
    switch (code) {
        case PXERROR:
            return QStringLiteral("the file could not be written or read (the disk may be full)");
        case PXERNOTOPEN:
            return QStringLiteral("the frame grabber is not open");
        case PXERBADUNIT:
            return QStringLiteral("the camera's board is not open");
        case PXERBADPARM:
            return QStringLiteral("the buffer does not exist at this picture size");
        case PXERNOFILE:
            return QStringLiteral("the file is missing, unreadable or too short");
        case PXERNOTIMPL:
            return QStringLiteral("the frame grabber cannot do this");
        case PXERTIMEOUT:
            return QStringLiteral("the frame grabber did not answer");
        case PXERNOMEM:
            return QStringLiteral("the frame grabber has no memory for it");
        case PXERBUSY:
            return QStringLiteral("the camera is capturing");
        default:
            return QStringLiteral("the frame grabber failed with code %1").arg(code);
    }
}

}  // namespace saveout
