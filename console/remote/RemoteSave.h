// The save command of scripts: one camera's selected memory segment, a
// frame range (the marks unless given), a file type and codec, saved by the
// pipeline of "Save As" with the arguments standing in for its dialogs. Files
// of the save that are there already bring the same overwrite question as
// the file chooser, listing them.
#pragma once

#include <QJsonObject>
#include <QString>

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
// error when the folder does not exist.
SaveTarget SaveTargetFor(const SaveArguments &args, const QString &saveFolder, QString *error);

struct SaveReport {
    QJsonObject result;
    QString failure;  // empty when every frame is on disk
};

SaveReport RunRemoteSave(window::MainWindowParts &form, saveout::SaveOutController &saveOut,
                         const SaveArguments &args, const QString &comment);

}  // namespace remote
