// Files written whole or not at all, and why one could not be: the system's
// error number in the operator's words ("the disk is full", "the folder does
// not exist", ...), so that a failed save names its cause. A file is only
// ever written new: never one that is there already, nor through a link of
// its name (replacing one is for the caller to ask about and remove first).
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The cause of a failed file operation, without a full stop; an error
// number without words of its own gives the system's text.
QString FileFailureCause(int error);

// Whether anything is at path: a file, a folder, or a symbolic link (also
// one that leads nowhere), which a new file of that name would replace.
bool PathTaken(const QString &path);

// Opens path as a new file, for writing (and reading when asked): created
// with O_CREAT | O_EXCL | O_NOFOLLOW, so it fails with EEXIST when a file or
// a link of that name is there, and never writes through a link. The
// descriptor (close-on-exec), or -1 with errno set.
int OpenNewFile(const QString &path, bool readable = false);

// Creates path as a new, empty file: 0, or the system's error number.
int CreateEmptyFile(const QString &path);

// Writes bytes into path, a new file: 0, or the system's error number of the
// first failure, after which a part written is removed.
int WriteNewFile(const QString &path, const QByteArray &bytes);

}  // namespace platform
