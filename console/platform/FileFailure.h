// Files written whole or not at all, and why one could not be: the system's
// error number in the operator's words ("the disk is full", "the folder does
// not exist", ...), so that a failed save names its cause.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The cause of a failed file operation, without a full stop; an error
// number without words of its own gives the system's text.
QString FileFailureCause(int error);

// Creates path empty, or empties the file of that name: 0, or the system's
// error number.
int CreateEmptyFile(const QString &path);

// Writes bytes into path (created, or replacing a file of that name): 0, or
// the system's error number of the first failure, after which a part
// written is removed.
int WriteNewFile(const QString &path, const QByteArray &bytes);

}  // namespace platform
