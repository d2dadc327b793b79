// Program-wide state shared by the subsystems, besides the settings block.
#pragma once

#include <QDate>
#include <QString>

namespace state {

struct ProgramState {
    QString ProgramDir;          // folder of the program file, with a trailing '/'
    QString VersionText;         // the program's file version
    int BoardCount = 0;          // boards found by the start-up probe
    int CameraCount = 0;         // camera rows added to the camera list
    int VideoCount = 0;          // open video files
    bool LibraryOpen = false;    // grabber library open for camera objects
    bool SuperUserMode = false;  // service access of the camera dialogs
    QDate ReferenceDate;         // heads made after it use the newer timing
};

ProgramState &State();

// The folder of the running program with a trailing '/'; tests may point it
// elsewhere (empty text: back to the program's own folder).
QString ProgramFolder();
void SetProgramFolderOverride(const QString &folder);

// The program's file version, e.g. "1.0.0.0".
QString ProgramFileVersion();

}  // namespace state
