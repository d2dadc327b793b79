// Where the console's remote socket lives and who may use it. The socket is
// $TARVO_REMOTE, else $XDG_RUNTIME_DIR/tarvo.sock, else tarvo.sock in a
// folder of this user's own in the temporary folder. Its folder must be one
// only this user can enter, so no other user can reach or replace the socket;
// the folder is looked at itself, never through a symbolic link.
#pragma once

#include <sys/types.h>
#include <QString>
#include <optional>

namespace remote {

// The socket path the console listens on and tarvo-remote talks to.
QString RemoteSocketPath();

// Why the folder is not one only this user can enter (a folder, not a
// symbolic link, owned by this user, no access for group and others); empty
// when it is.
QString PrivateFolderProblem(const QString &folder);

// Creates the socket's folder when missing (the last folder with access for
// this user only) and checks it; empty when the socket may be made there.
QString PrepareSocketFolder(const QString &socketPath);

// What is at the path: nothing, a socket, or something else (a symbolic
// link is something else, whatever it points at).
enum class PathKind { Nothing, Socket, Other };
PathKind KindOfPath(const QString &path);

// Which file is at the path (device and inode), when there is one; a file
// replaced by another of the same name has another identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
std::optional<FileIdentity> IdentityOf(const QString &path);

// Whether a program accepts connections on the socket at path. Never waits:
// a local socket answers a connection at once or refuses it (a socket left
// by a program that ended refuses).
bool SocketAnswers(const QString &path);

// The user of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUser(qintptr socketDescriptor);

}  // namespace remote
