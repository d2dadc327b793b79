// The save command of scripts: one camera's selected memory segment, a
// frame range (the marks unless given), a file type and codec, saved by the
// pipeline of "Save As" with the arguments standing in for its dialogs. Files
// of the save that are there already bring the same overwrite question as
// the file chooser, listing them.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "RemoteRequest.h"

namespace window {
class MainWindowParts;
}
namespace saveout {
class SaveOutController;
}

namespace remote {

// Where a save goes, worked out from PATH as the file chooser would.
struct SaveTarget {
    // What the pipeline is handed: the file with its type's extension, or
    // for images the base name plus the type's extension (dropped again by
    // the image saver).
    QString pipelinePath;
    // What the reply names: the file, or the images' base name.
    QString written;
};

// PATH as given: relative to the save folder (SavePath) when not absolute;
// an AVI, raw file or TIFF stack gets its type's extension unless it has it
// already (in any case; ".tif" for a stack); an image base name loses its
// type's extension if typed with it. Empty pipelinePath and the reason in
// error when the folder does not exist, is no folder or may not be
// written in, or when PATH names a folder.
SaveTarget SaveTargetFor(const SaveArguments &args, const QString &saveFolder, QString *error);

// Why files cannot be written in the folder, in the words of its cause
// (missing, no folder, not ours to write in); empty when they can.
QString FolderProblem(const QString &path);

struct SaveReport {
    QJsonObject result;
    QString failure;  // empty when every frame is on disk
};

// The frames a save writes for the time it may take: the range, or every
// buffer of the camera for a raw save; 0 when the camera is not there.
std::int64_t FramesToSave(window::MainWindowParts &form, const SaveArguments &args);

SaveReport RunRemoteSave(window::MainWindowParts &form, saveout::SaveOutController &saveOut,
                         const SaveArguments &args, const QString &comment);

}  // namespace remote
